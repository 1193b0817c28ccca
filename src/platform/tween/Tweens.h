// The tween service: animates transforms and other values of scene objects over time, runs delayed calls
// and sequences, and advances all of them in the frame's tween phase (after the routines, before the late
// updates). Every tween is bound to a target object; when that object is destroyed the tween ends silently
// (no callback fires). Tweens run on scaled game time unless set to TimeMode::Real.
//
//   tweens.Move(piece, slot, 0.35f).SetEase(Ease::InQuart).OnComplete([h = piece.GetHandle()] { ... });
//   tweens.DelayedCall(1.5f, [..] { ... }, TimeMode::Real);
//
// Start values are read when a tween starts (after its delay). Callbacks may start, kill or complete any
// tween, their own included. Sections: setup, transforms, effects, other values, timing, killing.
#pragma once

#include "platform/core/Engine.h"
#include "platform/tween/SequenceHandle.h"
#include "platform/tween/TweenHandle.h"
#include "platform/tween/TweenProperty.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstddef>
#include <functional>
#include <memory>

namespace platform {

class Tweens final : public Service {
public:
    explicit Tweens(Engine& engine);
    ~Tweens() override;
    Tweens(const Tweens&) = delete;
    Tweens& operator=(const Tweens&) = delete;

    // --- Setup
    // Room for this many tweens and sequences without allocating in play; more are made when needed.
    void SetCapacity(std::size_t tweens, std::size_t sequences);
    std::size_t Capacity() const;
    // Tweens, sequences and delayed calls that have not ended (those inside sequences included).
    std::size_t ActiveCount() const;

    // --- Transforms (world position and rotation, local position, rotation and scale)
    TweenHandle Move(SceneObject& target, const glm::vec3& to, float duration);
    TweenHandle MoveX(SceneObject& target, float to, float duration);
    TweenHandle MoveY(SceneObject& target, float to, float duration);
    TweenHandle MoveZ(SceneObject& target, float to, float duration);
    TweenHandle LocalMove(SceneObject& target, const glm::vec3& to, float duration);
    TweenHandle LocalMoveX(SceneObject& target, float to, float duration);
    TweenHandle LocalMoveY(SceneObject& target, float to, float duration);
    TweenHandle LocalMoveZ(SceneObject& target, float to, float duration);
    // Rotations turn the shortest way; Euler angles are in degrees.
    TweenHandle Rotate(SceneObject& target, const glm::quat& to, float duration);
    TweenHandle Rotate(SceneObject& target, const glm::vec3& eulerDegrees, float duration);
    TweenHandle LocalRotate(SceneObject& target, const glm::quat& to, float duration);
    TweenHandle LocalRotate(SceneObject& target, const glm::vec3& eulerDegrees, float duration);
    TweenHandle Scale(SceneObject& target, const glm::vec3& to, float duration);
    TweenHandle Scale(SceneObject& target, float uniform, float duration);
    // A straight move of the world position with `jumps` parabolic hops of height `power` on top of it.
    TweenHandle Jump(SceneObject& target, const glm::vec3& to, float power, int jumps, float duration);

    // --- Effects. Both end exactly on the start value.
    // Punch: swings from the start by `punch`, then back and forth with a linearly falling amplitude.
    // vibrato: swings per second (at least one); elasticity in [0, 1]: how far the back swings pass the
    // start.
    TweenHandle PunchPosition(SceneObject& target, const glm::vec3& punch, float duration, int vibrato = 10,
                              float elasticity = 1.f);
    TweenHandle PunchRotation(SceneObject& target, const glm::vec3& punchDegrees, float duration,
                              int vibrato = 10, float elasticity = 1.f);
    TweenHandle PunchScale(SceneObject& target, const glm::vec3& punch, float duration, int vibrato = 10,
                           float elasticity = 1.f);
    // Shake: random offsets up to `strength` per axis. vibrato: offsets per second (at least one);
    // randomness in degrees [0, 180]: how far each offset's direction may turn away from the exact opposite
    // of the one before; fadeOut: the amplitude falls linearly to zero. Drawn from the engine's Random when
    // the tween is made, so a seeded engine shakes the same way every run.
    TweenHandle ShakePosition(SceneObject& target, float duration, const glm::vec3& strength,
                              int vibrato = 10, float randomness = 90.f, bool fadeOut = true);
    TweenHandle ShakeRotation(SceneObject& target, float duration, const glm::vec3& strengthDegrees,
                              int vibrato = 10, float randomness = 90.f, bool fadeOut = true);
    TweenHandle ShakeRotation(SceneObject& target, float duration, float strengthDegrees, int vibrato = 10,
                              float randomness = 90.f, bool fadeOut = true);
    TweenHandle ShakeScale(SceneObject& target, float duration, const glm::vec3& strength, int vibrato = 10,
                           float randomness = 90.f, bool fadeOut = true);

