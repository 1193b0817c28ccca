// The short line beside a tutorial hand that says what to do: white text on a dark pill, its text a key of
// the text tables, so it follows the player's language.
#pragma once

#include "platform/core/Component.h"

#include <glm/vec2.hpp>

namespace platform {
class SceneObject;
}  // namespace platform

namespace Agrimo {

class UILocalizedText;

class OnboardingCaption : public platform::Component {
public:
    static constexpr float FontSize = 44.f;
    static constexpr float LeastFontSize = 28.f;

    // A caption under `parent`, centred at `at` in the parent's canvas units; a text that does not fit is
    // drawn smaller. On a canvas in the world it turns to face the camera, so it reads square-on wherever the
    // hand's canvas points. Returns its text, whose key the caller may change as the steps go.
    static UILocalizedText& Build(platform::SceneObject& parent, const char* key, glm::vec2 at, glm::vec2 size,
                                  bool inWorld = false);

    // --- Authored
    bool faceCamera = false;

protected:
    void OnLateUpdate() override;
};

}  // namespace Agrimo
