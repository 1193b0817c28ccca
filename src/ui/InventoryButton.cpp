/*
 * Runs one land's card in the inventory bar, from its locked or buyable look to the drag that
 * takes a piece out of it. Initialize binds the card to a land and must come first; it picks the
 * locked or unlocked state, and Refresh then keeps count, price, panel and upgrade button in step
 * with inventory and money. A press records its start point, and each drag event measures from
 * there to choose between scrolling the bar and spawning a piece. Two flags steer this:
 * _isInteractable marks an unlocked card, _isDragging a gesture that has become a scroll.
 */
#include "ui/InventoryButton.h"
#include "ui/UiNudge.h"

#include "core/Farm.h"
#include "core/GameCues.h"
#include "core/GameManager.h"
#include "core/Localization.h"
#include "core/UnitPrefix.h"
#include "dioramas/Diorama.h"
#include "economy/ExperienceManager.h"
#include "economy/Inventory.h"
#include "economy/UpgradeManager.h"
#include "grid/GridManager.h"
#include "grid/GridObject.h"
#include "grid/SpawnManager.h"
#include "input/InputManager.h"
#include "ui/UIInventory.h"
#include "ui/UIManager.h"
#include "ui/UIUpgrade.h"

#include "platform/camera/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerEventTrigger.h"
#include "platform/ui/TextLabel.h"

#include <fmt/format.h>

#include <cmath>