    // --- Other values, bound to a target object for its lifetime and for Kill(target)
    // The anchored position of a UI rectangle.
    TweenHandle AnchorMove(SceneObject& target, Property<glm::vec2> anchored, const glm::vec2& to,
                           float duration);
    TweenHandle AnchorMoveX(SceneObject& target, Property<glm::vec2> anchored, float to, float duration);
    TweenHandle AnchorMoveY(SceneObject& target, Property<glm::vec2> anchored, float to, float duration);
    TweenHandle Color(SceneObject& target, Property<glm::vec4> color, const glm::vec4& to, float duration);
    // The alpha of a colour alone; the colour's red, green and blue stay as they are.
    TweenHandle Fade(SceneObject& target, Property<glm::vec4> color, float alpha, float duration);
    TweenHandle Float(SceneObject& target, Property<float> value, float to, float duration);
    TweenHandle Float(SceneObject& target, float from, float to, float duration,
                      std::function<void(float)> set);

    // --- Timing
    // Calls `call` after `seconds`. The owned form is dropped, without calling, when its owner is destroyed.
    TweenHandle DelayedCall(float seconds, std::function<void()> call, TimeMode mode = TimeMode::Scaled);
    TweenHandle DelayedCall(SceneObject& owner, float seconds, std::function<void()> call,
                            TimeMode mode = TimeMode::Scaled);
    // An empty timeline; the bound form ends silently with its target like a tween.
    SequenceHandle Sequence();
    SequenceHandle Sequence(SceneObject& target);

    // --- Killing. complete: jump to the end values and fire the completion callbacks first. Return the
    // count.
    int Kill(const SceneObject& target, bool complete = false);
    // The tweens of target and of every object below it.
    int KillTree(const SceneObject& root, bool complete = false);
    int KillAll(bool complete = false);
    bool IsTweening(const SceneObject& target) const;

private:
    TweenHandle MakeTween(detail::TweenChannel channel, detail::TweenMotion motion, SceneObject* target,
                          float duration);
    detail::TweenSlot& SlotOf(const TweenHandle& h);
    TweenHandle MakeAxisMove(detail::TweenChannel channel, SceneObject& target, int axis, float to,
                             float duration);
    TweenHandle MakeRotate(detail::TweenChannel channel, SceneObject& target, const glm::quat& to,
                           float duration);
    TweenHandle MakePunch(detail::TweenChannel channel, SceneObject& target, const glm::vec3& punch,
                          float duration, int vibrato, float elasticity);
    TweenHandle MakeShake(detail::TweenChannel channel, SceneObject& target, float duration,
                          const glm::vec3& strength, int vibrato, float randomness, bool fadeOut);
    TweenHandle MakeProperty(SceneObject& target, std::function<glm::vec4()> get,
                             std::function<void(const glm::vec4&)> set, const glm::vec4& to,
                             std::uint8_t axes, float duration);

    Engine& engine_;
    // Shared so that handles can hold it weakly and outlive the service harmlessly.
    std::shared_ptr<detail::TweenRunner> runner_;
    Engine::HookId hook_;
};

}  // namespace platform
