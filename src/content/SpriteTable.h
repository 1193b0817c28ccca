// The one table of the HUD's named sprites and text styles. Each sprite has a placeholder colour (its main
// colour, for whatever cannot draw its picture; the pictures are SpriteArt's); every icon the HUD draws and
// every rich-text sprite tag ("Money", the land kinds' names) resolves to an entry here, so a typo shows up
// as a missing name.
#pragma once

#include "content/GameContent.h"
#include "ui/SpriteNames.h"

#include <glm/vec4.hpp>

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Agrimo {

// The names of the frame's sprites are SpriteNames' (the widgets use them too).
class SpriteTable : public SpriteNames {
public:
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
