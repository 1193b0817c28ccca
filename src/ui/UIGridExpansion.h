// The sign over a locked grid expansion: shows the level that opens it, switches to an "openable" look that
// punches in a loop once that level is reached, and shakes when the player touches it too early.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/tween/TweenHandle.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace platform {
class SceneObject;
class TextLabel3D;
}  // namespace platform

namespace Agrimo {

class UIGridExpansion : public platform::Component {
public:
    static constexpr float ShakeDuration = 0.5f;
    static constexpr int ShakeVibrato = 10;
    static constexpr float ShakeRandomness = 90.f;
    static constexpr float PunchDuration = 1.f;
    static constexpr float PunchStrength = 0.5f;

    // --- Authored
    platform::Handle<platform::TextLabel3D> levelText;
    platform::Handle<platform::SceneObject> lockImages;
    platform::Handle<platform::SceneObject> unlockImages;
    glm::vec3 shakeStrength{0.f, 0.f, 20.f};  // degrees per axis

    // Shows the level and remembers the sign's rotation as the rest pose of shakes.
    void Initialize(int level);
    // The locked or the openable look; the openable one punches until StopTweens.
    void UpdateImage(bool unlocked);
    // A refusal: restarts from the rest pose when a shake is still running (which keeps running).
    void Shake();
    void StopTweens();

    bool IsPunching() const { return _animationTween.IsActive(); }
    bool IsShaking() const { return _shakeTween.IsActive(); }
    const glm::quat& BaseRotation() const { return _baseRotation; }

private:
    glm::quat _baseRotation{1.f, 0.f, 0.f, 0.f};
    platform::TweenHandle _shakeTween;
    platform::TweenHandle _animationTween;
    bool shakeStarted_ = false;
};

}  // namespace Agrimo
