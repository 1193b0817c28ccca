// A line of text drawn in the world at its object's transform (counts over flying items and the like): the
// text, its size, colour and alignment for the renderer. Registered with the RenderWorld while enabled on an
// active object.
#pragma once

#include "platform/core/Component.h"

#include <cstdint>
#include <limits>
#include <string>

#include <glm/vec4.hpp>

namespace platform {

class TextLabel3D final : public Component {
public:
    enum class Alignment { Left, Center, Right };

    std::string text;
    std::string font;      // empty: the renderer's default font
    float fontSize = 4.f;  // world units per em
    glm::vec4 color{1.f};
    Alignment alignment = Alignment::Center;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderWorld;
    std::uint32_t renderSlot_ = std::numeric_limits<std::uint32_t>::max();
};

}  // namespace platform
