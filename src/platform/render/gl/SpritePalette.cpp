/*
 * Looks names up in a table that the constructor seeds and Set extends or overwrites, and computes
 * a look for names it lacks. A computed look is not stored, so it comes out the same on each call
 * and Contains stays false for it.
 */
#include "platform/render/gl/SpritePalette.h"

#include <cstdint>

#include <glm/common.hpp>
#include <glm/vec3.hpp>

namespace platform {

SpritePalette::SpritePalette() {
    looks_.emplace("", Look{glm::vec4(1.f), 0.f, 0.f});
    looks_.emplace("white", Look{glm::vec4(1.f), 0.f, 0.f});
    looks_.emplace("panel", Look{glm::vec4(0.96f, 0.93f, 0.86f, 1.f), 0.08f, 24.f});
    looks_.emplace("button", Look{glm::vec4(0.36f, 0.72f, 0.33f, 1.f), 0.3f, 20.f});
    looks_.emplace("circle", Look{glm::vec4(1.f), 0.5f, 0.f});
}

void SpritePalette::Set(std::string name, const Look& look) { looks_[std::move(name)] = look; }

bool SpritePalette::Contains(std::string_view name) const { return looks_.count(std::string(name)) != 0; }

SpritePalette::Look SpritePalette::Resolve(std::string_view name) const {
    auto it = looks_.find(std::string(name));
    if (it != looks_.end()) return it->second;
    // FNV-1a of the name picks a hue; saturation and value stay in a friendly, readable band.
    std::uint32_t h = 2166136261u;
    // The cast keeps bytes above 127 from being sign-extended where char is signed, which would
    // change the hash.
    for (char c : name) {
        h ^= static_cast<unsigned char>(c);
        h *= 16777619u;
    }
    // HSV to RGB by sixths of the colour wheel: h % 360 = 200 gives hue 3.33, c = 0.495, x = 0.33
    // and case 3, hence (0.405, 0.735, 0.9) once v - c is added.
    const float hue = static_cast<float>(h % 360u) / 60.f;
    const float s = 0.55f, v = 0.9f;
    const float c = v * s;
    const float x = c * (1.f - glm::abs(glm::mod(hue, 2.f) - 1.f));
    glm::vec3 rgb{0.f};
    switch (static_cast<int>(hue)) {
        case 0: rgb = {c, x, 0.f}; break;
        case 1: rgb = {x, c, 0.f}; break;
        case 2: rgb = {0.f, c, x}; break;
        case 3: rgb = {0.f, x, c}; break;
        case 4: rgb = {x, 0.f, c}; break;
        default: rgb = {c, 0.f, x}; break;
    }
    rgb += glm::vec3(v - c);
    return Look{glm::vec4(rgb, 1.f), 0.25f, 16.f};
}

}  // namespace platform
