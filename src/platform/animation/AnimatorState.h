// An authored state of an animator controller: the motion it plays (one clip, or clips blended by a float
// parameter), its speed, its outgoing transitions and the behaviours each animator attaches to it.
#pragma once

#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimatorTransition.h"
#include "platform/animation/StateBehaviour.h"

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace platform {

class AnimatorState {
public:
    using BehaviourFactory = std::function<std::unique_ptr<StateBehaviour>()>;
    struct BlendClip {
        float threshold;
        std::shared_ptr<const AnimationClip> clip;
    };

    AnimatorState(std::string name, std::shared_ptr<const AnimationClip> clip)
        : name(std::move(name)), clip(std::move(clip)) {}

    std::string name;
    // May be empty: the state then drives nothing and lasts one second per pass.
    std::shared_ptr<const AnimationClip> clip;
    float speed = 1.f;
    // A float parameter that multiplies speed ("" for none).
    std::string speedParameter;
    // When blendClips is not empty it replaces clip: the clips sit at thresholds of blendParameter and the
    // two around its value are mixed linearly (below the first or above the last, that clip alone). All are
    // sampled at the same normalised time; the pass length is their weighted mean.
    std::string blendParameter;
    std::vector<BlendClip> blendClips;  // kept sorted by threshold

    AnimatorState& Speed(float s) {
        speed = s;
        return *this;
    }
    AnimatorState& SpeedParameter(std::string parameter) {
        speedParameter = std::move(parameter);
        return *this;
    }
    AnimatorState& BlendBy(std::string parameter) {
        blendParameter = std::move(parameter);
        return *this;
    }
    AnimatorState& AddBlendClip(float threshold, std::shared_ptr<const AnimationClip> c);

    // Transitions are checked in the order they were added; the first whose conditions hold is taken.
    AnimatorTransition& AddTransition(std::string destination) {
        return transitions_.emplace_back(std::move(destination));
    }
    const std::deque<AnimatorTransition>& Transitions() const { return transitions_; }

    // Each animator that plays this controller constructs its own B from copies of args.
    template <class B, class... Args>
    AnimatorState& AddBehaviour(Args&&... args) {
        static_assert(std::is_base_of_v<StateBehaviour, B>, "state behaviours derive from StateBehaviour");
        auto stored = std::make_tuple(std::forward<Args>(args)...);
        factories_.push_back([stored]() -> std::unique_ptr<StateBehaviour> {
            return std::apply([](const auto&... a) { return std::make_unique<B>(a...); }, stored);
        });
        return *this;
    }
    AnimatorState& AddBehaviour(BehaviourFactory factory) {
        factories_.push_back(std::move(factory));
        return *this;
    }
    const std::vector<BehaviourFactory>& BehaviourFactories() const { return factories_; }

private:
    // A deque so that references returned by AddTransition stay valid while more are added.
    std::deque<AnimatorTransition> transitions_;
    std::vector<BehaviourFactory> factories_;
};

}  // namespace platform
