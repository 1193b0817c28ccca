// A bare engine for the land animation tests: the game's layers, and builders of the animal rigs the land
// templates carry (a component object with its model below it, the model playing the kind's controller).
#pragma once

#include "animation/LandAnimatorControllers.h"
#include "core/Layer.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/render/ParticleEffect.h"
#include "platform/time/Clock.h"

#include <memory>
#include <string>

namespace animationtest {

struct Scene {
    static constexpr double Dt = 0.02;

    platform::Engine engine{std::make_unique<platform::ManualClock>()};

    Scene() {
        for (int i = 0; i < 7; ++i) engine.Layers().Define(8 + i, Agrimo::Layer::Names[i]);
        Agrimo::Layer::Load(engine.Layers());
    }

    void Frames(int n) { engine.StepFrames(n, Dt); }
    void Seconds(double s) { engine.StepSeconds(s, Dt); }

    // An animal: `name` carries the component T, its child "Model" the animator, the model's child "Body"
    // what the clips move.
    template <class T>
    T& Animal(const std::string& name, std::shared_ptr<const platform::AnimatorController> controller,
              platform::SceneObject* parent = nullptr) {
        auto& root = engine.CreateObject(name, parent);
        auto& model = engine.CreateObject("Model", &root);
        engine.CreateObject("Body", &model);
        auto& animator = model.AddComponent<platform::Animator>(std::move(controller));
        auto& animal = root.AddComponent<T>();
        animal.animator = platform::Handle<platform::Animator>(&animator);
        return animal;
    }

    platform::ParticleEffect& Effect(const std::string& name) {
        auto& fx = engine.CreateObject(name).AddComponent<platform::ParticleEffect>();
        // Stopped: a fresh effect plays on enable, and the tests look for the plays the land starts.
        fx.playOnEnable = false;
        fx.Stop();
        return fx;
    }
};

inline std::string StateOf(const platform::Handle<platform::Animator>& a) {
    const platform::Animator* animator = a.Get();
    if (!animator) return "<none>";
    return animator->IsInTransition() ? animator->GetNextStateInfo().name : animator->CurrentStateName();
}

}  // namespace animationtest
