/*
 * Turns requests such as moves, punches, fades and delayed calls into slots of one TweenRunner,
 * and steps that runner from a frame hook. A request creates a slot, fills in its end value, path
 * or functions, and returns a handle made of the slot's index and generation. Nothing is written
 * to the target at that point: the runner reads the start value when the tween starts and writes
 * from its next step on. The kill and query methods pass straight to the runner, which finds
 * tweens by the object they are bound to.
 */
#include "platform/tween/Tweens.h"

#include "platform/math/Rotation.h"
#include "platform/random/Random.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

using detail::TweenChannel;
using detail::TweenMotion;

// Vibrato counts swings per second: 10 over 0.5 seconds gives 5, and over 0.25 seconds 2.5 rounds
// to 3. At least one swing remains for a zero or negative duration or vibrato, so the path
// builders do not divide by zero.
int StepCount(float duration, int vibrato) {
    return std::max(1, static_cast<int>(std::lround(static_cast<float>(vibrato) * duration)));
}

// Alternating swings of falling amplitude; the back swings scaled by the elasticity; then the start again.
void BuildPunchPath(std::vector<glm::vec3>& path, const glm::vec3& punch, float duration, int vibrato,
                    float elasticity) {
    const int swings = StepCount(duration, vibrato);
    const float back = std::clamp(elasticity, 0.f, 1.f);
    path.clear();
    for (int i = 0; i < swings; ++i) {
        // With 5 swings and elasticity 1 the factors are 1, -0.8, 0.6, -0.4 and 0.2. With
        // elasticity 0 the back swings stop at the start value and do not pass it.
        const float amplitude = static_cast<float>(swings - i) / static_cast<float>(swings);
        path.push_back(punch * amplitude * (i % 2 == 0 ? 1.f : -back));
    }
    // The closing zero brings the value back to its start. It takes a segment of its own, so 5
    // swings share the progress in 6 equal parts.
    path.emplace_back(0.f);
}

// Picks a height on the unit sphere and an angle around it. Slices of equal height have equal area
// on a sphere, so even draws of both give an even spread of directions.
glm::vec3 RandomDirection(Random& random) {
    const float z = random.Range(-1.f, 1.f);
    const float a = random.Range(0.f, 6.2831853f);
    // Radius of the circle at that height: z = 0.6 gives 0.8. The max keeps a rounding error near
    // the poles from reaching the square root as a negative number.
    const float r = std::sqrt(std::max(0.f, 1.f - z * z));
    return {r * std::cos(a), r * std::sin(a), z};
}

// The opposite of dir, turned by up to maxDegrees about a random axis at right angles to it.
glm::vec3 TurnAway(const glm::vec3& dir, float maxDegrees, Random& random) {
    const glm::vec3 opposite = -dir;
    // At 0 degrees the shake goes straight back and forth; at 90 each new direction lies up to a
    // right angle off the opposite one.
    const float angle = random.Range(0.f, std::clamp(maxDegrees, 0.f, 180.f));
    // The cross product is at right angles to the direction, so the turn moves it by the full
    // angle. About a slanted axis it would move less.
    glm::vec3 axis = glm::cross(opposite, RandomDirection(random));
    // A random direction almost parallel to this one leaves no usable cross product. The fallback
    // crosses with kRight, or with kUp when the direction itself lies close to the x axis.
    if (glm::dot(axis, axis) < 1e-8f) axis = glm::cross(opposite, std::abs(opposite.x) < 0.9f ? kRight : kUp);
    // Each direction is made from the one before, so normalizing here keeps rounding errors from
    // building up along the path.
    return glm::normalize(AngleAxis(angle, axis) * opposite);
}

void BuildShakePath(std::vector<glm::vec3>& path, const glm::vec3& strength, float duration, int vibrato,
                    float randomness, bool fadeOut, Random& random) {
    // With 4 shakes and fadeOut the amplitudes are 1, 0.75, 0.5 and 0.25, then the closing zero.
    // Without fadeOut they stay at 1 and the last segment alone leads back to the start.
    const int shakes = StepCount(duration, vibrato);
    path.clear();
    glm::vec3 dir = RandomDirection(random);
    for (int i = 0; i < shakes; ++i) {
        const float amplitude = fadeOut ? static_cast<float>(shakes - i) / static_cast<float>(shakes) : 1.f;
        // Strength scales each component, so a strength of (1, 0, 0) shakes along x only. It is
        // applied to a copy: dir stays a unit vector for the next turn.
        path.push_back(strength * dir * amplitude);
        dir = TurnAway(dir, randomness, random);
    }
    path.emplace_back(0.f);
}

}  // namespace

