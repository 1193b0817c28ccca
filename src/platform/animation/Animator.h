// Plays an animator controller on its scene object: keeps the parameter values, runs the state machine
// (transitions on conditions and exit times, crossfades), calls the states' behaviours and writes the
// blended clip values into the transforms of its object tree. Steps every update on game time.
//
// Per update: the playing states advance; a finished crossfade ends; the first transition whose exit
// time and conditions hold is taken (from any state first; a state's own transitions only when no
// crossfade runs; a transition from any state may interrupt one); behaviours get their updates; the pose is
// applied. Update(0) evaluates transitions and the pose at once without advancing time (for tests and for
// showing a change in the same frame).
//
// Crossfades mix linearly: a value both states drive is the weighted mean of the two; a value only one
// drives moves from where it stands by that state's weight. A crossfade interrupted by another starts
// from the pose shown at that moment, so nothing jumps.
// Unknown parameter names, or a parameter used with the wrong type, are ignored (logged once per name at
// debug level).
#pragma once

#include "platform/animation/AnimationPose.h"
#include "platform/animation/AnimatorController.h"
#include "platform/animation/AnimatorStateInfo.h"
#include "platform/animation/StateBehaviour.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/events/Event.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

namespace platform {

class SceneObject;

class Animator : public Component {
public:
    Animator() = default;
    explicit Animator(std::shared_ptr<const AnimatorController> controller) {
        SetController(std::move(controller));
    }

    // Multiplies the speed of every state and crossfade.
    float speed = 1.f;
    // Plays on real time, unaffected by the time scale (for UI shown while the game is paused).
    bool useUnscaledTime = false;

    // Binds a controller: parameters take their defaults, the default state becomes current and is entered
    // at the next update. Playing states of a previous controller are exited first. Not from inside a
    // state behaviour or a state event.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const std::shared_ptr<const AnimatorController>& Controller() const { return controller_; }

    // A parameter's identifier from its name; compute it once and pass it instead of the name in hot code.
    static int IdOf(std::string_view parameterName);
    bool HasParameter(std::string_view name) const;

    // A set trigger stays set until a transition that tests it is taken, or it is reset.
    void SetTrigger(std::string_view name);
    void SetTrigger(int id);
    void ResetTrigger(std::string_view name);
    void ResetTrigger(int id);
    bool IsTriggerSet(std::string_view name) const;
    bool IsTriggerSet(int id) const;
    void SetBool(std::string_view name, bool value);
    void SetBool(int id, bool value);
    bool GetBool(std::string_view name) const;
    bool GetBool(int id) const;
    void SetFloat(std::string_view name, float value);
    void SetFloat(int id, float value);
    // Moves the float towards target, critically damped over about dampTime seconds, by one step of
    // deltaTime; call it every frame. A direct SetFloat stops the motion.
    void SetFloat(std::string_view name, float target, float dampTime, float deltaTime);
    void SetFloat(int id, float target, float dampTime, float deltaTime);
    float GetFloat(std::string_view name) const;
    float GetFloat(int id) const;
    void SetInteger(std::string_view name, int value);
    void SetInteger(int id, int value);
    int GetInteger(std::string_view name) const;
    int GetInteger(int id) const;

    // Advances by deltaTime seconds (times speed) and applies the pose; see the header comment.
    void Update(float deltaTime);
    // Jumps to a state at a normalised time, dropping any crossfade (the states playing are exited). Not
    // from inside a state behaviour or a state event.
    void Play(std::string_view state, float normalizedTime = 0.f);

    // During a crossfade the current state is the one being left; the next state is the one coming in.
    const std::string& CurrentStateName() const;
    bool IsInTransition() const { return next_.has_value(); }
    // 0 to 1 through the running crossfade; 0 when none runs.
    float TransitionProgress() const;
    AnimatorStateInfo GetCurrentStateInfo() const { return Info(current_); }
    AnimatorStateInfo GetNextStateInfo() const { return next_ ? Info(*next_) : AnimatorStateInfo{}; }
    // The deltaTime of the update in progress, for state behaviours that damp or count time.
    float UpdateDeltaTime() const { return deltaTime_; }

