// The pictures of the HUD's sprites, drawn as vector shapes in one friendly palette: every name of the sprite
// table gets its icon, its rich-text tags become aliases and its text styles go to the renderer's styles.
// Installing only describes the pictures; the renderer rasterises them when it first draws.
#pragma once

#include "content/SpriteTable.h"

#include "platform/render/VectorImage.h"

#include <optional>
#include <string_view>

namespace platform {
class Engine;
}  // namespace platform

namespace Agrimo {

class SpriteArt {
public:
    // The picture of a sprite name, or nothing for a name that has no art of its own.
    static std::optional<platform::VectorImage> Draw(std::string_view name);
    // Every sprite of the table into the engine's sprite atlas (a name without art of its own gets a plain
    // badge in its placeholder colour), the tags as aliases, the styles into the text styles.
    static void Install(platform::Engine& engine, const SpriteTable& table);
};

}  // namespace Agrimo