// Both frame times are handed over, and the runner picks one for each tween by its timeMode.
Tweens::Tweens(Engine& engine) : engine_(engine), runner_(std::make_shared<detail::TweenRunner>()) {
    hook_ = engine_.AddFrameHook(FramePhase::Tweens, [this] {
        const Time& time = engine_.GetTime();
        runner_->Step(time.DeltaTime(), time.UnscaledDeltaTime());
    });
}

Tweens::~Tweens() {
    // The hook captured this, so it must be gone before the object is. Handles hold the runner
    // weakly and simply turn inactive once it is destroyed.
    engine_.RemoveFrameHook(hook_);
}

// --- Setup

void Tweens::SetCapacity(std::size_t tweens, std::size_t sequences) {
    // Tweens and sequences share one pool of slots, so only the sum matters. The pool does not
    // shrink: a smaller request changes nothing.
    runner_->Reserve(tweens + sequences);
}
std::size_t Tweens::Capacity() const {
    return runner_->Capacity();
}
// Counts sequences, their children and delayed calls as well as tweens, including those still
// waiting for their delay.
std::size_t Tweens::ActiveCount() const {
    return runner_->LiveCount();
}

// Common start of the tween factories. A negative duration becomes 0, which makes the tween jump
// to its end value on its first step after the delay.
TweenHandle Tweens::MakeTween(TweenChannel channel, TweenMotion motion, SceneObject* target, float duration) {
    const std::uint32_t i = runner_->Create(channel, motion, target);
    detail::TweenSlot& s = runner_->At(i);
    s.duration = std::max(0.f, duration);
    return TweenHandle(runner_, i, s.generation);
}

// Does not compare generations, so it is meant for a handle that was just created, before any
// callback could end the tween. The reference survives later creations because slots do not move.
detail::TweenSlot& Tweens::SlotOf(const TweenHandle& h) {
    return runner_->At(h.index_);
}

// --- Transforms

TweenHandle Tweens::Move(SceneObject& target, const glm::vec3& to, float duration) {
    // Only the end is fixed here. If the object moves during the tween's delay, the tween starts
    // from where it is then.
    TweenHandle h = MakeTween(TweenChannel::Position, TweenMotion::Lerp, &target, duration);
    SlotOf(h).to = glm::vec4(to, 0.f);
    return h;
}

TweenHandle Tweens::LocalMove(SceneObject& target, const glm::vec3& to, float duration) {
    TweenHandle h = MakeTween(TweenChannel::LocalPosition, TweenMotion::Lerp, &target, duration);
    SlotOf(h).to = glm::vec4(to, 0.f);
    return h;
}

// Writes a single component, so MoveX and MoveY can run on one object at the same time without
// overwriting each other.
TweenHandle Tweens::MakeAxisMove(TweenChannel channel, SceneObject& target, int axis, float to,
                                 float duration) {
    TweenHandle h = MakeTween(channel, TweenMotion::Lerp, &target, duration);
    detail::TweenSlot& s = SlotOf(h);
    s.to[axis] = to;
    // Axis 0, 1 or 2 becomes mask 0x1, 0x2 or 0x4. The other components of the end value stay 0
    // and are not written.
    s.axes = static_cast<std::uint8_t>(1u << axis);
    return h;
}

TweenHandle Tweens::MoveX(SceneObject& t, float to, float d) {
    return MakeAxisMove(TweenChannel::Position, t, 0, to, d);
}
TweenHandle Tweens::MoveY(SceneObject& t, float to, float d) {
    return MakeAxisMove(TweenChannel::Position, t, 1, to, d);
}
TweenHandle Tweens::MoveZ(SceneObject& t, float to, float d) {
    return MakeAxisMove(TweenChannel::Position, t, 2, to, d);
}
TweenHandle Tweens::LocalMoveX(SceneObject& t, float to, float d) {
    return MakeAxisMove(TweenChannel::LocalPosition, t, 0, to, d);
}
TweenHandle Tweens::LocalMoveY(SceneObject& t, float to, float d) {
    return MakeAxisMove(TweenChannel::LocalPosition, t, 1, to, d);
}
TweenHandle Tweens::LocalMoveZ(SceneObject& t, float to, float d) {
    return MakeAxisMove(TweenChannel::LocalPosition, t, 2, to, d);
}

TweenHandle Tweens::MakeRotate(TweenChannel channel, SceneObject& target, const glm::quat& to,
                               float duration) {
    TweenHandle h = MakeTween(channel, TweenMotion::Lerp, &target, duration);
    // The dot product and slerp in the runner expect unit quaternions.
    SlotOf(h).toRotation = glm::normalize(to);
    return h;
}

