#include "platform/core/Engine.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>

namespace platform {
namespace {
Engine* g_current = nullptr;
}

std::size_t detail::NewServiceSlot() {
    static std::size_t next = 0;
    return next++;
}

Engine::Engine(std::unique_ptr<Clock> clock, std::uint64_t seed)
    : clock_(clock ? std::move(clock) : std::make_unique<SteadyClock>()), random_(seed), routines_(time_) {
    time_.Reset(clock_->Now());
    previousCurrent_ = g_current;
    g_current = this;
}

Engine::~Engine() {
    // The scene goes first: its OnDestroy calls may still use services.
    roots_.ForEach([this](SceneObject& r) { TearDown(r); });
    destroyObjects_.clear();
    destroyComponents_.clear();
    roots_.Clear();
    // Reset in place, newest first: a service's destructor may still look up the older ones.
    for (auto it = serviceOrder_.rbegin(); it != serviceOrder_.rend(); ++it) services_[*it].reset();
    services_.clear();
    if (g_current == this) g_current = previousCurrent_;
}

Engine* Engine::Current() { return g_current; }

// --- Scene

SceneObject& Engine::CreateObject(std::string name, SceneObject* parent) {
    auto obj = std::make_unique<SceneObject>(*this, std::move(name));
    SceneObject& ref = *obj;
    TouchStructure();
    if (parent) {
        ref.parent_ = parent;
        parent->children_.PushBack(std::move(obj));
        ref.activeInHierarchy_ = parent->activeInHierarchy_;
    } else {
        roots_.PushBack(std::move(obj));
    }
    return ref;
}

SceneObject& Engine::Instantiate(const TemplateRef& tmpl, SceneObject* parent) {
    ++instantiateDepth_;
    SceneObject& obj = CreateObject(tmpl ? tmpl->Name() : std::string("Object"), parent);
    obj.sourceTemplate_ = tmpl;
    if (tmpl) tmpl->Build(obj);
    if (--instantiateDepth_ == 0) {
        while (!pendingCreate_.empty()) {
            auto batch = std::move(pendingCreate_);
            pendingCreate_.clear();
            for (auto& h : batch) {
                if (Component* c = h.Get()) CreateComponent(*c);
            }
        }
    }
    return obj;
}

SceneObject& Engine::Instantiate(const TemplateRef& tmpl, const glm::vec3& position, const glm::quat& rotation,
                                 SceneObject* parent) {
    // The placement is applied before the creation calls, as if the template had been authored there.
    ++instantiateDepth_;
    SceneObject& obj = Instantiate(tmpl, parent);
    obj.GetTransform().SetPositionAndRotation(position, rotation);
    --instantiateDepth_;
    if (instantiateDepth_ == 0) {
        while (!pendingCreate_.empty()) {
            auto batch = std::move(pendingCreate_);
            pendingCreate_.clear();
            for (auto& h : batch) {
                if (Component* c = h.Get()) CreateComponent(*c);
            }
        }
    }
    return obj;
}

namespace {
void MarkTree(SceneObject& o, std::vector<Component*>& comps) {
    for (std::size_t i = 0; i < o.ComponentCount(); ++i) comps.push_back(&o.ComponentAt(i));
    for (std::size_t i = 0; i < o.ChildCount(); ++i) MarkTree(o.Child(i), comps);
}
}  // namespace

void Engine::Destroy(SceneObject& object) {
    if (object.IsBeingDestroyed()) return;
    TouchStructure();
    std::vector<Component*> comps;
    MarkTree(object, comps);
    for (Component* c : comps) c->MarkBeingDestroyed();
    // Mark the objects too, so that handles can tell destruction is pending.
    std::function<void(SceneObject&)> mark = [&](SceneObject& o) {
        o.MarkBeingDestroyed();
        ++o.componentVersion_;
        for (std::size_t i = 0; i < o.ChildCount(); ++i) mark(o.Child(i));
    };
    mark(object);
    destroyObjects_.emplace_back(&object);
}

void Engine::Destroy(Component& component) {
    if (component.IsBeingDestroyed()) return;
    component.MarkBeingDestroyed();
    TouchStructure();
    ++component.GetSceneObject().componentVersion_;
    destroyComponents_.emplace_back(&component);
}

SceneObject* Engine::Find(std::string_view path) const {
    std::string_view head = path;
    std::string_view rest;
    if (auto slash = path.find('/'); slash != std::string_view::npos) {
        head = path.substr(0, slash);
        rest = path.substr(slash + 1);
    }
    for (std::size_t s = 0; s < roots_.Slots(); ++s) {
        SceneObject* r = roots_.SlotAt(s);
        if (r && r->Name() == head && !r->IsBeingDestroyed()) return rest.empty() ? r : r->FindChild(rest);
    }
    return nullptr;
}

// --- Component lifecycle

void Engine::Register(Component& c) {
    components_.emplace_back(&c);
    ListForUpdates(c);
    c.inLateList_ = true;
    c.lateKey_ = nextLateKey_++;
    lateUpdaters_.entries.push_back(UpdateEntry{c.lateKey_, Handle<Component>(&c)});
    if (instantiateDepth_ > 0) {
        pendingCreate_.emplace_back(&c);
    } else {
        CreateComponent(c);
    }
}

void Engine::CreateComponent(Component& c) {
    if (c.created_) return;
    c.created_ = true;
    c.OnCreate();
    pendingStart_.emplace_back(&c);
    startsDue_ = true;
    NotifyActivity(c);
}

void Engine::NotifyActivity(Component& c) {
    if (!c.created_ || c.pass_.destroyed) return;
    bool active = c.IsActiveAndEnabled();
    if (active) ReturnToUpdates(c);
    if (active && !c.pass_.started) startsDue_ = true;
    if (active && !c.enabledNotified_) {
        c.enabledNotified_ = true;
        c.OnEnable();
    } else if (!active && c.enabledNotified_) {
        c.enabledNotified_ = false;
        c.OnDisable();
    }
}

void Engine::RunStarts() {
    // Pending components that were inactive at the last start phase stay so until told otherwise.
    if (pendingStart_.empty() || !startsDue_) return;
    startsDue_ = false;
    auto batch = std::move(pendingStart_);
    pendingStart_.clear();
    pendingStart_.reserve(batch.size());  // most of them wait on, inactive
    for (auto& h : batch) {
        Component* c = h.Get();
        if (!c || c->pass_.started || c->pass_.destroyed) continue;
        // IsActiveAndEnabled, inline: long-inactive components are looked at in every start phase.
        const bool active = c->pass_.enabled && c->pass_.ownerActive;
        assert(active == c->IsActiveAndEnabled());
        if (active && !c->IsBeingDestroyed()) {
            c->pass_.started = true;
            c->OnStart();
        } else {
            pendingStart_.push_back(std::move(h));  // starts when it first becomes active
        }
    }
}

void Engine::ListForUpdates(Component& c) {
    c.inUpdateList_ = true;
    c.parked_ = false;
    c.updateKey_ = nextUpdateKey_++;
    updaters_.entries.push_back(UpdateEntry{c.updateKey_, Handle<Component>(&c)});
}

void Engine::ReturnToUpdates(Component& c) {
    if (c.parked_ && !c.pass_.asleep) {
        c.parked_ = false;
        c.inUpdateList_ = true;
        Return(updaters_, c.updateKey_, c);
    }
    if (c.parkedLate_) {
        c.parkedLate_ = false;
        c.inLateList_ = true;
        Return(lateUpdaters_, c.lateKey_, c);
    }
}

void Engine::Return(UpdateList& list, std::uint64_t key, Component& c) {
    UpdateEntry entry{key, Handle<Component>(&c)};
    // Behind the running pass: it would not have been called in this pass had it stayed.
    if (list.running && key < list.cursor) {
        list.later.push_back(std::move(entry));
        return;
    }
    auto& r = list.returning;
    const auto from = r.begin() + static_cast<std::ptrdiff_t>(list.taken);
    const auto at = std::upper_bound(from, r.end(), key, [](std::uint64_t k, const UpdateEntry& e) { return k < e.key; });
    r.insert(at, std::move(entry));
    ++list.inserted;
}

void Engine::RunUpdates(bool late) {
    if (late) {
        RunUpdateList<true>(lateUpdaters_);
    } else {
        RunUpdateList<false>(updaters_);
    }
}

// The pass flags as one word, and words that pick and expect flags in it: a component whose word, masked,
// equals the expected word is to be called in that pass.
template <bool kLate>
struct Engine::CallWord {
    static std::uint64_t Of(const Component::PassFlags& f) {
        static_assert(sizeof(Component::PassFlags) == sizeof(std::uint64_t));
        std::uint64_t w;
        std::memcpy(&w, &f, sizeof w);
        return w;
    }
    static Component::PassFlags Expected() {
        Component::PassFlags f;
        f.ownerActive = true;
        f.enabled = true;
        f.started = true;
        f.destroyed = false;
        f.skipsUpdate = false;
        f.skipsLateUpdate = false;
        f.updatesPaused = false;
        f.asleep = false;
        return f;
    }
    static Component::PassFlags Tested() {
        Component::PassFlags f = Expected();
        f.destroyed = true;
        (kLate ? f.skipsLateUpdate : f.skipsUpdate) = true;
        if (!kLate) f.updatesPaused = f.asleep = true;
        return f;
    }
    // Every flag is 0 or 1, so times 0xff makes a byte mask of the tested ones.
    static inline const std::uint64_t mask = Of(Tested()) * 0xffu;
    static inline const std::uint64_t expected = Of(Expected());
};

template <bool kLate>
Engine::Verdict Engine::Judge(Component* c) {
    if (!c) return Verdict::Drop;
    if ((CallWord<kLate>::Of(c->pass_) & CallWord<kLate>::mask) == CallWord<kLate>::expected)
        return Verdict::Call;
    const Component::PassFlags& f = c->pass_;
    if (f.destroyed) return Verdict::Drop;
    bool& listed = kLate ? c->inLateList_ : c->inUpdateList_;
    if (kLate ? f.skipsLateUpdate : (f.skipsUpdate || f.updatesPaused)) {
        listed = false;
        return Verdict::Drop;
    }
    // IsActiveAndEnabled, inline: this runs for every listed component in every frame.
    if (!f.enabled || !f.ownerActive || (!kLate && f.asleep)) {
        listed = false;
        (kLate ? c->parkedLate_ : c->parked_) = true;
        return Verdict::Drop;
    }
    return f.started ? Verdict::Call : Verdict::Keep;
}

template <bool kLate>
void Engine::RunUpdateList(UpdateList& list) {
    // The entries are walked in place: those that stay move down over those that leave (in a frame where
    // none leaves nothing is written), and the returning ones are merged in by key as the pass goes, into
    // the room left by leavers. Should a returning entry find no room, the pass goes on copying into the
    // scratch list. Components created during the pass are appended and wait for the next frame; the dead,
    // those that do not update and the inactive are dropped.
    // Only the calls can change the lists, so the pass keeps its place in locals, tells the list where it
    // is (for Return) just before each call and looks at the returning entries again just after it. While
    // no returning entry waits, a shorter loop walks the entries alone.
    std::vector<UpdateEntry>& in = list.entries;
    std::vector<UpdateEntry>& out = list.scratch;
    out.clear();
    bool copying = false;
    const std::size_t count = in.size();
    std::size_t i = 0;
    std::size_t kept = 0;  // entries that stay, at the front of `in` (or in `out` once copying)
    std::size_t taken = 0;
    std::size_t returning = list.returning.size();
    list.running = true;
    list.taken = 0;
    const auto call = [&list, &taken](Component& c, std::uint64_t key) {
        list.cursor = key;
        list.taken = taken;
        if constexpr (kLate) {
            c.OnLateUpdate();
        } else {
            c.OnUpdate();
        }
    };
    for (;;) {
        if (taken == returning && !copying) {
            const std::size_t inserted = list.inserted;
            while (i < count) {
                UpdateEntry& e = in[i++];
                Component* c = e.component.Get();
                const Verdict v = Judge<kLate>(c);
                if (v == Verdict::Drop) continue;
                const std::uint64_t key = e.key;
                if (kept != i - 1) in[kept] = std::move(e);
                ++kept;
                if (v == Verdict::Keep) continue;
                call(*c, key);
                if (list.inserted != inserted) break;
            }
            returning = list.returning.size();
            if (taken == returning) break;
        }
        UpdateEntry* e;
        if (taken < returning && (i >= count || list.returning[taken].key < in[i].key)) {
            if (!copying && kept == i) {
                out.reserve(count + returning);
                for (std::size_t k = 0; k < kept; ++k) out.push_back(std::move(in[k]));
                copying = true;
            }
            e = &list.returning[taken++];
        } else if (i < count) {
            e = &in[i++];
        } else {
            break;
        }
        Component* c = e->component.Get();
        const Verdict v = Judge<kLate>(c);
        if (v == Verdict::Drop) continue;
        // Kept before the call, which may add entries and move these lists.
        const std::uint64_t key = e->key;
        if (copying) {
            out.push_back(std::move(*e));
        } else {
            if (&in[kept] != e) in[kept] = std::move(*e);
            ++kept;
        }
        if (v == Verdict::Keep) continue;
        call(*c, key);
        returning = list.returning.size();
    }
    if (copying) {
        for (std::size_t k = count; k < in.size(); ++k) out.push_back(std::move(in[k]));
        in.swap(out);
        out.clear();
    } else if (kept < count) {
        for (std::size_t k = count; k < in.size(); ++k) in[kept++] = std::move(in[k]);
        in.erase(in.begin() + static_cast<std::ptrdiff_t>(kept), in.end());
    }
    auto& r = list.returning;
    r.erase(r.begin(), r.begin() + static_cast<std::ptrdiff_t>(taken));
    list.taken = 0;
    list.running = false;
    if (!list.later.empty()) {
        for (auto& e : list.later) r.push_back(std::move(e));
        list.later.clear();
        std::sort(r.begin(), r.end(), [](const UpdateEntry& a, const UpdateEntry& b) { return a.key < b.key; });
    }
}

template <class Fn>
void Engine::ForEachLive(Fn fn) {
    const std::size_t count = components_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = components_[i].Get();
        if (c && c->created_ && !c->pass_.destroyed && c->IsActiveAndEnabled()) fn(*c);
    }
}

