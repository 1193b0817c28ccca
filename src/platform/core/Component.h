// Base of every behaviour attached to a scene object. The engine calls, in this order over a component's life:
//   OnCreate   once, when added (inside Engine::Instantiate: after the whole template is built);
//   OnEnable   after OnCreate and whenever it becomes enabled with its object active in the hierarchy;
//   OnStart    once, at the start phase of the first frame after creation in which it is active and enabled;
//   OnUpdate   every frame after OnStart while active and enabled; OnLateUpdate after all updates, routines
//              and tweens of the frame;
//   OnDisable  when it stops being active and enabled (also just before destruction);
//   OnDestroy  once, at the end of the frame in which its destruction was requested (or at engine shutdown).
// OnParentChanged() follows each move of its object under another parent (after the move).
// OnPause(bool), OnFocus(bool) and OnQuit() come from the application. Any call may create, activate or destroy
// objects; destruction is always deferred to the end of the frame, so `this` stays valid until the call returns.
#pragma once

#include "platform/core/Handle.h"
#include "platform/core/Object.h"

#include <cassert>
#include <cstdint>

namespace platform {

class Engine;
class SceneObject;
class Transform;
class Routine;
class RoutineHandle;

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    SceneObject& GetSceneObject() const { return *owner_; }
    Transform& GetTransform() const;
    Engine& GetEngine() const { return *engine_; }

    bool Enabled() const { return pass_.enabled; }
    void SetEnabled(bool enabled);
    // Read for many components each frame, so inline; debug builds check the kept copy of the owner's flag.
    bool IsActiveAndEnabled() const {
        assert(OwnerActiveIsKept());
        return pass_.enabled && pass_.ownerActive;
    }

    // Runs a routine owned by this component: it stops when the object is destroyed or deactivated. The
    // first steps run at once, up to the first wait.
    RoutineHandle StartRoutine(Routine routine);
    void StopAllRoutines();

    // Requests destruction of this component alone at the end of the frame.
    void Destroy();

    // A key unique to this component's exact class, set when it is added (SceneObject::AddComponent): equal
    // keys mean the same class, so type tests compare one pointer instead of type names.
    const void* TypeKey() const { return typeKey_; }

protected:
    // Stops or resumes the calls of OnUpdate, for a behaviour that has nothing to do most frames: a paused
    // component costs nothing per frame. Resuming takes effect from the next update pass.
    void PauseUpdates(bool paused);
    bool UpdatesPaused() const { return pass_.updatesPaused; }
    // The same, except that a component woken again takes back its old place in the order of the update
    // pass, as if it had been called all along: for a component whose updates others may read in the frame.
    void SleepUpdates(bool asleep);

    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnStart() {}
    // The defaults do nothing and tell the engine so, which then stops calling them for this component: an
    // override replaces them and never calls them.
    virtual void OnUpdate() { pass_.skipsUpdate = true; }
    virtual void OnLateUpdate() { pass_.skipsLateUpdate = true; }
    virtual void OnDestroy() {}
    virtual void OnPause(bool /*paused*/) {}
    virtual void OnFocus(bool /*focused*/) {}
    virtual void OnQuit() {}
    virtual void OnParentChanged() {}

private:
    bool OwnerActiveIsKept() const;

    friend class Engine;
    friend class SceneObject;
    friend class Poolable;

    SceneObject* owner_ = nullptr;  // non-owning: the object owns its components
    // The owner's engine, kept here (the object sets it) so that the components' own calls need not reach
    // into the object each frame.
    Engine* engine_ = nullptr;
    // What the update passes test of every listed component each frame, side by side in one word so that
    // the common case (called this frame) is one load and compare. `ownerActive` is the owner's activity in
    // the hierarchy, kept here by the object for the same reason as `engine_`.
    struct PassFlags {
        bool ownerActive = false;
        bool enabled = true;
        bool started = false;
        bool destroyed = false;    // OnDestroy ran
        bool skipsUpdate = false;  // OnUpdate is the default: not worth a call each frame
        bool skipsLateUpdate = false;
        bool updatesPaused = false;
        bool asleep = false;  // SleepUpdates: parked in the update pass while set
    };
    PassFlags pass_;
    const void* typeKey_ = nullptr;
    bool created_ = false;
    bool enabledNotified_ = false;  // OnEnable ran without a matching OnDisable
    bool inUpdateList_ = false;  // listed in the engine's update list (dropped from it while paused)
    bool inLateList_ = false;
    // Left a pass while inactive: it returns to its place there when it becomes active.
    bool parked_ = false;
    bool parkedLate_ = false;
    std::uint64_t updateKey_ = 0;  // place in the update pass (the order of listing)
    std::uint64_t lateKey_ = 0;    // place in the late pass (the order of creation)
    bool poolHook_ = false;  // a Poolable: the pool finds its hooks without a type test
};

}  // namespace platform