TweenHandle Tweens::Rotate(SceneObject& target, const glm::quat& to, float duration) {
    return MakeRotate(TweenChannel::Rotation, target, to, duration);
}
// The angles become a single orientation, and the tween takes the shortest way to it: 270 degrees
// about one axis from identity turns 90 degrees backwards, and 360 shows no turn at all.
TweenHandle Tweens::Rotate(SceneObject& target, const glm::vec3& eulerDegrees, float duration) {
    return MakeRotate(TweenChannel::Rotation, target, EulerToQuat(eulerDegrees), duration);
}
TweenHandle Tweens::LocalRotate(SceneObject& target, const glm::quat& to, float duration) {
    return MakeRotate(TweenChannel::LocalRotation, target, to, duration);
}
TweenHandle Tweens::LocalRotate(SceneObject& target, const glm::vec3& eulerDegrees, float duration) {
    return MakeRotate(TweenChannel::LocalRotation, target, EulerToQuat(eulerDegrees), duration);
}

TweenHandle Tweens::Scale(SceneObject& target, const glm::vec3& to, float duration) {
    TweenHandle h = MakeTween(TweenChannel::LocalScale, TweenMotion::Lerp, &target, duration);
    SlotOf(h).to = glm::vec4(to, 0.f);
    return h;
}
TweenHandle Tweens::Scale(SceneObject& target, float uniform, float duration) {
    return Scale(target, glm::vec3(uniform), duration);
}

// Power is the height of each hop above the straight line to the end. From y = 0 to y = 2 with
// power 3 and one jump, the height at half progress is 1 + 3 = 4. Fewer than one jump counts as
// one.
TweenHandle Tweens::Jump(SceneObject& target, const glm::vec3& to, float power, int jumps, float duration) {
    TweenHandle h = MakeTween(TweenChannel::Position, TweenMotion::Jump, &target, duration);
    detail::TweenSlot& s = SlotOf(h);
    s.to = glm::vec4(to, 0.f);
    s.jumpPower = power;
    s.jumps = std::max(1, jumps);
    return h;
}

// --- Effects

TweenHandle Tweens::MakePunch(TweenChannel channel, SceneObject& target, const glm::vec3& punch,
                              float duration, int vibrato, float elasticity) {
    // The path holds offsets from the start value, which is read when the punch starts. A second
    // punch begun while the first still runs takes the displaced value as its start and returns to
    // that one, so callers that repeat a punch may want to complete the first.
    TweenHandle h = MakeTween(channel, TweenMotion::Path, &target, duration);
    BuildPunchPath(SlotOf(h).path, punch, duration, vibrato, elasticity);
    return h;
}

TweenHandle Tweens::PunchPosition(SceneObject& target, const glm::vec3& punch, float duration, int vibrato,
                                  float elasticity) {
    return MakePunch(TweenChannel::LocalPosition, target, punch, duration, vibrato, elasticity);
}
// The punch is in Euler degrees about the axes of the object's rotation at the start.
TweenHandle Tweens::PunchRotation(SceneObject& target, const glm::vec3& punchDegrees, float duration,
                                  int vibrato, float elasticity) {
    return MakePunch(TweenChannel::LocalRotation, target, punchDegrees, duration, vibrato, elasticity);
}
TweenHandle Tweens::PunchScale(SceneObject& target, const glm::vec3& punch, float duration, int vibrato,
                               float elasticity) {
    return MakePunch(TweenChannel::LocalScale, target, punch, duration, vibrato, elasticity);
}

TweenHandle Tweens::MakeShake(TweenChannel channel, SceneObject& target, float duration,
                              const glm::vec3& strength, int vibrato, float randomness, bool fadeOut) {
    TweenHandle h = MakeTween(channel, TweenMotion::Path, &target, duration);
    // The whole path is drawn now, not while the shake runs: the engine's random sequence advances
    // at creation, by three draws for each shake after two for the first direction. Further loops
    // repeat the same path.
    BuildShakePath(SlotOf(h).path, strength, duration, vibrato, randomness, fadeOut, engine_.GetRandom());
    return h;
}

