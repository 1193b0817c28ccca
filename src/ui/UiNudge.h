// Small answers of a HUD element to a touch that cannot do anything yet: a horizontal shake of a rectangle
// (through its anchored position, so a layout does not undo it) and a scale pulse. Both end where they
// started; a new one on the same element first puts it back at rest.
#pragma once

namespace platform {
class SceneObject;
}

namespace Agrimo {

class UiNudge {
public:
    static constexpr float ShakeDuration = 0.45f;
    static constexpr float ShakeAmplitude = 16.f;  // reference pixels
    static constexpr float PulseDuration = 0.35f;
    static constexpr float PulseAmount = 0.18f;

    static void Shake(platform::SceneObject& rectObject, float amplitude = ShakeAmplitude);
    static void Pulse(platform::SceneObject& object, float amount = PulseAmount);
};

}  // namespace Agrimo
