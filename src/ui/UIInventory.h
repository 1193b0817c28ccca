// The inventory bar: one land button per entry of the game resources' farm objects, in a horizontal scroll
// view at the bottom of the HUD. It slides away while a piece is selected and at the end of a farm.
#pragma once

#include "core/DioramaData.h"
#include "core/Types.h"

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/input/PointerEventData.h"

#include <vector>

namespace platform {
class CanvasGroup;
class RectTransform;
class ScrollView;
class Transform;
}  // namespace platform

namespace Agrimo {

class Inventory;
class InventoryButton;

class UIInventory : public platform::Component {
public:
    // Anchored Y of the strip when shown and when slid away.
    static constexpr float ShownY = 175.f;
    static constexpr float HiddenY = -540.f;
    static constexpr float SlideDuration = 0.25f;
    static constexpr float SlideDelay = 0.2f;

    // --- Authored
    platform::Handle<platform::RectTransform> buttonsParent;
    // Button i stands for farm object i.
    std::vector<platform::Handle<InventoryButton>> buttons;
    platform::Handle<platform::CanvasGroup> group;
    platform::Handle<platform::ScrollView> scrollRect;

    // At every farm load: back to the left end, refreshed on the new farm's money changes, buttons rebound.
    void Initialize(Inventory& inventory);
    void Refresh();

    void OnBeginScroll(const platform::PointerEventData& data);
    void OnScroll(const platform::PointerEventData& data);
    void OnEndScroll(const platform::PointerEventData& data);

    platform::Transform* GetButtonPosition(int index) const;
    void UnlockedDiorama(const DioramaData& data);
    void GameStateChanged(GameState state);

    Inventory* GetInventory() const { return _inventory.Get(); }
    // How many refreshes the bar has had; lets callers check that a change reached it.
    int RefreshCount() const { return refreshCount_; }

protected:
    void OnCreate() override;

private:
    platform::Handle<Inventory> _inventory;
    int refreshCount_ = 0;
};

}  // namespace Agrimo
