// What the renderer draws for a sprite name the engine's sprite atlas does not have: a coloured rounded
// rectangle per name. Names not in the table get a colour of their own derived from the name, so distinct
// sprites stay tellable apart on screen.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include <glm/vec4.hpp>

namespace platform {

class SpritePalette {
public:
    struct Look {
        glm::vec4 color{1.f};
        // Corner radius as a share of the shorter side (0: square corners, 0.5: a pill or a circle).
        float cornerRadius = 0.2f;
        // Corner radius of sliced images in canvas units: their corners keep this size however far they
        // stretch.
        float sliceBorder = 16.f;
    };

    // Starts with the names the UI toolkit's own widgets use (an empty name: a plain white rectangle).
    SpritePalette();

    void Set(std::string name, const Look& look);
    // The look of a name: the table's entry, or a derived one.
    Look Resolve(std::string_view name) const;
    bool Contains(std::string_view name) const;

private:
    std::unordered_map<std::string, Look> looks_;
};

}  // namespace platform