TweenHandle Tweens::ShakePosition(SceneObject& target, float duration, const glm::vec3& strength, int vibrato,
                                  float randomness, bool fadeOut) {
    return MakeShake(TweenChannel::LocalPosition, target, duration, strength, vibrato, randomness, fadeOut);
}
TweenHandle Tweens::ShakeRotation(SceneObject& target, float duration, const glm::vec3& strengthDegrees,
                                  int vibrato, float randomness, bool fadeOut) {
    return MakeShake(TweenChannel::LocalRotation, target, duration, strengthDegrees, vibrato, randomness,
                     fadeOut);
}
TweenHandle Tweens::ShakeRotation(SceneObject& target, float duration, float strengthDegrees, int vibrato,
                                  float randomness, bool fadeOut) {
    // The same strength on all three axes.
    return ShakeRotation(target, duration, glm::vec3(strengthDegrees), vibrato, randomness, fadeOut);
}
TweenHandle Tweens::ShakeScale(SceneObject& target, float duration, const glm::vec3& strength, int vibrato,
                               float randomness, bool fadeOut) {
    return MakeShake(TweenChannel::LocalScale, target, duration, strength, vibrato, randomness, fadeOut);
}

// --- Other values

TweenHandle Tweens::MakeProperty(SceneObject& target, std::function<glm::vec4()> get,
                                 std::function<void(const glm::vec4&)> set, const glm::vec4& to,
                                 std::uint8_t axes, float duration) {
    // Values of one, two or four components all travel as a vec4, so the runner needs one kind of
    // getter and setter. The mask names the components that carry the value.
    TweenHandle h = MakeTween(TweenChannel::Property, TweenMotion::Lerp, &target, duration);
    detail::TweenSlot& s = SlotOf(h);
    s.get = std::move(get);
    s.set = std::move(set);
    s.to = to;
    s.axes = axes;
    return h;
}

namespace {
std::function<glm::vec4()> Widen(std::function<glm::vec2()> get) {
    // An empty function must stay empty. Wrapped in a lambda it would pass the runner's check for
    // a getter and throw when called.
    if (!get) return nullptr;
    return [get = std::move(get)] { return glm::vec4(get(), 0.f, 0.f); };
}
std::function<void(const glm::vec4&)> Narrow(std::function<void(const glm::vec2&)> set) {
    // Kept empty for the same reason; the runner then skips the write.
    if (!set) return nullptr;
    return [set = std::move(set)](const glm::vec4& v) { set(glm::vec2(v)); };
}
}  // namespace

TweenHandle Tweens::AnchorMove(SceneObject& target, Property<glm::vec2> anchored, const glm::vec2& to,
                               float duration) {
    // Mask 0x3 covers x and y, the two components that exist.
    return MakeProperty(target, Widen(std::move(anchored.get)), Narrow(std::move(anchored.set)),
                        glm::vec4(to, 0.f, 0.f), 0x3, duration);
}
TweenHandle Tweens::AnchorMoveX(SceneObject& target, Property<glm::vec2> anchored, float to, float duration) {
    // Mask 0x1 writes x and keeps the y that the getter returns at each write, so a separate tween
    // can drive y.
    return MakeProperty(target, Widen(std::move(anchored.get)), Narrow(std::move(anchored.set)),
                        glm::vec4(to, 0.f, 0.f, 0.f), 0x1, duration);
}
TweenHandle Tweens::AnchorMoveY(SceneObject& target, Property<glm::vec2> anchored, float to, float duration) {
    return MakeProperty(target, Widen(std::move(anchored.get)), Narrow(std::move(anchored.set)),
                        glm::vec4(0.f, to, 0.f, 0.f), 0x2, duration);
}

TweenHandle Tweens::Color(SceneObject& target, Property<glm::vec4> color, const glm::vec4& to,
                          float duration) {
    // Writes all four components, alpha included. To fade separately while this runs, the fade has
    // to be created later, so that its alpha is written last.
    return MakeProperty(target, std::move(color.get), std::move(color.set), to, 0xf, duration);
}
// Mask 0x8 is the w component alone. Red, green and blue are read back at each write, and the
// zeros in the end value do not reach the colour.
TweenHandle Tweens::Fade(SceneObject& target, Property<glm::vec4> color, float alpha, float duration) {
    return MakeProperty(target, std::move(color.get), std::move(color.set), glm::vec4(0.f, 0.f, 0.f, alpha),
                        0x8, duration);
}