namespace Agrimo {

namespace {

constexpr const char* kMoneyTag = "<sprite name=\"Money\">";

bool InSelection() {
    const auto* game = GameManager::Instance();
    return game && game->CurrentState() == GameState::Selection;
}

void SetText(const platform::Handle<platform::TextLabel>& label, std::string text) {
    if (auto* l = label.Get()) l->SetText(std::move(text));
}

void SetActive(const platform::Handle<platform::SceneObject>& object, bool active) {
    if (auto* o = object.Get()) o->SetActive(active);
}

}  // namespace

void InventoryButton::Initialize(UIInventory& parent, Inventory& inventory, const FarmObjectList& diorama) {
    _uiParent = platform::Handle<UIInventory>(&parent);
    _inventory = platform::Handle<Inventory>(&inventory);
    _diorama = diorama.farmButton;
    _landData = diorama.landData;
    auto* game = GameManager::Instance();
    // Without a game manager the handle stays empty, and Refresh then keeps the upgrade button
    // hidden.
    _upgrade = platform::Handle<UpgradeManager>(game ? game->GetUpgradeManager() : nullptr);
    _camera = platform::Handle<platform::Camera>(platform::Camera::Main(GetEngine()));

    // Initialize may run again to bind another land; the flag keeps the handlers from being
    // subscribed twice. They read the card's fields when they fire, so they follow the new land
    // without being renewed.
    if (!registered_) {
        registered_ = true;
        if (auto* t = trigger.Get()) {
            t->PointerDown.Subscribe(*this, [this](const auto& e) { OnPointerDown(e); });
            t->PointerUp.Subscribe(*this, [this](const auto& e) { OnPointerUp(e); });
            t->BeginDrag.Subscribe(*this, [this](const auto& e) { OnBeginDrag(e); });
            t->Drag.Subscribe(*this, [this](const auto& e) { OnDrag(e); });
            t->EndDrag.Subscribe(*this, [this](const auto& e) { OnEndDrag(e); });
        }
        if (auto* b = upgradeButton.Get()) {
            b->Clicked.Subscribe(*this, [this] {
                auto* ui = UIManager::Instance();
                auto* panel = ui ? ui->UIUpgrade() : nullptr;
                if (panel && _landData) panel->Show(_landData->Type());
            });
        }
        if (auto* texts = Localization::Instance()) {
            texts->Changed.Subscribe(*this, [this] {
                // Only the locked text comes from Localization; an unlocked card shows a count and
                // a price, which a language change leaves alone.
                if (!_isInteractable && _landData) WriteLockText();
            });
        }
    }

    if (!_landData) return;
    if (auto* icon = landIcon.Get()) icon->sprite = _landData->Icon();
    const auto* experience = game ? game->GetExperienceManager() : nullptr;
    // With no experience manager to ask, the card counts as locked.
    if (experience && experience->IsLandUnlocked(*_landData)) {
        UnlockState();
    } else {
        LockState();
    }
}

void InventoryButton::UnlockState() {
    if (auto* icon = landIcon.Get()) icon->color = glm::vec4(1.f);
    SetActive(lockGo, false);
    SetActive(countGo, true);
    // Must be set before Refresh, which returns at once while the card is not interactable.
    _isInteractable = true;
    Refresh();
}

void InventoryButton::LockState() {
    if (auto* icon = landIcon.Get()) icon->color = glm::vec4(0.f, 0.f, 0.f, 1.f);
    SetActive(lockGo, true);
    SetActive(countGo, false);
    // The panel is set here because Refresh skips locked cards.
    if (auto* p = panel.Get()) p->sprite = cannotBuyPanel;
    _isInteractable = false;
    WriteLockText();
}

void InventoryButton::WriteLockText() {
    const auto* game = GameManager::Instance();
    const auto* experience = game ? game->GetExperienceManager() : nullptr;
    const int level = experience && _landData ? experience->GetLevelToUnlockLand(*_landData) : 0;
    // The level is counted from zero inside and from one on the card: a result of 4 is shown as 5,
    // and the fallback 0 as 1.
    SetText(priceText, Localization::Format("inventory.locked", level + 1));
}

void InventoryButton::Refresh() {
    if (!_isInteractable || !_landData) return;
    const auto* inventory = _inventory.Get();
    const std::int32_t count = inventory ? inventory->GetLandCountById(_landData->ID()) : 0;
    const auto* farm = Farm::Current();
    // An owned piece is placed for free, so money matters only at count 0. With price 500 and 300
    // in hand, count 0 switches the trigger off and shows 500; count 2 leaves it on and shows a
    // price of 0.
    const bool usable = count > 0 || (farm && farm->HasEnoughMoney(static_cast<float>(_landData->Price())));
    if (auto* t = trigger.Get()) t->SetEnabled(usable);
    if (auto* p = panel.Get()) p->sprite = usable ? canBuyPanel : cannotBuyPanel;
    SetText(countText, fmt::format("{}", count));
    SetText(priceText, count > 0 ? std::string(kMoneyTag) + "0"
                                 : std::string(kMoneyTag) + UnitPrefix::SetMetricPrefix(_landData->Price()));
    const auto* upgrade = _upgrade.Get();
    if (upgrade && upgrade->CanUpgrade(_landData->Type()) && CheckIfBought()) {
        ShowUpgradeButton();
    } else {
        HideUpgradeButton();
    }
}

void InventoryButton::TryUnlock(const DioramaData& data) {
    // Compares addresses, so data must be the very object the card was bound to, not an equal
    // copy. Other cards ignore the call.
    if (_landData.get() == &data) UnlockState();
}

// A land counts as bought while a piece of its type stands on the grid or waits in the inventory.
bool InventoryButton::CheckIfBought() const {
    if (!_landData) return false;
    const auto* farm = Farm::Current();
    const auto* grid = farm ? farm->GetGridManager() : nullptr;
    if (grid && grid->HasPlaced(_landData->Type())) return true;
    const auto* inventory = _inventory.Get();
    return inventory && inventory->GetLandCountById(_landData->ID()) > 0;
}

void InventoryButton::ShowUpgradeButton() {
    auto* button = upgradeButton.Get();
    // Refresh calls this repeatedly; a button that is already active is left alone, so its slide
    // does not restart.
    if (!button || button->GetSceneObject().ActiveSelf()) return;
    auto& object = button->GetSceneObject();
    object.SetActive(true);
    auto& tweens = GetEngine().GetService<platform::Tweens>();
    platform::Handle<platform::SceneObject> arrow = upgradeArrow;
    // The arrow starts bobbing only once the slide has ended. The callback holds a handle instead
    // of the card, so it does nothing if the arrow is gone by then.
    tweens.LocalMoveY(object, UpgradeShownY, 0.25f).SetEase(platform::Ease::OutBack).OnComplete([arrow] {
        auto* a = arrow.Get();
        if (!a) return;
        a->GetEngine()
            .GetService<platform::Tweens>()
            .LocalMoveY(*a, ArrowBobY, 0.5f)
            .SetEase(platform::Ease::InSine)
            .SetLoops(-1, platform::LoopType::Yoyo);
    });
}

void InventoryButton::HideUpgradeButton() {
    auto* button = upgradeButton.Get();
    if (!button || !button->GetSceneObject().ActiveSelf()) return;
    auto& tweens = GetEngine().GetService<platform::Tweens>();
    // The bobbing loops without end, so it has to be stopped explicitly.
    if (auto* arrow = upgradeArrow.Get()) tweens.Kill(*arrow, false);
    platform::Handle<platform::SceneObject> object = button->GetSceneObject().GetHandle();
    tweens.LocalMoveY(button->GetSceneObject(), UpgradeHiddenY, 0.25f)
        .SetEase(platform::Ease::InBack)
        .OnComplete([object] {
            // Switched off only after the slide, so that the button is seen moving away.
            if (auto* o = object.Get()) o->SetActive(false);
        });
}

bool InventoryButton::Ignored() const { return !_diorama || InSelection(); }

void InventoryButton::OnPointerDown(const platform::PointerEventData& data) {
    if (Ignored()) return;
    _touchStartPosition = data.position;
    SelectAnimation();
}

void InventoryButton::OnPointerUp(const platform::PointerEventData&) {
    if (Ignored()) return;
    // Must be tested before EndPress clears _isDragging: a locked card answers a tap, but not the
    // end of a scroll.
    if (!_isInteractable && !_isDragging) AnswerLockedTouch();
    EndPress();
}

void InventoryButton::OnPointerExit(const platform::PointerEventData&) {
    if (Ignored()) return;
    EndPress();
}

void InventoryButton::EndPress() {
    _isDragging = false;
    DeselectAnimation();
}

void InventoryButton::AnswerLockedTouch() {
    for (auto* part : {lockGo.Get(), landIcon.Get() ? &landIcon.Get()->GetSceneObject() : nullptr}) {
        if (part) UiNudge::Shake(*part);
    }
    // Raises the same one-based level that WriteLockText prints, so hint and card agree.
    GameCues::Raise(Cue::LockedCard, LevelToUnlock() + 1);
}

int InventoryButton::LevelToUnlock() const {
    auto* game = GameManager::Instance();
    ExperienceManager* experience = game ? game->GetExperienceManager() : nullptr;
    return experience && _landData ? experience->GetLevelToUnlockLand(*_landData) : 0;
}

void InventoryButton::OnBeginDrag(const platform::PointerEventData& data) {
    if (Ignored()) return;
    if (auto* bar = _uiParent.Get()) bar->OnBeginScroll(data);
}

void InventoryButton::OnEndDrag(const platform::PointerEventData& data) {
    if (Ignored()) return;
    _isDragging = false;
    if (auto* bar = _uiParent.Get()) bar->OnEndScroll(data);
}

void InventoryButton::OnDrag(const platform::PointerEventData& data) {
    // Once the finger's card became a piece (or any piece was lifted in this gesture) the bar has no part in it.
    auto* input = InputManager::Instance();
    if (input && input->Fingers().PieceHolds()) return;
    _touchLastPosition = data.position;
    // Measured from where the press began, not from the previous event, so slow movements add up
    // to the threshold.
    _touchDeltaPosition = _touchLastPosition - _touchStartPosition;
    const glm::vec2 d = _touchDeltaPosition;
    if (d.x * d.x + d.y * d.y < MinDragSquared) return;
    DeselectAnimation();
    // A piece is taken only by an upward drag on an unlocked card, outside Selection, in a gesture
    // that has not scrolled yet. A movement of (10, 30) qualifies, while (30, 10) and (10, -30)
    // scroll the bar.
    if (!IsDragVertical(glm::vec3(d, 0.f)) || _isDragging || !_isInteractable || InSelection()) {
        // Once a gesture scrolls the bar it keeps scrolling until the finger lifts.
        _isDragging = true;
        if (input) input->Fingers().ScrollCard(data.pointerId);
        if (auto* bar = _uiParent.Get()) bar->OnScroll(data);
        return;
    }
    auto* game = GameManager::Instance();
    auto* spawner = game ? game->GetSpawnManager() : nullptr;
    const auto* camera = _camera.Get();
    if (!spawner || !camera || !_diorama) return;
    // Only x and z of the world point are used; the height is fixed by SpawnHeight.
    const glm::vec3 world = camera->ScreenToWorldPoint(glm::vec3(data.position, 0.f));
    auto* piece = dynamic_cast<Diorama*>(spawner->SpawnObject(_diorama, {world.x, SpawnHeight, world.z}));
    // The piece gets the pointer's id, so the finger that pulled it from the card goes on with it.
    if (piece) piece->SpawnFromInventory(data.pointerId);
    // Comes after the spawn, so that count, price and panel are read again with the piece already
    // taken out.
    Refresh();
}

void InventoryButton::SelectAnimation() {
    if (!_isInteractable) return;
    GetEngine().GetService<platform::Tweens>().Scale(GetSceneObject(), PressedScale, PressDuration);
}

void InventoryButton::DeselectAnimation() {
    // Locked cards do not grow on a press, so there is nothing to scale back.
    if (!_isInteractable) return;
    GetEngine().GetService<platform::Tweens>().Scale(GetSceneObject(), 1.f, PressDuration);
}

bool InventoryButton::IsDragVertical(const glm::vec3& dragVector) {
    // Up must be strictly positive, and an exact diagonal such as (20, 20) still counts as
    // vertical.
    return dragVector.y > 0.f && std::abs(dragVector.x) <= std::abs(dragVector.y);
}

}  // namespace Agrimo