void Engine::TearDown(Component& c) {
    if (c.pass_.destroyed) return;
    if (c.enabledNotified_) {
        c.enabledNotified_ = false;
        if (c.created_) c.OnDisable();
    }
    routines_.StopAllOf(c);
    c.pass_.destroyed = true;
    if (c.created_) c.OnDestroy();
    ++deadComponents_;
}

void Engine::TearDown(SceneObject& o) {
    o.MarkBeingDestroyed();
    for (std::size_t i = 0; i < o.components_.size(); ++i) TearDown(*o.components_[i]);
    o.children_.ForEach([this](SceneObject& c) { TearDown(c); });
}

void Engine::Detach(SceneObject& o) {
    ChildList& list = o.parent_ ? o.parent_->children_ : roots_;
    const std::size_t slot = list.SlotOf(o);
    if (slot < list.Slots()) list.Take(slot);
}

void Engine::ProcessDestroyQueue() {
    while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
        TouchStructure();
        auto comps = std::move(destroyComponents_);
        destroyComponents_.clear();
        for (auto& h : comps) {
            Component* c = h.Get();
            if (!c) continue;
            TearDown(*c);
            auto& list = c->owner_->components_;
            auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == c; });
            if (it != list.end()) list.erase(it);
        }
        auto objs = std::move(destroyObjects_);
        destroyObjects_.clear();
        for (auto& h : objs) {
            SceneObject* o = h.Get();
            if (!o) continue;
            TearDown(*o);
            Detach(*o);
        }
    }
    Compact();
}

