/*
 * Takes an expansion from locked to open. LoadData decides the path: an open record removes the
 * blocking volume straight away, while a locked one sets up the tile lock and a press listener. An
 * accepted press goes through TryUnlock into a routine that runs BeginUnlock, waits and then runs
 * FinishUnlock. The record turns open at the start of that routine, but the tiles are freed at its
 * end, so between the two the expansion counts as unlocked while its tiles are still blocked.
 */
#include "grid/GridExpansion.h"

#include "animation/PropAnimation.h"
#include "core/Farm.h"
#include "core/GameCues.h"
#include "core/GameManager.h"
#include "core/PlayEvents.h"
#include "core/SaveManager.h"
#include "core/Tutorial.h"
#include "economy/ExperienceManager.h"
#include "input/CameraController.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ShaderProperty.h"

#include <string>

namespace Agrimo {

namespace {

ExperienceManager* Experience() {
    auto* gm = GameManager::Instance();
    return gm ? gm->GetExperienceManager() : nullptr;
}

// Without an experience manager the level counts as 0, which still satisfies an expansion whose
// sign says 1.
std::int32_t CurrentLevel() {
    auto* experience = Experience();
    return experience ? experience->CurrentLevel() : 0;
}

}  // namespace

int GridExpansion::Emission() {
    static const int id = platform::ShaderProperty::Id("_BaseColor");
    return id;
}

void GridExpansion::ExpansionListener::OnPointerDown(const platform::PointerEventData&) {
    auto* gm = GameManager::Instance();
    // In the Selection state a press on the volume is left alone and does not open the expansion.
    if (gm && gm->CurrentState() == GameState::Selection) return;
    if (auto* e = expansion.Get()) e->TryUnlock();
}

void GridExpansion::OnCreate() {
    for (PropAnimation* prop : GetSceneObject().GetComponentsInChildren<PropAnimation>(true)) {
        _propsToHide.emplace_back(prop);
    }
    if (auto* experience = Experience()) {
        levelSub_ = experience->OnLevelUp.Subscribe(*this, [this](std::int32_t level) { TryUpdateSign(level); });
        // Remembers that levelSub_ is live, so that OnDestroy does not drop a subscription
        // TryUpdateSign has already given up.
        subscribed_ = true;
    }
}

void GridExpansion::OnDestroy() {
    if (auto* experience = Experience(); experience && subscribed_) experience->OnLevelUp.Unsubscribe(levelSub_);
    subscribed_ = false;
}

void GridExpansion::LoadData(Data& data) {
    _data = &data;
    // No listener is set up on this path, so an expansion that loads open does not lock its tiles.
    if (data.isUnlocked) {
        UpdateGroundColor();
        InstantUnlock();
        return;
    }
    // Has to come first, since Listener() is null until it has run. The check on
    // _expansionListener keeps a repeated load from adding a second press handler.
    SetUpListener();
    if (auto* listener = Listener(); listener && !_expansionListener) {
        auto& tap = listener->GetSceneObject().AddComponent<ExpansionListener>();
        tap.expansion = platform::Handle<GridExpansion>(this);
        _expansionListener = platform::Handle<ExpansionListener>(&tap);
    }
    SignShown.Raise(LevelReached(CurrentLevel()), levelToUnlock);
}

void GridExpansion::ShowExpansion() {
    // The hand widget plays its own tap loop while its canvas is shown.
    if (auto* canvas = handCanvas.Get()) canvas->SetActive(true);
}

void GridExpansion::TryUpdateSign(std::int32_t level) {
    if (!LevelReached(level)) return;
    if (!Unlocked()) SignReady.Raise();
    // Once the level is reached, later level-ups have nothing to change on the sign, so the
    // subscription ends here.
    if (auto* experience = Experience(); experience && subscribed_) experience->OnLevelUp.Unsubscribe(levelSub_);
    subscribed_ = false;
}

void GridExpansion::TryUnlock() {
    // A press during the reveal (or on a record not loaded yet) changes nothing.
    if (!_data || _data->isUnlocked) return;
    // A sign that says 4 needs zero-based level 3.
    if (!LevelReached(CurrentLevel())) {
        Refused.Raise();
        return;
    }
    unlockRoutine_ = StartRoutine(platform::Routine()
                                      .Then([this] { BeginUnlock(); })
                                      .WaitSeconds(UnlockWait)
                                      .Then([this] { FinishUnlock(); }));
}

void GridExpansion::BeginUnlock() {
    // Set and saved before the wait, so a game closed during the reveal loads with the expansion
    // open. It must also precede the camera update below, because GridManager::OpenArea leaves out
    // expansions that are not Unlocked().
    _data->isUnlocked = true;
    Corvel::SaveManager::Save(false);
    GameCues::Raise(Cue::ExpansionUnlocked);
    if (auto* camera = CameraController::Instance()) camera->ShowInGameCamera();
    // The opened ground is in play from now on: the camera may pan over it.
    if (Farm* farm = Farm::Current()) farm->UpdateCameraArea();
    // The tutorial moves on only if it stands at this very step; opening an expansion at another
    // time leaves it where it is.
    if (auto* tutorial = Tutorial::Instance(); tutorial && tutorial->GetCurrentStep() == Tutorial::ShowUnlockExpansion) {
        tutorial->NextStep(false);
    }
    PlayEvents::Raise(&PlayEvents::ExpansionOpened, GetSceneObject().Name());
    if (auto* canvas = handCanvas.Get()) canvas->SetActive(false);
    for (const auto& prop : _propsToHide) {
        if (PropAnimation* p = prop.Get()) p->Hide();
    }
}

void GridExpansion::FinishUnlock() {
    // The listener goes with its object and frees the tiles it had locked.
    if (auto* go = colliderGo.Get()) GetEngine().Destroy(*go);
    Opened.Raise();
    UpdateGroundColor();
    if (auto* fx = confettiFX.Get()) fx->SetActive(true);
    if (auto* o = objectToHide.Get()) o->SetActive(false);
}

// The load path skips the Opened event and the confetti, so old progress is not celebrated again.
void GridExpansion::InstantUnlock() {
    if (auto* o = objectToHide.Get()) o->SetActive(false);
    if (auto* go = colliderGo.Get()) GetEngine().Destroy(*go);
}

void GridExpansion::UpdateGroundColor() {
    platform::MeshRenderer* renderer = ground.Get();
    if (!renderer) return;
    // Reading the current block first keeps other properties already set on this renderer; only
    // the colour is replaced.
    renderer->GetPropertyBlock(_groundPropBlock);
    _groundPropBlock.SetColor(Emission(), groundUnlockedColor);
    renderer->SetPropertyBlock(_groundPropBlock);
    platform::Transform& t = renderer->GetTransform();
    const glm::vec3 p = t.LocalPosition();
    // The height is absolute, not a step down, so a repeated call does not sink the ground
    // further.
    t.SetLocalPosition({p.x, GroundPositionY, p.z});
}

}  // namespace Agrimo