    // This animator's instance of a behaviour of type B (the first found, or the first on the named state).
    template <class B>
    B* GetBehaviour() const;
    template <class B>
    B* GetBehaviour(std::string_view state) const;

    // The state events StateEntered and StateExited are declared at the end of the class.

protected:
    void OnUpdate() override;

private:
    struct Param {
        int id;
        std::string name;
        AnimatorParameterType type;
        float value = 0.f;  // floats; bools and triggers as 0 or 1
        int intValue = 0;
        float velocity = 0.f;  // of a damped float
        bool tested = false;   // a transition's condition reads it
    };
    struct Condition {
        AnimatorConditionMode mode;
        std::size_t param;
        float threshold;
    };
    struct Transition {
        const AnimatorTransition* authored;
        int destination = -1;
        std::vector<Condition> conditions;
        bool valid = false;  // an authoring error (unknown state or parameter) disables it
    };
    struct BlendPair {
        const AnimationClip* a = nullptr;
        float wa = 0.f;
        const AnimationClip* b = nullptr;
        float wb = 0.f;
    };
    // What every update reads comes first, so that a step touches one cache line of its state.
    struct StateRuntime {
        const AnimatorState* authored = nullptr;
        int speedParam = -1;
        int blendParam = -1;
        // A state whose motion no parameter blends keeps it, with its length and looping, from binding on.
        bool fixedMotion = false;
        bool loops = false;
        // A blended state's motion and length for the blend value they were last made for.
        mutable bool blendedValid = false;
        float length = 1.f;
        mutable float blendedFor = 0.f;
        mutable float blendedLength = 1.f;
        std::vector<std::unique_ptr<StateBehaviour>> behaviours;
        // The last two clips sampled here and where their slots start in clipSlotTable_.
        mutable const AnimationClip* slotsClip[2] = {nullptr, nullptr};
        mutable std::size_t slotsFirst[2] = {0, 0};
        BlendPair motion{};
        mutable BlendPair blended{};
        std::vector<Transition> transitions;
    };
    struct Playback {
        int state = -1;
        float normalizedTime = 0.f;
        float previousTime = 0.f;  // before this update's advance, to detect exit times crossed
        bool enteredThisUpdate = false;
    };

    Transition Resolve(const AnimatorTransition& t) const;
    void MarkTestedParams();
    int FindParam(int id) const;
    int SearchParam(int id) const;
    Param* Lookup(int id, std::string_view name, AnimatorParameterType type);
    const Param* Lookup(int id, std::string_view name, AnimatorParameterType type) const;
    const Param* NotFound(int index, int id, std::string_view name) const;
    void ReportOnce(int id, std::string_view name, std::string_view problem) const;

    AnimatorStateInfo Info(const Playback& p) const;
    const AnimatorStateInfo& UpdateInfo(const Playback& p, std::size_t slot);
    void NameUpdateInfo(std::size_t slot, int state);
    // Lookup for a setter: counts a write of a tested parameter, so transitions are looked at again.
    Param* Write(int id, std::string_view name, AnimatorParameterType type);
    void Damp(Param& p, float target, float dampTime, float deltaTime);
    BlendPair Motion(const StateRuntime& s) const;
    const StateRuntime& Blended(const StateRuntime& s) const;
    void Reblend(const StateRuntime& s, float value) const;
    BlendPair BlendedMotion(const StateRuntime& s) const;
    static float LengthOf(const BlendPair& motion);
    static void FixMotion(StateRuntime& s);
    float Length(const StateRuntime& s) const;
    float EffectiveSpeed(const StateRuntime& s) const;
    bool Loops(const StateRuntime& s) const;