void Engine::Compact() {
    // Dropping dead handles is linear, so do it only when they are a good share of the list.
    if (deadComponents_ < 64 && deadComponents_ * 4 < components_.size()) return;
    components_.erase(std::remove_if(components_.begin(), components_.end(), [](const auto& h) { return !h.Get(); }),
                      components_.end());
    deadComponents_ = 0;
}

// --- Frame loop

Engine::HookId Engine::AddFrameHook(FramePhase phase, std::function<void()> hook) {
    HookId id = nextHookId_++;
    if (!hook) hooksToDrop_ = true;
    hooks_[static_cast<std::size_t>(phase)].push_back(Hook{id, std::move(hook)});
    return id;
}

void Engine::RemoveFrameHook(HookId id) {
    for (auto& list : hooks_) {
        for (auto& h : list) {
            if (h.id == id) {
                h.fn = nullptr;  // dropped by the next compaction
                hooksToDrop_ = true;
            }
        }
    }
    if (runningHooks_ == 0) CompactHooks();
}

void Engine::CompactHooks() {
    if (!hooksToDrop_) return;  // it runs after every phase's hooks: most frames drop none
    hooksToDrop_ = false;
    for (auto& list : hooks_) {
        list.erase(std::remove_if(list.begin(), list.end(), [](const Hook& h) { return !h.fn; }), list.end());
    }
}

