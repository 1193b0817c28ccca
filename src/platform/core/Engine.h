// The world of one running game: owns the scene's root objects, the time, the layer table, the random
// source, the routines and the services (physics, input, tweens, ...), and runs one frame per Tick().
// Frame order (docs/architecture.md):
//   input -> pointer events -> physics triggers -> OnStart of new components -> OnUpdate -> routines
//   -> tweens and delayed calls -> OnLateUpdate -> render -> destroy queue -> end of frame (store flush)
#pragma once

#include "platform/core/LayerTable.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Template.h"
#include "platform/events/Event.h"
#include "platform/random/Random.h"
#include "platform/routines/RoutineRunner.h"
#include "platform/time/Clock.h"
#include "platform/time/Time.h"

#include <glm/gtc/quaternion.hpp>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

namespace detail {
// A small number per service type, handed out on first use.
std::size_t NewServiceSlot();
template <class S>
std::size_t ServiceSlot() {
    static const std::size_t slot = NewServiceSlot();
    return slot;
}
}  // namespace detail

// Phases of a frame that services plug into; the engine's own steps run between them.
enum class FramePhase { Input, PointerEvents, Physics, Tweens, Render, EndOfFrame, Count };

// Base of the engine's services. A service is created on first use with the engine it belongs to and lives
// until the engine is destroyed (after the scene).
class Service {
public:
    virtual ~Service() = default;
};

class Engine {
public:
    explicit Engine(std::unique_ptr<Clock> clock = std::make_unique<SteadyClock>(), std::uint64_t seed = 1);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine most recently created and still alive; for the few static entry points of the game.
    static Engine* Current();

    // --- Scene
    SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
    // Builds a new object tree from the template under parent (nullptr: a root) and runs the creation calls
    // of its components once the whole tree is built.
    SceneObject& Instantiate(const TemplateRef& tmpl, SceneObject* parent = nullptr);
    SceneObject& Instantiate(const TemplateRef& tmpl, const glm::vec3& position, const glm::quat& rotation,
                             SceneObject* parent = nullptr);
    // Deferred to the end of the frame; destroying an object destroys its children and components.
    void Destroy(SceneObject& object);
    void Destroy(Component& component);
    std::size_t RootCount() const { return roots_.Size(); }
    SceneObject& Root(std::size_t i) const { return roots_.At(i); }
    // First root object with this name (a path "a/b" descends).
    SceneObject* Find(std::string_view path) const;

    // Live components of type T, in creation order.
    template <class T>
    std::vector<T*> FindComponents(bool includeInactive = false) const;
    template <class T>
    T* FindComponent(bool includeInactive = false) const;

    // --- Frame loop
    void Tick();
    // Tests and the simulator: advance a manual clock by dt and run one frame (dt ignored on a real clock).
    void Step(double dt);
    void StepFrames(int frames, double dt);
    void StepSeconds(double seconds, double dt);

    // Application events from the backend: components first, then the services' listeners.
    void SendPause(bool paused);
    void SendFocus(bool focused);
    void SendQuit();
    Event<bool> ApplicationPaused;
    Event<bool> ApplicationFocusChanged;
    Event<> ApplicationQuitting;

    using HookId = std::uint64_t;
    HookId AddFrameHook(FramePhase phase, std::function<void()> hook);
    void RemoveFrameHook(HookId id);

    // --- Services
    template <class S>
    S& GetService();
    template <class S>
    S* FindService() const;

    // Set when nothing draws this engine's scene (the simulator): components whose work only changes what is
    // drawn (animation poses, particles, trails) may then skip it. Off by default.
    void SetHeadless(bool headless) { headless_ = headless; }
    bool Headless() const { return headless_; }

    // Changes whenever the scene's shape may have: an object created, moved, re-ordered, activated or
    // deactivated, or marked for destruction; a component added, enabled, disabled or marked for destruction.
    // Lets a service keep what it derives from walking the scene until the scene changes.
    std::uint64_t StructureVersion() const { return structureVersion_; }

    Time& GetTime() { return time_; }
    const Time& GetTime() const { return time_; }
    Clock& GetClock() { return *clock_; }
    ManualClock* GetManualClock() { return dynamic_cast<ManualClock*>(clock_.get()); }
    LayerTable& Layers() { return layers_; }
    const LayerTable& Layers() const { return layers_; }
    Random& GetRandom() { return random_; }
    RoutineRunner& Routines() { return routines_; }

private:
    friend class SceneObject;
    friend class Component;

