// One land button of the inventory bar: shows whether its land kind is unlocked, the stock and the price of a
// new land, and offers an upgrade when one can be bought. An upward drag pulls a new land onto the farm;
// any other drag is handed to the bar's scroll view.
#pragma once

#include "core/DioramaData.h"
#include "core/FarmObjectList.h"

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Template.h"
#include "platform/input/PointerEventData.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <string>

namespace platform {
class Button;
class Camera;
class Image;
class PointerEventTrigger;
class SceneObject;
class TextLabel;
}  // namespace platform

namespace Agrimo {

class Inventory;
class UIInventory;
class UpgradeManager;

class InventoryButton : public platform::Component {
public:
    // Squared distance in pixels the finger must travel before a drag counts (10 px).
    static constexpr float MinDragSquared = 100.f;
    // Height above the ground at which a pulled land appears.
    static constexpr float SpawnHeight = 2.f;
    static constexpr float PressedScale = 0.9f;
    static constexpr float PressDuration = 0.35f;
    static constexpr float UpgradeShownY = 160.f;
    static constexpr float UpgradeHiddenY = 50.f;
    static constexpr float ArrowBobY = 70.f;

    // --- Authored
    platform::Handle<platform::Image> panel;
    platform::Handle<platform::Image> landIcon;
    std::string canBuyPanel;
    std::string cannotBuyPanel;
    platform::Handle<platform::PointerEventTrigger> trigger;
    platform::Handle<platform::TextLabel> priceText;
    platform::Handle<platform::TextLabel> countText;
    platform::Handle<platform::SceneObject> lockGo;
    platform::Handle<platform::SceneObject> countGo;
    platform::Handle<platform::Button> upgradeButton;
    platform::Handle<platform::SceneObject> upgradeArrow;

    // Binds the button to the bar, the stock and the land it stands for. Handlers are registered on the first
    // call only, so a farm reload never makes a press count twice.
    void Initialize(UIInventory& parent, Inventory& inventory, const FarmObjectList& diorama);
    void UnlockState();
    void LockState();
    // Stock, price, usability and upgrade offer; nothing while locked.
    void Refresh();
    void TryUnlock(const DioramaData& data);
    // A land of this kind is on the grid or in stock.
    bool CheckIfBought() const;
    void ShowUpgradeButton();
    void HideUpgradeButton();

    void OnPointerDown(const platform::PointerEventData& data);
    void OnPointerUp(const platform::PointerEventData& data);
    void OnPointerExit(const platform::PointerEventData& data);
    void OnBeginDrag(const platform::PointerEventData& data);
    void OnDrag(const platform::PointerEventData& data);
    void OnEndDrag(const platform::PointerEventData& data);

    void SelectAnimation();
    void DeselectAnimation();
    // Upward, and at least as much up as sideways (45 degrees counts as upward).
    static bool IsDragVertical(const glm::vec3& dragVector);

    bool IsInteractable() const { return _isInteractable; }
    bool IsDragging() const { return _isDragging; }
    const DioramaDataRef& LandData() const { return _landData; }

private:
    // The lock label in the current language: the level that unlocks the land, shown plus one.
    void WriteLockText();
    // Pointer events are ignored without a land, and while a piece is selected.
    bool Ignored() const;
    void EndPress();
    // A tap on a locked card: it shakes and tells the level that unlocks it.
    void AnswerLockedTouch();
    // Zero-based.
    int LevelToUnlock() const;

    platform::Handle<UIInventory> _uiParent;
    platform::TemplateRef _diorama;
    DioramaDataRef _landData;
    platform::Handle<Inventory> _inventory;
    platform::Handle<UpgradeManager> _upgrade;
    platform::Handle<platform::Camera> _camera;
    glm::vec2 _touchStartPosition{0.f};
    glm::vec2 _touchLastPosition{0.f};
    glm::vec2 _touchDeltaPosition{0.f};
    bool _isDragging = false;
    bool _isInteractable = false;
    bool registered_ = false;
};

}  // namespace Agrimo
