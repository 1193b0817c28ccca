// The one table of the HUD's named sprites and text styles. Each sprite has a placeholder colour (its main
// colour, for whatever cannot draw its picture; the pictures are SpriteArt's); every icon the HUD draws and
// every rich-text sprite tag ("Money", the land kinds' names) resolves to an entry here, so a typo shows up
// as a missing name.
#pragma once

#include "content/GameContent.h"

#include <glm/vec4.hpp>

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Agrimo {

class SpriteTable {
public:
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

    struct Style {
        glm::vec4 color{1.f};
        float sizeScale = 1.f;
    };

    // The frame's sprites, every resource and land icon of the content, the tags "Money" (the money
    // icon) and each land kind's name (its land icon), and the style "NextUpgrade".
    static SpriteTable Build(const GameContent& content);

    void AddSprite(std::string name, glm::vec4 placeholderColor);
    // A rich-text sprite tag that stands for a sprite of the table.
    void AddTag(std::string tag, std::string sprite);
    void AddStyle(std::string name, Style style);

    bool HasSprite(std::string_view name) const;
    // The sprite a tag name or a sprite name resolves to, or nullptr.
    const std::string* Resolve(std::string_view nameOrTag) const;
    const glm::vec4* PlaceholderColor(std::string_view name) const;
    const Style* FindStyle(std::string_view name) const;
    const std::map<std::string, glm::vec4, std::less<>>& Sprites() const { return sprites_; }
    const std::map<std::string, std::string, std::less<>>& Tags() const { return tags_; }
    const std::map<std::string, Style, std::less<>>& Styles() const { return styles_; }

    // Sprite and style names used by a rich text that the table does not know.
    std::vector<std::string> Unresolved(std::string_view richText) const;

private:
    std::map<std::string, glm::vec4, std::less<>> sprites_;
    std::map<std::string, std::string, std::less<>> tags_;
    std::map<std::string, Style, std::less<>> styles_;
};

}  // namespace Agrimo