TweenHandle Tweens::Float(SceneObject& target, Property<float> value, float to, float duration) {
    std::function<glm::vec4()> get;
    if (value.get) get = [g = std::move(value.get)] { return glm::vec4(g(), 0.f, 0.f, 0.f); };
    std::function<void(const glm::vec4&)> set;
    if (value.set) set = [s = std::move(value.set)](const glm::vec4& v) { s(v.x); };
    // The full mask is used although only x counts: the setter drops the rest, and the runner need
    // not call the getter on each write.
    return MakeProperty(target, std::move(get), std::move(set), glm::vec4(to, 0.f, 0.f, 0.f), 0xf, duration);
}
TweenHandle Tweens::Float(SceneObject& target, float from, float to, float duration,
                          std::function<void(float)> set) {
    std::function<void(const glm::vec4&)> write;
    if (set) write = [s = std::move(set)](const glm::vec4& v) { s(v.x); };
    TweenHandle h =
        MakeProperty(target, nullptr, std::move(write), glm::vec4(to, 0.f, 0.f, 0.f), 0xf, duration);
    // There is no getter to overwrite this when the tween starts, so the given start value holds,
    // also after a delay.
    SlotOf(h).from = glm::vec4(from, 0.f, 0.f, 0.f);
    return h;
}

// --- Timing

TweenHandle Tweens::DelayedCall(float seconds, std::function<void()> call, TimeMode mode) {
    // The wait is stored as the duration, and the runner calls the function when that has passed.
    // Zero seconds therefore means the next step, not at once. Killing the handle with completion
    // makes the call immediately; without completion it is dropped.
    TweenHandle h = MakeTween(TweenChannel::None, TweenMotion::Call, nullptr, seconds);
    detail::TweenSlot& s = SlotOf(h);
    s.call = std::move(call);
    s.timeMode = mode;
    return h;
}
// Bound to the owner: once it is destroyed the call is dropped, and Kill or KillTree on the owner
// reaches it too.
TweenHandle Tweens::DelayedCall(SceneObject& owner, float seconds, std::function<void()> call,
                                TimeMode mode) {
    TweenHandle h = MakeTween(TweenChannel::None, TweenMotion::Call, &owner, seconds);
    detail::TweenSlot& s = SlotOf(h);
    s.call = std::move(call);
    s.timeMode = mode;
    return h;
}

// The slot's own duration stays 0, because a sequence's length comes from its entries. Add them
// before the next step, as an empty sequence without a delay finishes there.
SequenceHandle Tweens::Sequence() {
    const std::uint32_t i = runner_->Create(TweenChannel::None, TweenMotion::Sequence, nullptr);
    return SequenceHandle(runner_, i, runner_->At(i).generation);
}
// When the target is destroyed the whole sequence ends without callbacks, including children that
// move other objects.
SequenceHandle Tweens::Sequence(SceneObject& target) {
    const std::uint32_t i = runner_->Create(TweenChannel::None, TweenMotion::Sequence, &target);
    return SequenceHandle(runner_, i, runner_->At(i).generation);
}

// --- Killing

int Tweens::Kill(const SceneObject& target, bool complete) {
    // Reaches what is bound to this object itself, not to its children. Tweens already ended by an
    // earlier kill in the same call are not counted.
    return runner_->KillTargets({&target}, complete);
}

// Kills whatever is bound to root or to an object below it.
int Tweens::KillTree(const SceneObject& root, bool complete) {
    // The subtree's objects are looked up in the index while there are fewer of them than live tweens;
    // a larger tree is cheaper to test from the tweens' side.
    const std::size_t limit = runner_->LiveCount();
    if (limit == 0) return 0;
    std::vector<const SceneObject*> objects{&root};
    // Collects the tree level by level and gives up as soon as it holds more objects than there
    // are live tweens. With 3 tweens and a tree of 200 objects it stops early and tests the 3
    // tweens instead. The index loop is needed because push_back can move the list.
    for (std::size_t k = 0; k < objects.size() && objects.size() <= limit; ++k) {
        const SceneObject& o = *objects[k];
        for (std::size_t c = 0; c < o.ChildCount(); ++c) objects.push_back(&o.Child(c));
    }
    if (objects.size() <= limit) return runner_->KillTargets(objects, complete);
    return runner_->KillWhere(
        [&](const detail::TweenSlot& s) {
            // Null for unbound tweens and for targets that no longer exist; neither belongs to the
            // tree.
            const SceneObject* o = s.target.Get();
            return o && (o == &root || o->IsDescendantOf(root));
        },
        complete);
}

// The result counts a sequence as one, whatever it contains. Tweens that the kill callbacks start
// are left running.
int Tweens::KillAll(bool complete) {
    // Tweens inside sequences end with their sequence.
    return runner_->KillWhere([](const detail::TweenSlot& s) { return s.parent == detail::kNoSlot; },
                              complete);
}

bool Tweens::IsTweening(const SceneObject& target) const { return runner_->HasLiveTween(target); }

}  // namespace platform
