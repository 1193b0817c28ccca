// The short line beside a tutorial hand that says what to do: white text on a dark pill, its text a key of
// the text tables, so it follows the player's language. A line beside a hand in the world slides back onto
// the screen when its hand stands near an edge.
#pragma once

#include "platform/core/Component.h"

#include <glm/vec2.hpp>

namespace platform {
class Camera;
class SceneObject;
}  // namespace platform

namespace Agrimo {

class UILocalizedText;

class OnboardingCaption : public platform::Component {
public:
    static constexpr float FontSize = 44.f;
    static constexpr float LeastFontSize = 28.f;

    // Least room between a line in the world and the screen's edges, as a share of the screen's width.
    static constexpr float ScreenMargin = 0.02f;

    // A caption under `parent`, centred at `at` in the parent's canvas units; a text that does not fit is
    // drawn smaller. On a canvas in the world it turns to face the camera, so it reads square-on wherever the
    // hand's canvas points, and it is moved from `at` as far as it takes to stay inside the screen. Returns
    // its text, whose key the caller may change as the steps go.
    static UILocalizedText& Build(platform::SceneObject& parent, const char* key, glm::vec2 at, glm::vec2 size,
                                  bool inWorld = false);

    // --- Authored
    bool faceCamera = false;

protected:
    void OnLateUpdate() override;

private:
    void KeepOnScreen(const platform::Camera& camera);

    glm::vec2 at_{0.f};
};

}  // namespace Agrimo
