// The stored state of one tween, sequence or delayed call inside the tween runner. Internal to the tween
// library: game code reaches tweens only through TweenHandle and SequenceHandle.
#pragma once

#include "platform/core/Handle.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenOptions.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <functional>
#include <vector>

namespace platform {

class SceneObject;

namespace detail {

// What a tween writes.
enum class TweenChannel : std::uint8_t {
    None,
    Position,
    LocalPosition,
    Rotation,
    LocalRotation,
    LocalScale,
    Property
};
// How the written value follows the progress.
enum class TweenMotion : std::uint8_t { Lerp, Jump, Path, Call, Sequence };
enum class SlotState : std::uint8_t { Free, Live, Dead };

inline constexpr std::uint32_t kNoSlot = 0xffffffffu;

struct SequenceEntry {
    double start = 0.0;
    std::uint32_t child = kNoSlot;  // kNoSlot: a callback entry
    std::uint32_t childGeneration = 0;
    std::function<void()> callback;
    bool fired = false;
};

struct TweenSlot {
    // Bumped whenever the slot stops being live, so that old handles to it go stale.
    std::uint32_t generation = 0;
    SlotState state = SlotState::Free;
    TweenChannel channel = TweenChannel::None;
    TweenMotion motion = TweenMotion::Lerp;
    bool started = false;
    bool hasTarget = false;
    // Components of the value that are written (bit 0 = x ... bit 3 = w); the others keep their current
    // value.
    std::uint8_t axes = 0xf;
    Ease ease = kDefaultEase;
    LoopType loopType = LoopType::Restart;
    TimeMode timeMode = TimeMode::Scaled;
    int loops = 1;  // -1: for ever
    float delay = 0.f;
    float duration = 0.f;
    double elapsed = 0.0;            // since creation (or since joining a sequence), delay included
    std::uint32_t parent = kNoSlot;  // the sequence that drives this tween

    Handle<SceneObject> target;
    // The target's address at creation, the key of the runner's index by target (never dereferenced), and
    // this slot's place in that index's list.
    const SceneObject* targetKey = nullptr;
    std::uint32_t targetPos = kNoSlot;
    std::uint64_t order = 0;  // creation count: the run order
    glm::vec4 from{0.f};
    glm::vec4 to{0.f};
    glm::quat fromRotation{1.f, 0.f, 0.f, 0.f};
    glm::quat toRotation{1.f, 0.f, 0.f, 0.f};
    float jumpPower = 0.f;
    int jumps = 1;
    // Offsets from the start value visited at equal steps of progress by punch and shake; the last is zero.
    std::vector<glm::vec3> path;
    std::function<glm::vec4()> get;
    std::function<void(const glm::vec4&)> set;

    std::function<void()> call;  // the action of a delayed call
    std::function<void()> onStart;
    std::function<void()> onUpdate;
    std::function<void()> onComplete;
    std::function<void()> onKill;

    std::vector<SequenceEntry> entries;
    double sequenceDuration = 0.0;
    double lastStart = 0.0;
};

}  // namespace detail
}  // namespace platform
