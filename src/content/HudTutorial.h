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
    // Draws over the HUD's canvases, under the popups that a step lifts above it.
    static constexpr int SortingOrder = 100;

    // The tutorial under parent; created with the scene so that the farm's parts find it at their creation.
    static Onboarding& Build(platform::SceneObject& parent);
};

}  // namespace Agrimo
