/*
 * Builds a pointing hand from an image, a rectangle and an animator on one object, then drives it
 * in one of two ways. Tap and hold are a pair of animator bools, while the drag is a looping
 * routine that moves, scales and fades the hand itself. The drag reads its two end points from the
 * hand as it runs, so they can be changed in the middle of a gesture.
 */
#include "onboarding/OnboardingHand.h"

#include "ui/SpriteNames.h"

#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

#include <glm/common.hpp>

#include <memory>
#include <optional>

namespace Agrimo {

int OnboardingHand::Tap() {
    static const int id = platform::Animator::IdOf(TapParameter);
    return id;
}

int OnboardingHand::Hold() {
    static const int id = platform::Animator::IdOf(HoldParameter);
    return id;
}

std::shared_ptr<const platform::AnimatorController> OnboardingHand::Controller() {
    // Built on the first call and then shared by every hand, so it is handed out as const.
    static const auto controller = [] {
        auto c = std::make_shared<platform::AnimatorController>("OnboardingHand");
        c->AddBool(TapParameter).AddBool(HoldParameter);
        c->AddState("Idle");
        return std::shared_ptr<const platform::AnimatorController>(c);
    }();
    return controller;
}

OnboardingHand& OnboardingHand::Build(platform::SceneObject& object) {
    auto& hand = object.AddComponent<OnboardingHand>();
    auto& image = object.AddComponent<platform::Image>();
    image.sprite = SpriteNames::HandIdle;
    image.raycastTarget = false;  // never takes the touch it points at
    hand.handImage = platform::Handle<platform::Image>(&image);
    hand.handRect = platform::Handle<platform::RectTransform>(&platform::RectTransform::Of(object));
    // The order matters: ShowSprite picks by index, and the drag gesture asks for 1 while gliding
    // and 0 at rest.
    hand.handSprites = {SpriteNames::HandIdle, SpriteNames::HandDrag};
    hand.animator = platform::Handle<platform::Animator>(&object.AddComponent<platform::Animator>(Controller()));
    return hand;
}

void OnboardingHand::ShowTapAnimation() { SetAnimation(true); }

void OnboardingHand::ShowHoldAnimation() { SetAnimation(false); }

void OnboardingHand::SetAnimation(bool tap) {
    auto* a = animator.Get();
    // A hand without an animator simply keeps its look.
    if (!a) return;
    // Cleared first so that the two never hold together.
    a->SetBool(tap ? Hold() : Tap(), false);
    a->SetBool(tap ? Tap() : Hold(), true);
}

// An empty or expired handRect falls back to the hand's own object, so callers always get
// something to move.
platform::SceneObject& OnboardingHand::Moved() const {
    auto* r = handRect.Get();
    return r ? r->GetSceneObject() : GetSceneObject();
}

platform::RectTransform& OnboardingHand::MovedRect() const { return platform::RectTransform::Of(Moved()); }

void OnboardingHand::PlaceAt(const glm::vec3& world) { Moved().GetTransform().SetPosition(world); }

// Scaling and fading go to this object and movement goes to Moved(). Build puts both on the same
// object, but a hand wired otherwise may separate them.
platform::SceneObject& OnboardingHand::ImageObject() const {
    auto* i = handImage.Get();
    return i ? i->GetSceneObject() : GetSceneObject();
}

void OnboardingHand::ShowSprite(std::size_t index) {
    auto* image = handImage.Get();
    // An index beyond the list leaves the current sprite, so a hand with fewer sprites still runs
    // the gesture.
    if (image && index < handSprites.size()) image->sprite = handSprites[index];
}

// Each call of the loop body does one step and returns how long to wait before the next. A full
// round takes about 1.4 seconds: 0.1 to appear, 1 to glide, 0.3 to vanish, plus a frame or so.
platform::Routine OnboardingHand::DragGesture() {
    enum Phase { Appear, Drag, Vanish };
    platform::Handle<OnboardingHand> self(this);
    // Shared, because the phase must outlive this function and persist between calls of the loop
    // body. The glide's timer lives on the hand instead, so two drag routines on one hand would
    // disturb each other.
    auto phase = std::make_shared<Phase>(Appear);
    return platform::Routine().Loop([self, phase]() -> std::optional<platform::Wait> {
        OnboardingHand* hand = self.Get();
        // The routine may outlive the hand, so the handle is resolved again on each step.
        if (!hand) return std::nullopt;
        auto& tweens = hand->GetEngine().GetService<platform::Tweens>();
        platform::Handle<platform::Image> image = hand->handImage;
        auto alphaTo = [&tweens, image](platform::SceneObject& target, float alpha, float duration) {
            // The tween reaches the colour through the handle, so an image destroyed during the
            // fade is neither read nor written.
            platform::Property<glm::vec4> color{
                [image] { return image.Get() ? image.Get()->color : glm::vec4(0.f); },
                [image](const glm::vec4& c) {
                    if (auto* i = image.Get()) i->color = c;
                }};
            tweens.Fade(target, std::move(color), alpha, duration);
        };
        switch (*phase) {
            case Appear:
                hand->PlaceAt(hand->startPosition);
                if (image.Get()) alphaTo(hand->ImageObject(), 1.f, AppearDuration);
                // Needs no image check, unlike the fade: ImageObject falls back to the hand's own
                // object.
                tweens.Scale(hand->ImageObject(), DragScale, AppearDuration);
                *phase = Drag;
                hand->timer_ = 0.f;
                return platform::Wait::Seconds(AppearDuration);
            case Drag:
                // Zero marks the first step of the glide, after the hand has finished appearing.
                if (hand->timer_ == 0.f) hand->ShowSprite(1);
                if (hand->timer_ < MoveAnimationDuration) {
                    const float t = glm::clamp(hand->timer_ / MoveAnimationDuration, 0.f, 1.f);
                    // Mixed anew from both ends each frame rather than added up, so moved end
                    // points take effect at once. At 0.25 seconds the hand is a quarter of the
                    // way.
                    hand->PlaceAt(glm::mix(hand->startPosition, hand->targetPosition, t));
                    hand->timer_ += hand->GetEngine().GetTime().DeltaTime();
                    return platform::Wait::Frame();
                }
                hand->timer_ = 0.f;
                hand->ShowSprite(0);
                tweens.Scale(hand->ImageObject(), 1.f, VanishDuration);
                if (image.Get()) alphaTo(hand->ImageObject(), 0.f, VanishDuration);
                *phase = Vanish;
                return platform::Wait::Seconds(VanishDuration);
            case Vanish:
                // One more frame at rest before the next gesture.
                *phase = Appear;
                return platform::Wait::Frame();
        }
        return std::nullopt;
    });
}

}  // namespace Agrimo