void Engine::RunHooks(FramePhase phase) {
    auto& list = hooks_[static_cast<std::size_t>(phase)];
    if (list.empty()) return;
    // A hook may add hooks (run from the next frame) or remove hooks (skipped from now on). The function is
    // copied for the call because adding may move the list; hooks capture little, so this does not allocate.
    ++runningHooks_;
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (!list[i].fn) continue;
        std::function<void()> fn = list[i].fn;
        fn();
    }
    if (--runningHooks_ == 0) CompactHooks();
}

void Engine::Tick() {
    time_.BeginFrame(clock_->Now());
    RunHooks(FramePhase::Input);
    RunHooks(FramePhase::PointerEvents);
    RunHooks(FramePhase::Physics);
    RunStarts();
    RunUpdates(false);
    routines_.Step();
    RunHooks(FramePhase::Tweens);
    RunUpdates(true);
    RunHooks(FramePhase::Render);
    ProcessDestroyQueue();
    RunHooks(FramePhase::EndOfFrame);
}

void Engine::Step(double dt) {
    if (ManualClock* m = GetManualClock()) m->Advance(dt);
    Tick();
}

void Engine::StepFrames(int frames, double dt) {
    for (int i = 0; i < frames; ++i) Step(dt);
}

void Engine::StepSeconds(double seconds, double dt) {
    if (dt <= 0.0) return;
    auto frames = static_cast<int>(std::ceil(seconds / dt - 1e-9));
    StepFrames(frames, dt);
}

// --- Application events

void Engine::SendPause(bool paused) {
    ForEachLive([paused](Component& c) { c.OnPause(paused); });
    ApplicationPaused.Raise(paused);
}

void Engine::SendFocus(bool focused) {
    ForEachLive([focused](Component& c) { c.OnFocus(focused); });
    ApplicationFocusChanged.Raise(focused);
}

void Engine::SendQuit() {
    ForEachLive([](Component& c) { c.OnQuit(); });
    ApplicationQuitting.Raise();
}

}  // namespace platform
