/*
 * Binds the land buttons to the current farm, passes money changes and unlocks on to them,
 * forwards drags to the scroll view and slides the strip when the game state changes. OnCreate
 * subscribes to the game manager and its experience manager, while Initialize adds the
 * subscription that belongs to one farm. Handles are resolved at each use, and a widget that is
 * gone is skipped.
 */
#include "ui/UIInventory.h"

#include "ui/HudSlide.h"

#include "core/Farm.h"
#include "core/GameManager.h"
#include "core/GameResources.h"
#include "economy/ExperienceManager.h"
#include "economy/Inventory.h"
#include "ui/InventoryButton.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"

namespace Agrimo {

void UIInventory::OnCreate() {
    if (auto* game = GameManager::Instance()) {
        game->StateChanged.Subscribe(*this, [this](GameState s) { GameStateChanged(s); });
        if (auto* experience = game->GetExperienceManager()) {
            experience->UnlockedDiorama.Subscribe(*this, [this](const DioramaData& d) { UnlockedDiorama(d); });
        }
    }
}

void UIInventory::Initialize(Inventory& inventory) {
    _inventory = platform::Handle<Inventory>(&inventory);
    if (auto* scroll = scrollRect.Get()) scroll->SetNormalizedPosition(0.f);
    // Each farm is a new object, so each one gets exactly one subscription.
    if (auto* farm = Farm::Current()) farm->MoneyChanged.Subscribe(*this, [this] { Refresh(); });
    const auto* resources = GameResources::Instance();
    if (!resources) return;
    const auto& objects = resources->FarmObjects();
    // Pairs by index and stops at the shorter list: with 8 buttons and 6 farm objects, buttons 6
    // and 7 are not bound here.
    for (std::size_t i = 0; i < buttons.size() && i < objects.size(); ++i) {
        if (auto* button = buttons[i].Get()) button->Initialize(*this, inventory, objects[i]);
    }
}

void UIInventory::Refresh() {
    ++refreshCount_;
    for (auto& b : buttons) {
        if (auto* button = b.Get()) button->Refresh();
    }
}

void UIInventory::OnBeginScroll(const platform::PointerEventData& data) {
    if (auto* scroll = scrollRect.Get()) scroll->OnBeginDrag(data);
}

void UIInventory::OnScroll(const platform::PointerEventData& data) {
    if (auto* scroll = scrollRect.Get()) scroll->OnDrag(data);
}

void UIInventory::OnEndScroll(const platform::PointerEventData& data) {
    // Restored before the scroll view is looked up, so the group takes touches again even when
    // there is no scroll view.
    if (auto* g = group.Get()) g->blocksRaycasts = true;
    if (auto* scroll = scrollRect.Get()) scroll->OnEndDrag(data);
}

// Gives nullptr both for an index outside the list and for a button that no longer exists, so
// callers must check the result.
platform::Transform* UIInventory::GetButtonPosition(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= buttons.size()) return nullptr;
    auto* button = buttons[static_cast<std::size_t>(index)].Get();
    return button ? &button->GetTransform() : nullptr;
}

void UIInventory::UnlockedDiorama(const DioramaData& data) {
    for (auto& b : buttons) {
        if (auto* button = b.Get()) button->TryUnlock(data);
    }
}

void UIInventory::GameStateChanged(GameState state) {
    auto* strip = buttonsParent.Get();
    // Dereferences strip without a test, so each case below checks strip before calling it.
    auto slide = [&](float y) { return SlideAnchoredY(*strip, y, SlideDuration, SlideDelay); };
    // The tween callbacks can run after this method has returned, so they carry their own copy of
    // the handle and not a reference to a local or to the component.
    platform::Handle<platform::ScrollView> scroll = scrollRect;
    auto setScrollActive = [scroll](bool active) {
        return [scroll, active] {
            if (auto* s = scroll.Get()) s->GetSceneObject().SetActive(active);
        };
    };
    switch (state) {
        case GameState::None:
            return;
        case GameState::Gameplay:
            // The scroll view is activated when the slide starts, so the buttons are already
            // visible while they move in.
            if (strip) slide(ShownY).SetEase(platform::Ease::OutBack).OnStart(setScrollActive(true));
            return;
        case GameState::Selection:
            // Deactivated only on completion; doing it at once would make the buttons disappear
            // before the strip has slid away.
            if (strip) slide(HiddenY).OnComplete(setScrollActive(false));
            return;
        case GameState::Truck:
            if (strip) slide(HiddenY);
            return;
    }
    // Every case above returns, so only a value without a case gets here.
    throw ArgumentOutOfRange("state");
}

}  // namespace Agrimo
