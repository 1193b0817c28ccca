// The names of the HUD's own sprites, shared by the widgets that show them and the content that draws them
// (its sprite table and art). Resource and land icons are named by the authored content instead.
#pragma once

namespace Agrimo {

struct SpriteNames {
    // Sprites of the HUD frame itself; resource and land icons come from the authored content.
    static constexpr const char* CanBuyPanel = "panel_can_buy";
    static constexpr const char* CannotBuyPanel = "panel_cannot_buy";
    static constexpr const char* Lock = "lock";
    static constexpr const char* UpgradeButton = "upgrade_button";
    static constexpr const char* UpgradeArrow = "upgrade_arrow";
    static constexpr const char* BarBackground = "bar_background";
    static constexpr const char* BarFill = "bar_fill";
    static constexpr const char* LevelStar = "level_star";
    static constexpr const char* Panel = "panel";
    static constexpr const char* Backdrop = "backdrop";
    static constexpr const char* TransitionCover = "transition_cover";
    static constexpr const char* ButtonAccept = "button_accept";
    static constexpr const char* ButtonClose = "button_close";
    static constexpr const char* ButtonGear = "button_gear";
    static constexpr const char* ButtonWarn = "button_warn";
    static constexpr const char* HandPoint = "hand_point";
    static constexpr const char* HandDrag = "hand_drag";
    static constexpr const char* HandIdle = "hand_idle";
    static constexpr const char* TutorialVeil = "tutorial_veil";
    static constexpr const char* HarvestBubble = "harvest_bubble";
    static constexpr const char* Confetti = "Confetti";
    static constexpr const char* NewBadge = "NewBadge";
    static constexpr const char* RequestPanel = "request_panel";
    static constexpr const char* RequestPanelFinished = "request_panel_finished";
    static constexpr const char* RequestPanelVip = "request_panel_vip";
    static constexpr const char* CheckMark = "check_mark";
    static constexpr const char* GreenCheck = "green_check";
    // The selection bar over a selected land and the hold ring over a held one.
    static constexpr const char* Rotate = "rotate";
    static constexpr const char* Validate = "validate";
    static constexpr const char* Inventory = "inventory";
    static constexpr const char* HoldArrow = "hold_arrow";
    // The upgrade panel's line icons of a land: its icon name followed by these.
    static constexpr const char* ProductivitySuffix = "_productivity";
    static constexpr const char* SpeedSuffix = "_speed";
};

}  // namespace Agrimo
