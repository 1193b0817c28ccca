// The tutorial's pointing hand: a tap or hold animation, and a drag gesture that glides the hand from a
// start to a target point again and again. Also used over the truck, the expansions and the selection bar.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/routines/Routine.h"

#include <glm/vec3.hpp>

#include <memory>
#include <string>
#include <vector>

namespace platform {
class Animator;
class AnimatorController;
class SceneObject;
class Image;
class RectTransform;
}  // namespace platform

namespace Agrimo {

class OnboardingHand : public platform::Component {
public:
    static constexpr float MoveAnimationDuration = 1.f;
    static constexpr float AppearDuration = 0.1f;
    static constexpr float VanishDuration = 0.3f;
    static constexpr float DragScale = 0.7f;
    static constexpr const char* TapParameter = "Tap";
    static constexpr const char* HoldParameter = "Hold";
    // Animator ids of the two bool parameters, computed once.
    static int Tap();
    static int Hold();
    // The hand's animation controller: the two bools; their looks are the renderer's.
    static std::shared_ptr<const platform::AnimatorController> Controller();
    // A hand widget on object: an image with the hand sprites and its animator.
    static OnboardingHand& Build(platform::SceneObject& object);

    // --- Authored
    glm::vec3 startPosition{0.f};
    glm::vec3 targetPosition{0.f};
    platform::Handle<platform::RectTransform> handRect;  // what moves; the hand's own object when empty
    platform::Handle<platform::Image> handImage;
    std::vector<std::string> handSprites;  // 0 at rest, 1 while dragging
    platform::Handle<platform::Animator> animator;

    void ShowTapAnimation();
    void ShowHoldAnimation();
    // The endless drag gesture, to be started by whoever owns its lifetime (the tutorial runs it on itself).
    platform::Routine DragGesture();
    // The rectangle that moves: handRect, or the one of the hand's own object.
    platform::RectTransform& MovedRect() const;
    // Puts the hand at a world point (on a screen-overlay canvas, in screen pixels).
    void PlaceAt(const glm::vec3& world);

private:
    platform::SceneObject& Moved() const;
    platform::SceneObject& ImageObject() const;
    void ShowSprite(std::size_t index);
    // Tap or hold, never both.
    void SetAnimation(bool tap);

    float timer_ = 0.f;
};

}  // namespace Agrimo
