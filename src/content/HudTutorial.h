// Builds the tutorial's scene objects: the tutorial itself and its step overlays on a canvas of their own
// drawn over the HUD (a dimming veil and a hand each), for a 1080 x 1920 portrait reference.
#pragma once

namespace platform {
class SceneObject;
}  // namespace platform

namespace Agrimo {

class Onboarding;

class HudTutorial {
public:
    // Draws over the HUD's canvases and popups, under the popups that a step lifts above it and under the
    // loading cover (order 100), so that no hand points at a farm still hidden.
    static constexpr int SortingOrder = 99;

    // The tutorial under parent; created with the scene so that the farm's parts find it at their creation.
    static Onboarding& Build(platform::SceneObject& parent);
};

}  // namespace Agrimo