    void Register(Component& c);
    void TouchStructure() { ++structureVersion_; }
    void CreateComponent(Component& c);
    void NotifyActivity(Component& c);
    void RunHooks(FramePhase phase);
    void CompactHooks();
    void RunStarts();
    // One update pass's components by key (the order they were listed in). A component found inactive at
    // its turn leaves the list and, once active again, returns to the same place: inactive components cost
    // nothing per frame, and the order of the calls is as if they had stayed.
    struct UpdateEntry {
        std::uint64_t key;
        Handle<Component> component;
    };
    struct UpdateList {
        std::vector<UpdateEntry> entries;    // by key
        std::vector<UpdateEntry> returning;  // by key, merged into the entries by the next pass
        std::vector<UpdateEntry> later;      // returned during a pass behind its position: for the next one
        std::vector<UpdateEntry> scratch;
        std::size_t taken = 0;     // returning entries the running pass has merged
        std::uint64_t cursor = 0;  // the key the running pass is at
        std::size_t inserted = 0;  // entries ever inserted into `returning`: a pass sees its calls add some
        bool running = false;
    };

    void RunUpdates(bool late);
    void ListForUpdates(Component& c);
    void ReturnToUpdates(Component& c);
    static void Return(UpdateList& list, std::uint64_t key, Component& c);
    // What an update pass does with a listed component at its turn: drop it from the list, keep it without
    // a call (not started yet), or keep and call it.
    enum class Verdict { Drop, Keep, Call };
    template <bool kLate>
    struct CallWord;
    template <bool kLate>
    static Verdict Judge(Component* c);
    template <bool kLate>
    static void RunUpdateList(UpdateList& list);
    void ProcessDestroyQueue();
    void TearDown(SceneObject& o);
    void TearDown(Component& c);
    void Detach(SceneObject& o);
    void Compact();
    template <class Fn>
    void ForEachLive(Fn fn);

    std::unique_ptr<Clock> clock_;
    Time time_;
    LayerTable layers_;
    Random random_;
    RoutineRunner routines_;

    ChildList roots_;
    std::vector<Handle<Component>> components_;  // every live component, creation order
    // Components whose OnUpdate / OnLateUpdate may do something.
    UpdateList updaters_;
    UpdateList lateUpdaters_;
    std::uint64_t nextUpdateKey_ = 1;
    std::uint64_t nextLateKey_ = 1;
    std::vector<Handle<Component>> pendingStart_;
    // A component was created or became active since the last start phase: pending ones may start now.
    bool startsDue_ = false;
    std::vector<Handle<Component>> pendingCreate_;
    int instantiateDepth_ = 0;
    std::vector<Handle<SceneObject>> destroyObjects_;
    std::vector<Handle<Component>> destroyComponents_;
    std::size_t deadComponents_ = 0;

    struct Hook {
        HookId id;
        std::function<void()> fn;
    };
    std::array<std::vector<Hook>, static_cast<std::size_t>(FramePhase::Count)> hooks_;
    HookId nextHookId_ = 1;
    int runningHooks_ = 0;
    bool hooksToDrop_ = false;  // some hook is empty: the next compaction has work

    // Indexed by each service type's slot (detail::ServiceSlot), so a lookup is one index, not a hash.
    std::vector<std::unique_ptr<Service>> services_;
    std::vector<std::size_t> serviceOrder_;  // slots in creation order
    Engine* previousCurrent_ = nullptr;
    bool headless_ = false;
    std::uint64_t structureVersion_ = 0;
};

template <class T>
std::vector<T*> Engine::FindComponents(bool includeInactive) const {
    std::vector<T*> out;
    for (auto& h : components_) {
        Component* c = h.Get();
        if (!c || c->IsBeingDestroyed()) continue;
        if (!includeInactive && !c->IsActiveAndEnabled()) continue;
        if (auto* t = detail::ComponentAs<T>(c)) out.push_back(t);
    }
    return out;
}

template <class T>
T* Engine::FindComponent(bool includeInactive) const {
    for (auto& h : components_) {
        Component* c = h.Get();
        if (!c || c->IsBeingDestroyed()) continue;
        if (!includeInactive && !c->IsActiveAndEnabled()) continue;
        if (auto* t = detail::ComponentAs<T>(c)) return t;
    }
    return nullptr;
}

template <class S>
S& Engine::GetService() {
    static_assert(std::is_base_of_v<Service, S>, "services derive from Service");
    const std::size_t slot = detail::ServiceSlot<S>();
    if (slot < services_.size() && services_[slot]) return static_cast<S&>(*services_[slot]);
    auto s = std::make_unique<S>(*this);
    S& ref = *s;
    if (slot >= services_.size()) services_.resize(slot + 1);
    services_[slot] = std::move(s);
    serviceOrder_.push_back(slot);
    return ref;
}

template <class S>
S* Engine::FindService() const {
    const std::size_t slot = detail::ServiceSlot<S>();
    return slot < services_.size() ? static_cast<S*>(services_[slot].get()) : nullptr;
}

}  // namespace platform
