// What a player sees of the game: where tiles, world points and HUD elements are on the screen, and
// whether a point is free to touch (on the screen and under no UI). Reads state only, never changes it.
#pragma once

#include "platform/ui/UiSystem.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <optional>

namespace platform {
class Component;
}  // namespace platform

namespace Agrimo::Sim {

class SimScreen {
public:
    explicit SimScreen(platform::Engine& engine) : engine_(engine) {}

    // Screen point of a world point through the main camera; nothing when behind the camera or no camera.
    std::optional<glm::vec2> OfWorld(const glm::vec3& world) const;
    // Centre of tile (x, y) of the current farm.
    std::optional<glm::vec2> OfTile(int x, int y) const;
    // Centre of a UI element's rectangle.
    static glm::vec2 OfUi(const platform::Component& ui);
    glm::vec2 Size() const;
    bool OnScreen(const glm::vec2& p, float margin = 0.f) const;
    // On the screen, away from its edges, and no UI element under it.
    bool FreeToTouch(const glm::vec2& p) const;
    // The UI element is the front-most thing under its own centre (nothing covers it there).
    bool Uncovered(const platform::Component& ui) const;
    // The tile's centre when it is free to touch.
    std::optional<glm::vec2> TouchableTile(int x, int y) const;
    // Held over a run of looks with nothing else in between (a search before a touch), so that each UI
    // element is brought up to date once for the whole run instead of once per look.
    platform::UiSystem::RefreshPass Looking() const;

private:
    platform::Engine& engine_;
};

}  // namespace Agrimo::Sim
