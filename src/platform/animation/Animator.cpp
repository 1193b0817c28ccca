// Sections: identifiers; binding a controller (parameter and transition tables); parameters; state queries;
// stepping (advance, exit times, conditions, transitions, enter and exit); pose (sampling and writing
// transforms).
#include "platform/animation/Animator.h"

#include "platform/animation/SmoothDamp.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/log/Log.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace platform {

namespace {

// A pose weight this close to 1 counts as full: the value replaces what the transform had.
constexpr float kFullWeight = 0.9999f;

// Resolve asks this while binding, so ConditionsHold can read the field a mode needs without
// checking types. Modes not named here compare intValue and need an Int parameter.
bool ModeFits(AnimatorConditionMode mode, AnimatorParameterType type) {
    switch (mode) {
        case AnimatorConditionMode::TriggerSet:
            return type == AnimatorParameterType::Trigger;
        case AnimatorConditionMode::BoolEquals:
            return type == AnimatorParameterType::Bool;
        case AnimatorConditionMode::FloatGreater:
        case AnimatorConditionMode::FloatLess:
            return type == AnimatorParameterType::Float;
        default:
            return type == AnimatorParameterType::Int;
    }
}

}  // namespace

// --- Identifiers

int Animator::IdOf(std::string_view parameterName) {
    // FNV-1a: stable across runs and platforms, so identifiers can be computed once and kept.
    std::uint32_t h = 2166136261u;
    for (char c : parameterName) {
        // The cast makes bytes above 127 hash alike whether the platform's char is signed or
        // unsigned.
        h ^= static_cast<std::uint8_t>(c);
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

// --- Binding

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    // Behaviours and listeners run while the state tables are in use; replacing the tables from
    // there would leave the running update with dangling references.
    if (busy_) {
        Log::Warning("animator: SetController from inside its own update or state calls is ignored");
        return;
    }
    busy_ = true;
    // The old states get their exit calls while their runtimes, and the controller they point
    // into, still exist. busy_ keeps those calls from starting another change.
    ExitPlaying();
    busy_ = false;
    controller_ = std::move(controller);
    params_.clear();
    states_.clear();
    // No state has index -1, so UpdateInfo copies the name again even when the new state has the
    // index of an old one.
    updateInfoState_[0] = updateInfoState_[1] = -1;
    // conditionsHeld_ points into the transition tables and refused_ lets FindTransition use it,
    // so neither may outlive the tables emptied here.
    refused_.reset();
    conditionsHeld_.clear();
    anyState_.clear();
    current_ = Playback{};
    next_.reset();
    sourceFrozen_ = false;
    started_ = false;
    snapshot_.Clear();
    // These tables are keyed by clip address, which a new clip could reuse once the old controller
    // is released. targets_ stays, because paths start from this animator's object whichever
    // controller plays.
    clipSlots_.clear();
    clipSlotTable_.clear();
    reported_.clear();
    if (!controller_) return;

    const std::string& cname = controller_->Name();
    for (const AnimatorParameter& p : controller_->Parameters()) {
        int id = IdOf(p.name);
        // Different names can hash alike. The first parameter keeps the identifier, since
        // FindParam can give only one slot for it.
        if (FindParam(id) >= 0) {
            Log::Warning(
                "animator controller '{}': parameter '{}' has the identifier of another; it is ignored",
                cname, p.name);
            continue;
        }
        Param param{id, p.name, p.type};
        param.value = p.defaultValue;
        // Defaults are floats for each type, so an Int starts at the truncated value: 2.9 gives 2.
        // A Trigger or Bool with a nonzero default starts set.
        param.intValue = static_cast<int>(p.defaultValue);
        params_.push_back(std::move(param));
    }
    // Transitions resolve after all states exist, since they name states added later.
    for (const AnimatorState& s : controller_->States()) {
        StateRuntime rt;
        // Points into the controller, which controller_ keeps alive; its list of states must not
        // change while it is bound.
        rt.authored = &s;
        for (const auto& make : s.BehaviourFactories()) {
            if (auto b = make()) rt.behaviours.push_back(std::move(b));
        }
        if (!s.speedParameter.empty()) rt.speedParam = FindParam(IdOf(s.speedParameter));
        if (!s.blendParameter.empty()) rt.blendParam = FindParam(IdOf(s.blendParameter));
        // An index of -1 switches the feature off: the authored speed then applies alone, and a
        // blend state plays its first clip.
        for (int* p : {&rt.speedParam, &rt.blendParam}) {
            if (*p >= 0 && params_[static_cast<std::size_t>(*p)].type != AnimatorParameterType::Float)
                *p = -1;
        }
        if ((!s.speedParameter.empty() && rt.speedParam < 0) ||
            (!s.blendParameter.empty() && rt.blendParam < 0)) {
            Log::Warning("animator controller '{}': state '{}' names a missing float parameter", cname,
                         s.name);
        }
        // Needs the final blendParam, which decides whether the motion can vary.
        FixMotion(rt);
        states_.push_back(std::move(rt));
    }
    // The transition search keeps pointers to these entries, so states_ and the transition vectors
    // must not grow again before the next binding.
    for (std::size_t i = 0; i < states_.size(); ++i) {
        for (const AnimatorTransition& t : states_[i].authored->Transitions()) {
            states_[i].transitions.push_back(Resolve(t));
        }
    }
    for (const AnimatorTransition& t : controller_->AnyStateTransitions()) anyState_.push_back(Resolve(t));
    MarkTestedParams();

    // This only chooses the state; the first Update enters it. Without any states the index stays
    // negative and Update returns at once.
    current_.state = controller_->FindState(controller_->DefaultState());
    if (current_.state < 0 && !states_.empty()) {
        Log::Warning("animator controller '{}': default state '{}' does not exist; the first state is used",
                     cname, controller_->DefaultState());
        current_.state = 0;
    }
}

// Replaces the names in an authored transition with indices, so testing it in each update needs no
// string lookups. An entry that cannot work stays in the table with valid false, and Scan skips
// it.
Animator::Transition Animator::Resolve(const AnimatorTransition& t) const {
    Transition r{&t, -1, {}, false};
    r.destination = controller_->FindState(t.destination);
    r.valid = r.destination >= 0;
    if (!r.valid) {
        Log::Warning("animator controller '{}': transition to unknown state '{}' is never taken",
                     controller_->Name(), t.destination);
    }
    for (const AnimatorCondition& c : t.conditions) {
        int p = FindParam(IdOf(c.parameter));
        if (p < 0 || !ModeFits(c.mode, params_[static_cast<std::size_t>(p)].type)) {
            Log::Warning(
                "animator controller '{}': transition to '{}' tests '{}', which is missing or of another "
                "type; it is never taken",
                controller_->Name(), t.destination, c.parameter);
            // Dropping just the bad condition would make the transition easier to take, so the
            // whole transition is refused. The loop goes on so that other bad conditions are
            // reported too.
            r.valid = false;
            continue;
        }
        r.conditions.push_back(Condition{c.mode, static_cast<std::size_t>(p), c.threshold});
    }
    return r;
}

// Tells Write which parameters can affect a transition. Writing one that no condition tests leaves
// paramWrites_ alone, so the last search result stays usable.
void Animator::MarkTestedParams() {
    auto mark = [this](const std::vector<Transition>& transitions) {
        for (const Transition& t : transitions) {
            for (const Condition& c : t.conditions) params_[c.param].tested = true;
        }
    };
    mark(anyState_);
    for (const StateRuntime& s : states_) mark(s.transitions);
}

// --- Parameters

inline int Animator::FindParam(int id) const {
    // Identifiers are unique in the table, so the slot found last time answers a repeated question.
    if (lastFound_ < params_.size() && params_[lastFound_].id == id) return static_cast<int>(lastFound_);
    return SearchParam(id);
}

// A hit is remembered in lastFound_ for FindParam; a miss leaves it as it was. An index left over
// from an earlier controller costs only a new scan, because FindParam checks both the bound and
// the identifier.
int Animator::SearchParam(int id) const {
    for (std::size_t i = 0; i < params_.size(); ++i) {
        if (params_[i].id == id) {
            lastFound_ = i;
            return static_cast<int>(i);
        }
    }
    return -1;
}

void Animator::ReportOnce(int id, std::string_view name, std::string_view problem) const {
    // insert reports false for an identifier already present, so a bad parameter used in each
    // frame is logged once per binding, with the first problem it met.
    if (!reported_.insert(id).second) return;
    if (name.empty()) {
        Log::Debug("animator on '{}': parameter #{} {}; ignored", GetSceneObject().Name(), id, problem);
    } else {
        Log::Debug("animator on '{}': parameter '{}' {}; ignored", GetSceneObject().Name(), name, problem);
    }
}

// Null means missing or of another type. Setters then do nothing, and getters return zero or
// false.
inline const Animator::Param* Animator::Lookup(int id, std::string_view name, AnimatorParameterType type) const {
    const int i = FindParam(id);
    if (i >= 0 && params_[static_cast<std::size_t>(i)].type == type) return &params_[static_cast<std::size_t>(i)];
    return NotFound(i, id, name);
}

const Animator::Param* Animator::NotFound(int index, int id, std::string_view name) const {
    ReportOnce(id, name, index < 0 ? "does not exist" : "is used with the wrong type");
    return nullptr;
}

inline Animator::Param* Animator::Lookup(int id, std::string_view name, AnimatorParameterType type) {
    // as_const selects the const overload; without it this function would call itself endlessly.
    return const_cast<Param*>(std::as_const(*this).Lookup(id, name, type));
}

inline Animator::Param* Animator::Write(int id, std::string_view name, AnimatorParameterType type) {
    Param* p = Lookup(id, name, type);
    // The count rises before the caller stores its value, and also when that value is unchanged.
    // FindTransition only compares it with the count it remembered.
    if (p && p->tested) ++paramWrites_;
    return p;
}

bool Animator::HasParameter(std::string_view name) const {
    return FindParam(IdOf(name)) >= 0;
}

// A trigger stays at 1 until StartTransition takes a transition that tests it or ResetTrigger
// clears it.
void Animator::SetTrigger(std::string_view name) {
    if (Param* p = Write(IdOf(name), name, AnimatorParameterType::Trigger)) p->value = 1.f;
}
void Animator::SetTrigger(int id) {
    if (Param* p = Write(id, {}, AnimatorParameterType::Trigger)) p->value = 1.f;
}
void Animator::ResetTrigger(std::string_view name) {
    if (Param* p = Write(IdOf(name), name, AnimatorParameterType::Trigger)) p->value = 0.f;
}
void Animator::ResetTrigger(int id) {
    if (Param* p = Write(id, {}, AnimatorParameterType::Trigger)) p->value = 0.f;
}
bool Animator::IsTriggerSet(std::string_view name) const {
    const Param* p = Lookup(IdOf(name), name, AnimatorParameterType::Trigger);
    return p && p->value != 0.f;
}
bool Animator::IsTriggerSet(int id) const {
    const Param* p = Lookup(id, {}, AnimatorParameterType::Trigger);
    return p && p->value != 0.f;
}

void Animator::SetBool(std::string_view name, bool value) {
    if (Param* p = Write(IdOf(name), name, AnimatorParameterType::Bool)) p->value = value ? 1.f : 0.f;
}
void Animator::SetBool(int id, bool value) {
    if (Param* p = Write(id, {}, AnimatorParameterType::Bool)) p->value = value ? 1.f : 0.f;
}
bool Animator::GetBool(std::string_view name) const {
    const Param* p = Lookup(IdOf(name), name, AnimatorParameterType::Bool);
    return p && p->value != 0.f;
}
bool Animator::GetBool(int id) const {
    const Param* p = Lookup(id, {}, AnimatorParameterType::Bool);
    return p && p->value != 0.f;
}

void Animator::SetFloat(std::string_view name, float value) {
    if (Param* p = Write(IdOf(name), name, AnimatorParameterType::Float)) {
        p->value = value;
        // A direct write ends any damping in progress; leftover velocity would disturb the next
        // damped call.
        p->velocity = 0.f;
    }
}
void Animator::SetFloat(int id, float value) {
    if (Param* p = Write(id, {}, AnimatorParameterType::Float)) {
        p->value = value;
        p->velocity = 0.f;
    }
}
void Animator::SetFloat(std::string_view name, float target, float dampTime, float deltaTime) {
    // Lookup instead of Write, because Damp decides whether the call counts as a write.
    if (Param* p = Lookup(IdOf(name), name, AnimatorParameterType::Float)) Damp(*p, target, dampTime, deltaTime);
}
void Animator::SetFloat(int id, float target, float dampTime, float deltaTime) {
    if (Param* p = Lookup(id, {}, AnimatorParameterType::Float)) Damp(*p, target, dampTime, deltaTime);
}
namespace {
// A float's bits (the web build's standard library has no std::bit_cast).
std::uint32_t Bits(float f) {
    // Comparing bits is stricter than ==: 0 and -0 differ.
    std::uint32_t bits = 0;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}
}  // namespace

void Animator::Damp(Param& p, float target, float dampTime, float deltaTime) {
    // At rest on the target (the same bits, velocity +0) a damping step gives back the same value and velocity.
    if (Bits(p.velocity) == 0u && Bits(p.value) == Bits(target)) return;
    p.value = SmoothDamp(p.value, target, p.velocity, dampTime, deltaTime);
    // Settled values return before this line, so damping towards a target already reached does not
    // force a full transition search in each update.
    if (p.tested) ++paramWrites_;
}
float Animator::GetFloat(std::string_view name) const {
    const Param* p = Lookup(IdOf(name), name, AnimatorParameterType::Float);
    return p ? p->value : 0.f;
}
float Animator::GetFloat(int id) const {
    const Param* p = Lookup(id, {}, AnimatorParameterType::Float);
    return p ? p->value : 0.f;
}

void Animator::SetInteger(std::string_view name, int value) {
    // Ints have their own field because a float holds every integer exactly only up to 16777216.
    if (Param* p = Write(IdOf(name), name, AnimatorParameterType::Int)) p->intValue = value;
}
void Animator::SetInteger(int id, int value) {
    if (Param* p = Write(id, {}, AnimatorParameterType::Int)) p->intValue = value;
}
int Animator::GetInteger(std::string_view name) const {
    const Param* p = Lookup(IdOf(name), name, AnimatorParameterType::Int);
    return p ? p->intValue : 0;
}
int Animator::GetInteger(int id) const {
    const Param* p = Lookup(id, {}, AnimatorParameterType::Int);
    return p ? p->intValue : 0;
}

// --- State queries

const std::string& Animator::CurrentStateName() const {
    // The result is a reference, so the empty name needs storage that outlives the call.
    static const std::string none;
    return current_.state >= 0 ? states_[static_cast<std::size_t>(current_.state)].authored->name : none;
}

float Animator::TransitionProgress() const {
    if (!next_) return 0.f;
    // A zero duration counts as complete, which also avoids dividing by zero. 0.1 s into a 0.4 s
    // crossfade gives 0.25.
    return transitionDuration_ > 0.f ? std::clamp(transitionElapsed_ / transitionDuration_, 0.f, 1.f) : 1.f;
}

AnimatorStateInfo Animator::Info(const Playback& p) const {
    if (p.state < 0) return {};
    const StateRuntime& s = states_[static_cast<std::size_t>(p.state)];
    return AnimatorStateInfo{s.authored->name, p.normalizedTime, Length(s), EffectiveSpeed(s), Loops(s)};
}

inline const AnimatorStateInfo& Animator::UpdateInfo(const Playback& p, std::size_t slot) {
    // The same as Info(p), kept between updates so that the name is copied only when the state changes.
    AnimatorStateInfo& info = updateInfo_[slot];
    const StateRuntime& s = states_[static_cast<std::size_t>(p.state)];
    // Slot 0 serves current_ and slot 1 next_. When a crossfade ends, the arriving state moves to
    // slot 0 and its name is copied there once.
    if (updateInfoState_[slot] != p.state) NameUpdateInfo(slot, p.state);
    info.normalizedTime = p.normalizedTime;
    info.speed = EffectiveSpeed(s);
    if (s.fixedMotion) {
        info.length = s.length;
        info.loop = s.loops;
    } else {
        // One look at the blend for both, as Length and Loops would each take.
        const StateRuntime& b = Blended(s);
        info.length = b.blendedLength;
        info.loop = b.blended.a && b.blended.a->Loop();
    }
    return info;
}

void Animator::NameUpdateInfo(std::size_t slot, int state) {
    updateInfo_[slot].name = states_[static_cast<std::size_t>(state)].authored->name;
    updateInfoState_[slot] = state;
}

// Settles clip, length and loop flag once for a state whose motion cannot vary. Only states with
// several blend clips and a usable blend parameter are left to Blended.
void Animator::FixMotion(StateRuntime& s) {
    if (s.authored->blendClips.size() > 1 && s.blendParam >= 0) return;
    const auto& clips = s.authored->blendClips;
    s.motion = clips.empty() ? BlendPair{s.authored->clip.get(), 1.f} : BlendPair{clips.front().clip.get(), 1.f};
    float len = s.motion.a ? s.motion.a->Length() : 1.f;
    // Advance divides by this length, hence the floor of one millisecond.
    s.length = std::max(len * s.motion.wa, 0.001f);
    s.loops = s.motion.a && s.motion.a->Loop();
    s.fixedMotion = true;
}

inline Animator::BlendPair Animator::Motion(const StateRuntime& s) const {
    return s.fixedMotion ? s.motion : Blended(s).blended;
}

inline const Animator::StateRuntime& Animator::Blended(const StateRuntime& s) const {
    // Made again only when the blend value moved: states ask for their motion several times per update.
    const float v = s.blendParam >= 0 ? params_[static_cast<std::size_t>(s.blendParam)].value : 0.f;
    // The cache is written through a const reference. blendedValid covers the first call, before
    // blendedFor holds a value that was computed.
    if (!s.blendedValid || v != s.blendedFor) Reblend(s, v);
    return s;
}

void Animator::Reblend(const StateRuntime& s, float value) const {
    s.blended = BlendedMotion(s);
    s.blendedLength = LengthOf(s.blended);
    s.blendedFor = value;
    s.blendedValid = true;
}

// Shares the weight linearly between the two clips around the blend value. With thresholds 0, 2
// and 6 and a value of 3, i stops at 2 and t is 1 / 4: the clip at 2 gets 0.75 and the clip at 6
// gets 0.25. This relies on ascending thresholds; at or beyond either end, one clip plays alone.
Animator::BlendPair Animator::BlendedMotion(const StateRuntime& s) const {
    const auto& clips = s.authored->blendClips;
    if (clips.empty()) return BlendPair{s.authored->clip.get(), 1.f};
    if (clips.size() == 1 || s.blendParam < 0) return BlendPair{clips.front().clip.get(), 1.f};
    const float v = params_[static_cast<std::size_t>(s.blendParam)].value;
    if (v <= clips.front().threshold) return BlendPair{clips.front().clip.get(), 1.f};
    if (v >= clips.back().threshold) return BlendPair{clips.back().clip.get(), 1.f};
    // The last threshold is above v after the check before this, so the search stops inside the
    // vector.
    std::size_t i = 1;
    while (clips[i].threshold < v) ++i;
    const float span = clips[i].threshold - clips[i - 1].threshold;
    const float t = span > 0.f ? (v - clips[i - 1].threshold) / span : 1.f;
    return BlendPair{clips[i - 1].clip.get(), 1.f - t, clips[i].clip.get(), t};
}

inline float Animator::Length(const StateRuntime& s) const {
    return s.fixedMotion ? s.length : Blended(s).blendedLength;
}

// The weighted mean lets the pace change smoothly with the blend: 1 s at weight 0.75 and 0.6 s at
// 0.25 make 0.9 s.
float Animator::LengthOf(const BlendPair& m) {
    // A state without a clip counts one second per pass, so its normalised time still measures something.
    float len = (m.a ? m.a->Length() : 1.f) * m.wa;
    if (m.b) len += m.b->Length() * m.wb;
    return std::max(len, 0.001f);
}

inline float Animator::EffectiveSpeed(const StateRuntime& s) const {
    float sp = s.authored->speed;
    // The parameter multiplies the authored speed: 1.5 with the parameter at 2 gives 3.
    if (s.speedParam >= 0) sp *= params_[static_cast<std::size_t>(s.speedParam)].value;
    return sp;
}

inline bool Animator::Loops(const StateRuntime& s) const {
    if (s.fixedMotion) return s.loops;
    BlendPair m = Motion(s);
    // The first clip of the pair decides for the whole blend; a state without a clip does not
    // loop.
    return m.a && m.a->Loop();
}

// --- Stepping

void Animator::OnUpdate() {
    const Time& t = GetEngine().GetTime();
    Update(useUnscaledTime ? t.UnscaledDeltaTime() : t.DeltaTime());
}

// Runs one step: enter the first state if needed, advance time, end a finished crossfade, take at
// most one transition, call behaviours, write the pose. The pose comes last so that it shows the
// outcome of this step's transition.
void Animator::Update(float deltaTime) {
    if (!controller_ || current_.state < 0) return;
    if (busy_) {
        Log::Warning("animator: Update from inside its own update or state calls is ignored");
        return;
    }
    busy_ = true;
    deltaTime_ = deltaTime;
    // Cleared before anything is entered, so the flag marks only states entered during this
    // update. A state entered by Play between updates therefore gets its normal OnStateUpdate
    // here.
    current_.enteredThisUpdate = false;
    if (next_) next_->enteredThisUpdate = false;
    if (!started_) {
        started_ = true;
        Enter(current_);
    }

    // speed scales the crossfade clock as well as the states; deltaTime_ keeps the step before
    // scaling.
    const float step = deltaTime * speed;
    Advance(current_, step);
    if (next_) {
        Advance(*next_, step);
        transitionElapsed_ += step;
        // Finishing comes before the search, because Scan skips a state's own transitions while
        // next_ is set. A state that has just become current can thus leave in the same update.
        if (transitionElapsed_ >= transitionDuration_) FinishTransition();
    }
    if (const Transition* t = FindTransition()) StartTransition(*t);
    UpdateBehaviours();
    // The pose only shows: without a picture the state machine runs on and the transforms stay.
    if (!GetEngine().Headless()) Evaluate();
    busy_ = false;
}

// Cuts to a state without a crossfade; if one is running, both its states get their exit calls.
// The name is checked before anything changes, so an unknown one leaves playback as it was.
void Animator::Play(std::string_view state, float normalizedTime) {
    if (!controller_) return;
    if (busy_) {
        Log::Warning("animator: Play from inside its own update or state calls is ignored");
        return;
    }
    int index = controller_->FindState(state);
    if (index < 0) {
        Log::Debug("animator on '{}': no state '{}' to play; ignored", GetSceneObject().Name(), state);
        return;
    }
    busy_ = true;
    ExitPlaying();
    current_ = Playback{index, normalizedTime, normalizedTime, false};
    sourceFrozen_ = false;
    snapshot_.Clear();
    // Before the first update the state is entered there, like the default state.
    if (started_) Enter(current_);
    busy_ = false;
}

// normalizedTime counts passes and is not wrapped: 2.25 is a quarter into the third pass. A 2 s
// clip at speed 1.5 gains 0.075 from a step of 0.1 s. When a blend changes the length, the
// position stays and only the rate changes.
inline void Animator::Advance(Playback& p, float step) {
    p.previousTime = p.normalizedTime;
    const StateRuntime& s = states_[static_cast<std::size_t>(p.state)];
    p.normalizedTime += step * EffectiveSpeed(s) / Length(s);
}

bool Animator::ExitTimeReached(const Transition& t, const Playback& p) const {
    if (!t.authored->hasExitTime) return true;
    const float exit = t.authored->exitTime;
    if (exit < 1.f && Loops(states_[static_cast<std::size_t>(p.state)])) {
        // Once per loop: true in the update that crosses exit + k for a whole k >= 0.
        const float now = std::floor(p.normalizedTime - exit);
        // With an exit time of 0.75, a step from 1.70 to 1.80 moves the floor from 0 to 1 and
        // gives true; the following step stays at 1 and gives false. Conditions that become true
        // after the crossing wait for the next loop.
        return now >= 0.f && now > std::floor(p.previousTime - exit);
    }
    // For a one-shot clip, or an exit time of 1 or more, the time counts from the first pass and
    // can stay reached, so the transition may be taken later, once its conditions hold.
    return p.normalizedTime >= exit;
}

// A transition without conditions passes here and depends on its exit time alone. Int thresholds
// are truncated: IntGreater with 2.5 tests for more than 2.
bool Animator::ConditionsHold(const Transition& t) const {
    for (const Condition& c : t.conditions) {
        const Param& p = params_[c.param];
        bool ok = false;
        switch (c.mode) {
            case AnimatorConditionMode::TriggerSet:
                ok = p.value != 0.f;
                break;
            case AnimatorConditionMode::BoolEquals:
                ok = (p.value != 0.f) == (c.threshold != 0.f);
                break;
            case AnimatorConditionMode::FloatGreater:
                ok = p.value > c.threshold;
                break;
            case AnimatorConditionMode::FloatLess:
                ok = p.value < c.threshold;
                break;
            case AnimatorConditionMode::IntEquals:
                ok = p.intValue == static_cast<int>(c.threshold);
                break;
            case AnimatorConditionMode::IntNotEquals:
                ok = p.intValue != static_cast<int>(c.threshold);
                break;
            case AnimatorConditionMode::IntGreater:
                ok = p.intValue > static_cast<int>(c.threshold);
                break;
            case AnimatorConditionMode::IntLess:
                ok = p.intValue < static_cast<int>(c.threshold);
                break;
        }
        if (!ok) return false;
    }
    return true;
}

inline const Animator::Transition* Animator::FindTransition() {
    // Conditions read only parameters: until a parameter is written or other states play, the only
    // transitions that can be taken are those whose conditions held in the last full search, in its order.
    const Refusal now{paramWrites_, current_.state, next_ ? next_->state : -1};
    // Exit times keep moving while parameters rest, so the transitions whose conditions held are
    // asked again. The others cannot have become possible.
    if (refused_ && *refused_ == now) {
        const Playback& active = next_ ? *next_ : current_;
        for (const Transition* t : conditionsHeld_) {
            if (ExitTimeReached(*t, active)) return t;
        }
        return nullptr;
    }
    const Transition* found = Scan();
    // Scan stops at its first match and leaves conditionsHeld_ incomplete, so a successful search
    // must not be reused.
    if (found) {
        refused_.reset();
    } else {
        refused_ = now;
    }
    return found;
}

// Any-state transitions take priority over the current state's own, each group in table order.
// Those held back only by their exit time are collected for FindTransition.
const Animator::Transition* Animator::Scan() {
    conditionsHeld_.clear();
    const Playback& active = next_ ? *next_ : current_;
    for (const Transition& t : anyState_) {
        if (!t.valid) continue;
        // During a crossfade the active state is the incoming one, so an any-state transition may
        // return to the state being left, but restarts the incoming one only if authored to.
        if (t.destination == active.state && !t.authored->canTransitionToSelf) continue;
        // The conditions go first: both tests only read, and they are the cheaper one that fails most often.
        if (!ConditionsHold(t)) continue;
        if (ExitTimeReached(t, active)) return &t;
        conditionsHeld_.push_back(&t);
    }
    // A running crossfade finishes before the state it leads to may leave again.
    if (next_) return nullptr;
    for (const Transition& t : states_[static_cast<std::size_t>(current_.state)].transitions) {
        if (!t.valid || !ConditionsHold(t)) continue;
        if (ExitTimeReached(t, current_)) return &t;
        conditionsHeld_.push_back(&t);
    }
    return nullptr;
}

// Consumes only the triggers this transition tests; others stay set for later. It then opens a
// crossfade to the destination.
void Animator::StartTransition(const Transition& t) {
    for (const Condition& c : t.conditions) {
        if (c.mode == AnimatorConditionMode::TriggerSet) params_[c.param].value = 0.f;
    }
    // The resets above bypass Write, so the count is raised here to retire the last search result.
    ++paramWrites_;
    const float offset = t.authored->offset;
    Playback incoming{t.destination, offset, offset, false};
    if (next_) {
        // Interrupted: what is on screen now becomes the source, and the state being left is done.
        snapshot_ = applied_;
        // applied_ still holds what the last Evaluate wrote, because this update's has not run
        // yet. Fading from that frozen pose avoids a jump.
        sourceFrozen_ = true;
        Exit(current_);
        // The former incoming state still advances and gets behaviour updates as current_, while
        // the snapshot stands in for its pose.
        current_ = *next_;
    } else {
        sourceFrozen_ = false;
    }
    next_ = incoming;
    transitionElapsed_ = 0.f;
    transitionDuration_ = std::max(t.authored->duration, 0.f);
    // The destination is entered before the source exits. With a zero duration both calls happen
    // here, in that order.
    Enter(*next_);
    if (transitionDuration_ <= 0.f) FinishTransition();
}

// Exit needs the old playback, so it runs before the copy. The copy keeps the incoming state's
// time and its entered flag, so the state continues without a jump.
void Animator::FinishTransition() {
    Exit(current_);
    current_ = *next_;
    next_.reset();
    sourceFrozen_ = false;
    snapshot_.Clear();
}

// Callers hold busy_, because behaviours and listeners run here: they may write parameters but
// cannot replace what is playing.
void Animator::Enter(Playback& p) {
    p.enteredThisUpdate = true;
    StateRuntime& s = states_[static_cast<std::size_t>(p.state)];
    const AnimatorStateInfo info = Info(p);
    for (auto& b : s.behaviours) b->OnStateEnter(*this, info);
    StateEntered.Raise(s.authored->name);
}

void Animator::Exit(Playback& p) {
    StateRuntime& s = states_[static_cast<std::size_t>(p.state)];
    const AnimatorStateInfo info = Info(p);
    for (auto& b : s.behaviours) b->OnStateExit(*this, info);
    StateExited.Raise(s.authored->name);
}

// Before the first update no state has been entered, so no exit call is due. current_ is left for
// the caller to replace.
void Animator::ExitPlaying() {
    if (!started_ || current_.state < 0) return;
    Exit(current_);
    if (next_) Exit(*next_);
    next_.reset();
}

inline void Animator::UpdateBehaviours() {
    // Behaviours cannot start or end a crossfade (Play and Update are refused inside them), so next_ stays.
    UpdateBehaviours(current_, 0);
    if (next_) UpdateBehaviours(*next_, 1);
}

inline void Animator::UpdateBehaviours(const Playback& p, std::size_t slot) {
    // The state already had OnStateEnter in this update; its OnStateUpdate calls start with the
    // next one.
    if (p.enteredThisUpdate) return;
    StateRuntime& s = states_[static_cast<std::size_t>(p.state)];
    if (s.behaviours.empty()) return;
    const AnimatorStateInfo& info = UpdateInfo(p, slot);
    for (auto& b : s.behaviours) b->OnStateUpdate(*this, info);
}

// --- Pose

void Animator::Sample(const Playback& p, float weight) {
    if (weight <= 0.f) return;
    BlendPair m = Motion(states_[static_cast<std::size_t>(p.state)]);
    const StateRuntime& s = states_[static_cast<std::size_t>(p.state)];
    // Both clips read the same normalised time, which keeps clips of different lengths in step.
    // The slot pointer is used up before the next SlotsOf call, which may grow the table and move
    // it.
    if (m.a) m.a->Sample(m.a->ClipTime(p.normalizedTime), weight * m.wa, SlotsOf(s, *m.a), pose_);
    if (m.b) m.b->Sample(m.b->ClipTime(p.normalizedTime), weight * m.wb, SlotsOf(s, *m.b), pose_);
}

inline const int* Animator::SlotsOf(const StateRuntime& s, const AnimationClip& clip) {
    // A state samples the same one or two clips frame after frame: it remembers where their slots are.
    for (std::size_t i = 0; i < 2; ++i) {
        if (s.slotsClip[i] == &clip) return clipSlotTable_.data() + s.slotsFirst[i];
    }
    const std::size_t first = FindSlotsOf(clip);
    // The newest clip takes entry 0 and pushes the other to entry 1, so both clips of a blend stay
    // remembered. Offsets are stored because growth of clipSlotTable_ would invalidate pointers.
    s.slotsClip[1] = s.slotsClip[0];
    s.slotsFirst[1] = s.slotsFirst[0];
    s.slotsClip[0] = &clip;
    s.slotsFirst[0] = first;
    return clipSlotTable_.data() + first;
}

// A clip's slots lie in one run, in channel order, as AnimationClip::Sample expects. The run is
// built when the clip is first met, so its channels must not change afterwards.
std::size_t Animator::FindSlotsOf(const AnimationClip& clip) {
    for (const ClipSlots& c : clipSlots_) {
        if (c.clip == &clip) return c.first;
    }
    clipSlots_.push_back(ClipSlots{&clip, clipSlotTable_.size()});
    for (const AnimationClip::Channel& c : clip.Channels()) clipSlotTable_.push_back(SlotOf(c.path, c.property));
    return clipSlots_.back().first;
}

// Slots are built from the path's index in targets_, so entries are appended and not removed.
// Clips naming the same path and property get the same slot, which is how their values blend.
int Animator::SlotOf(const std::string& path, AnimatedProperty property) {
    std::size_t target = 0;
    while (target < targets_.size() && targets_[target].first != path) ++target;
    if (target == targets_.size()) targets_.emplace_back(path, Handle<SceneObject>());
    return SlotKey(target, property);
}

// Blends into pose_, then writes the transforms. At a crossfade progress of 0.25, a position that
// is 0 in the source and 4 in the incoming state has weight 1 and mean 1. If only the incoming
// state drives it, the mean is 4 with weight 0.25, so the transform moves a quarter of the way
// from its present value to 4.
void Animator::Evaluate() {
    pose_.Clear();
    if (next_) {
        const float w = TransitionProgress();
        if (sourceFrozen_) {
            pose_.AddPose(snapshot_, 1.f - w);
        } else {
            Sample(current_, 1.f - w);
        }
        Sample(*next_, w);
    } else {
        Sample(current_, 1.f);
    }

    applied_.Clear();
    for (std::size_t i = 0; i < pose_.Size(); ++i) {
        const AnimationPose::Entry& e = pose_[i];
        SceneObject* o = Target(TargetOf(e.slot));
        // A missing object is also left out of applied_, so a later snapshot holds only values
        // that were written.
        if (!o) continue;
        Transform& tr = o->GetTransform();
        // Rounding can put a full weight slightly above or below 1; this cap and kFullWeight
        // absorb both.
        const float w = std::min(e.weight, 1.f);
        switch (e.property) {
            case AnimatedProperty::LocalPosition: {
                glm::vec3 v = e.Vector();
                if (w < kFullWeight) v = glm::mix(tr.LocalPosition(), v, w);
                tr.SetLocalPosition(v);
                // The value is recorded after mixing and at full weight, so a snapshot repeats
                // what was shown.
                applied_.AddVector(e.slot, e.property, v, 1.f);
                break;
            }
            case AnimatedProperty::LocalScale: {
                glm::vec3 v = e.Vector();
                if (w < kFullWeight) v = glm::mix(tr.LocalScale(), v, w);
                tr.SetLocalScale(v);
                applied_.AddVector(e.slot, e.property, v, 1.f);
                break;
            }
            case AnimatedProperty::LocalRotation: {
                glm::quat q = e.Rotation();
                if (w < kFullWeight) q = glm::slerp(tr.LocalRotation(), q, w);
                tr.SetLocalRotation(q);
                applied_.AddRotation(e.slot, q, 1.f);
                break;
            }
        }
    }
}

SceneObject* Animator::Target(std::size_t target) {
    auto& [path, h] = targets_[target];
    // A target that is gone (or not there yet) is looked up again: templates may add it later.
    if (!h) {
        // An empty path means the animator's own object. h refers to the table entry, so a found
        // object is remembered for later frames.
        SceneObject& self = GetSceneObject();
        h = Handle<SceneObject>(path.empty() ? &self : self.FindChild(path));
    }
    return h.Get();
}

}  // namespace platform
