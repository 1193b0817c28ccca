// A particle effect as data for the renderer: whether it plays, how far into its cycle it is, and its
// emission settings. It plays for `duration` seconds of game time and then stops by itself, unless it loops.
// Registered with the RenderWorld while enabled on an active object.
#pragma once

#include "platform/core/Component.h"

#include <cstdint>
#include <limits>
#include <vector>

#include <glm/vec4.hpp>

namespace platform {

class ParticleEffect final : public Component {
public:
    struct Burst {
        float time = 0.f;  // seconds into the cycle
        int count = 0;
    };
    // What the renderer emits; plain values it reads as they are.
    struct Emission {
        float rateOverTime = 10.f;  // particles per second while playing
        std::vector<Burst> bursts;
        int maxParticles = 1000;
        float startLifetime = 1.f;  // seconds a particle lives
        float startSpeed = 5.f;
        float startSize = 1.f;
        glm::vec4 startColor{1.f};
        float gravity = 0.f;     // multiplier of the renderer's gravity
        float coneAngle = 25.f;  // degrees around the object's +z
        float coneRadius = 1.f;
    };

    float duration = 1.f;  // seconds of one cycle
    bool looping = false;
    // Plays whenever the component becomes enabled on an active object (pooled effects play when spawned).
    bool playOnEnable = true;
    Emission emission;

    // Starts a cycle from its beginning; an effect that is playing already goes on undisturbed.
    void Play();
    // Stops emitting; particles already out live on (IsAlive).
    void Stop();
    bool IsPlaying() const { return playing_; }
    // Playing, or stopped less than a particle lifetime ago.
    bool IsAlive() const;
    // Seconds into the current cycle.
    float PlaybackTime() const { return time_; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

private:
    friend class RenderWorld;
    bool playing_ = false;
    bool everPlayed_ = false;
    float time_ = 0.f;
    float sinceStop_ = 0.f;
    std::uint32_t renderSlot_ = std::numeric_limits<std::uint32_t>::max();
};

}  // namespace platform