    void Advance(Playback& p, float step);
    bool ExitTimeReached(const Transition& t, const Playback& p) const;
    bool ConditionsHold(const Transition& t) const;
    const Transition* FindTransition();
    const Transition* Scan();
    void StartTransition(const Transition& t);
    void FinishTransition();
    void Enter(Playback& p);
    void Exit(Playback& p);
    void ExitPlaying();
    void UpdateBehaviours();
    void UpdateBehaviours(const Playback& p, std::size_t slot);
    void Sample(const Playback& p, float weight);
    void Evaluate();
    const int* SlotsOf(const StateRuntime& s, const AnimationClip& clip);
    std::size_t FindSlotsOf(const AnimationClip& clip);
    int SlotOf(const std::string& path, AnimatedProperty property);
    SceneObject* Target(std::size_t target);
    // A pose slot names one property of one target.
    static int SlotKey(std::size_t target, AnimatedProperty property) {
        return static_cast<int>(target * 3 + static_cast<std::size_t>(property));
    }
    static std::size_t TargetOf(int slot) { return static_cast<std::size_t>(slot) / 3; }

    // What every update reads is kept together at the front, so that a step touches few cache lines; what
    // only pictures, crossfades and authoring errors need comes after.
    std::shared_ptr<const AnimatorController> controller_;
    std::vector<StateRuntime> states_;
    std::vector<Param> params_;
    mutable std::size_t lastFound_ = 0;  // the slot of the identifier FindParam found last
    Playback current_;
    std::optional<Playback> next_;
    float deltaTime_ = 0.f;
    bool sourceFrozen_ = false;  // the crossfade starts from snapshot_ instead of the current state
    bool started_ = false;       // the current state has been entered
    // Inside Update, Play or SetController: behaviours and state events run, and must not rebuild the tables
    // they are called from.
    bool busy_ = false;
    // A full transition search that took none, and what it depended on: parameter writes so far, the
    // current and the next state; with the transitions whose conditions held (they waited on exit times).
    struct Refusal {
        std::uint64_t paramWrites;
        int current;
        int next;
        bool operator==(const Refusal&) const = default;
    };
    std::uint64_t paramWrites_ = 0;
    std::optional<Refusal> refused_;
    std::vector<const Transition*> conditionsHeld_;
    float transitionElapsed_ = 0.f;
    float transitionDuration_ = 0.f;
    // What the behaviours of the current (0) and next (1) state are told in an update, and for which state.
    int updateInfoState_[2] = {-1, -1};
    AnimatorStateInfo updateInfo_[2];

    std::vector<Transition> anyState_;
    AnimationPose pose_;
    AnimationPose applied_;   // what the last update wrote, each value at weight 1
    AnimationPose snapshot_;  // applied_ at the moment a crossfade was interrupted
    // The objects the clips drive, by path, found when first written.
    std::vector<std::pair<std::string, Handle<SceneObject>>> targets_;
    // Each sampled clip's pose slot (SlotKey) for each of its channels, from clipSlotTable_[first] on, all
    // in one table; cleared with the controller that owns the clips. targets_ is kept across controllers,
    // since its paths name parts of this animator's tree.
    struct ClipSlots {
        const AnimationClip* clip;
        std::size_t first;
    };
    std::vector<ClipSlots> clipSlots_;
    std::vector<int> clipSlotTable_;
    mutable std::unordered_set<int> reported_;

public:
    // Raised with the state's name after its behaviours' enter and exit calls.
    Event<const std::string&> StateEntered;
    Event<const std::string&> StateExited;
};

template <class B>
B* Animator::GetBehaviour() const {
    for (const auto& s : states_) {
        for (const auto& b : s.behaviours) {
            if (auto* t = dynamic_cast<B*>(b.get())) return t;
        }
    }
    return nullptr;
}

template <class B>
B* Animator::GetBehaviour(std::string_view state) const {
    for (const auto& s : states_) {
        if (s.authored->name != state) continue;
        for (const auto& b : s.behaviours) {
            if (auto* t = dynamic_cast<B*>(b.get())) return t;
        }
    }
    return nullptr;
}

}  // namespace platform
