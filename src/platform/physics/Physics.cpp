/*
 * Keeps the enabled box colliders in a dense array whose index also addresses their world bounds
 * in the grid, and answers ray queries, box queries and trigger overlaps from the two. Transform
 * notices only queue objects in moved_; Sync turns the queue into new bounds, and the queries and
 * the trigger pass run it first. Indices change whenever a collider leaves, so pairs and
 * tie-breaks go by serial instead. The frame hook runs StepTriggers, which rebuilds the overlaps
 * and tells listeners the difference from pairs_, while Unregister ends the pairs of a leaving
 * collider at once.
 */
#include "platform/physics/Physics.h"

#include "platform/physics/BoxCollider.h"
#include "platform/physics/TriggerListener.h"

#include <algorithm>

namespace platform {

Physics::Physics(Engine& engine) : engine_(engine) {
    hook_ = engine_.AddFrameHook(FramePhase::Physics, [this] { StepTriggers(); });
}

Physics::~Physics() {
    // The hook's lambda holds this, so it must not outlive the service; the same goes for the
    // listener pointers cleared below.
    engine_.RemoveFrameHook(hook_);
    for (Entry& e : entries_) {
        if (BoxCollider* c = e.collider.Get()) c->GetTransform().SetListener(nullptr);
    }
}

// --- Registration

void Physics::Register(BoxCollider& c) {
    if (c.slot_ != BoxCollider::kUnregistered) return;
    // The entry and its grid box are appended together, so one index serves both: with three
    // colliders registered, the next gets slot 3.
    c.slot_ = static_cast<std::uint32_t>(entries_.size());
    entries_.push_back(Entry{Handle<BoxCollider>(c), nextSerial_++, c.IsTrigger()});
    grid_.Add(c.WorldBounds());  // reading the world values first: from now on every move is told
    c.GetTransform().SetListener(this);
    if (c.IsTrigger()) SetListedAsTrigger(c, true);
    pairsStale_ = true;
}

void Physics::Unregister(BoxCollider& c) {
    if (c.slot_ == BoxCollider::kUnregistered) return;
    std::uint32_t slot = c.slot_;
    std::uint64_t serial = entries_[slot].serial;
    // The entry's flag is asked, not the collider's, because it records whether the collider is in
    // triggers_.
    if (entries_[slot].trigger) SetListedAsTrigger(c, false);

    // Take the pairs out before anyone hears of them, so a listener that changes colliders sees a
    // consistent service.
    std::vector<Pair> ended;
    auto involved = [serial](const Pair& p) { return p.a == serial || p.b == serial; };
    std::copy_if(pairs_.begin(), pairs_.end(), std::back_inserter(ended), involved);
    pairs_.erase(std::remove_if(pairs_.begin(), pairs_.end(), involved), pairs_.end());

    auto last = static_cast<std::uint32_t>(entries_.size() - 1);
    if (slot != last) {
        // The last entry fills the gap and learns its new index. Removing slot 1 of 5 moves entry
        // 4 to slot 1, and the grid has to make the same swap or boxes and entries no longer
        // match.
        entries_[slot] = std::move(entries_[last]);
        entries_[slot].collider->slot_ = slot;
    }
    entries_.pop_back();
    grid_.SwapRemove(slot);
    // Cleared before StopWatching, which would otherwise find this collider still registered and
    // keep the transform watched.
    c.slot_ = BoxCollider::kUnregistered;
    StopWatching(c);

    for (const Pair& p : ended) DeliverExit(p);
}

void Physics::Refresh(BoxCollider& c) {
    // The collider must be registered: slot_ is used as an index without a check.
    Entry& e = entries_[c.slot_];
    if (e.trigger != c.IsTrigger()) {
        e.trigger = c.IsTrigger();
        SetListedAsTrigger(c, e.trigger);
    }
    grid_.Set(c.slot_, c.WorldBounds());
    pairsStale_ = true;
}

void Physics::SetListedAsTrigger(BoxCollider& c, bool listed) {
    if (listed) {
        triggers_.emplace_back(&c);
        return;
    }
    auto it = std::find(triggers_.begin(), triggers_.end(), Handle<BoxCollider>(c));
    if (it == triggers_.end()) return;
    *it = std::move(triggers_.back());
    triggers_.pop_back();
}

void Physics::StopWatching(BoxCollider& c) {
    // The transform stays watched while another collider of the same object is registered.
    SceneObject& owner = c.GetSceneObject();
    for (std::size_t i = 0; i < owner.ComponentCount(); ++i) {
        auto* other = dynamic_cast<BoxCollider*>(&owner.ComponentAt(i));
        if (other && other->slot_ != BoxCollider::kUnregistered) return;
    }
    Transform& t = owner.GetTransform();
    if (t.Listener() == this) t.SetListener(nullptr);
    // A pending entry of the object stays: the sync finds no registered collider there and skips it.
}

void Physics::OnTransformChanged(Transform& transform) {
    // Queues the object and not a collider, since one transform can carry several boxes.
    moved_.push_back(transform.Owner().GetHandle());
}

void Physics::Sync() const {
    // Reading the world values in WorldBounds makes each transform up to date, so the next move is told
    // again.
    for (std::size_t k = 0; k < moved_.size(); ++k) {
        SceneObject* found = moved_[k].Get();
        if (!found) continue;
        SceneObject& owner = *found;
        for (std::size_t i = 0; i < owner.ComponentCount(); ++i) {
            auto* c = dynamic_cast<BoxCollider*>(&owner.ComponentAt(i));
            // The slot is tested before Set because an unregistered collider has no box in the
            // grid. Pairs go stale only when Set returns true.
            if (c && c->slot_ != BoxCollider::kUnregistered && grid_.Set(c->slot_, c->WorldBounds())) {
                pairsStale_ = true;
            }
        }
    }
    moved_.clear();
    grid_.Maintain();
}

// --- Queries

bool Physics::Accepts(const BoxCollider& c, LayerMask mask) const {
    // A mask of 0 accepts nothing, whatever the layer.
    if (c.IsTrigger() && !queriesHitTriggers) return false;
    return (LayerTable::Bit(c.GetSceneObject().Layer()) & mask) != 0;
}

// Shared walk of Raycast and RaycastAll. With nearestOnly each accepted hit lowers cutoff, which
// is also returned to the grid's walk, and onHit may run several times, the last call being the
// answer. Without it cutoff stays at maxDistance and every accepted hit is reported.
template <class Fn>
void Physics::CastRay(const Ray& ray, float maxDistance, LayerMask mask, bool nearestOnly, Fn&& onHit) const {
    Sync();
    PreparedRay prepared(ray);
    float cutoff = maxDistance;
    // 0 means no hit yet, as serials start at 1; a first hit at exactly maxDistance is therefore
    // not taken for a tie.
    std::uint64_t cutoffSerial = 0;
    grid_.VisitRay(prepared, maxDistance, [&](std::uint32_t id) {
        float t = 0.f;
        if (!ColliderGrid::IntersectRay(prepared, grid_.Box(id), cutoff, t)) return cutoff;
        const Entry& e = entries_[id];
        // After a hit by serial 7 at distance 5, serial 9 at 5 is passed over here, while serial 3
        // at 5 goes on to replace it.
        if (nearestOnly && t == cutoff && cutoffSerial != 0 && e.serial > cutoffSerial) return cutoff;
        // Filtered before cutoff changes, so that a collider the caller does not want cannot hide
        // one behind it.
        if (!Accepts(*e.collider, mask)) return cutoff;
        onHit(e, t);
        if (nearestOnly) {
            cutoff = t;
            cutoffSerial = e.serial;
        }
        return cutoff;
    });
}

std::optional<RaycastHit> Physics::Raycast(const Ray& ray, float maxDistance, LayerMask mask) const {
    const Entry* best = nullptr;
    float bestT = 0.f;
    CastRay(ray, maxDistance, mask, true, [&](const Entry& e, float t) {
        best = &e;
        bestT = t;
    });
    if (!best) return std::nullopt;
    BoxCollider& c = *best->collider;
    return RaycastHit{ray.GetPoint(bestT), bestT, Handle<BoxCollider>(c), c.GetSceneObject().GetHandle()};
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, LayerMask mask) const {
    // Sort keys, parallel to hits: distance first, then serial for ties.
    std::vector<std::pair<float, std::uint64_t>> order;
    std::vector<RaycastHit> hits;
    CastRay(ray, maxDistance, mask, false, [&](const Entry& e, float t) {
        order.emplace_back(t, e.serial);
        BoxCollider& c = *e.collider;
        hits.push_back(
            RaycastHit{ray.GetPoint(t), t, Handle<BoxCollider>(c), c.GetSceneObject().GetHandle()});
    });
    std::vector<std::size_t> index(hits.size());
    for (std::size_t i = 0; i < index.size(); ++i) index[i] = i;
    // Sorting indices leaves keys and hits aligned until the final move. Keys (4, 9), (2.5, 7),
    // (4, 3) give the index order 1, 2, 0.
    std::sort(index.begin(), index.end(), [&](std::size_t x, std::size_t y) { return order[x] < order[y]; });
    std::vector<RaycastHit> sorted;
    sorted.reserve(hits.size());
    for (std::size_t i : index) sorted.push_back(std::move(hits[i]));
    return sorted;
}

std::vector<Handle<BoxCollider>> Physics::OverlapBox(const Bounds& box, LayerMask mask) const {
    Sync();
    std::vector<std::pair<std::uint64_t, Handle<BoxCollider>>> found;
    grid_.VisitBox(box, [&](std::uint32_t id) {
        // The stored bounds decide the overlap, not the fact that the grid visited the collider.
        if (!grid_.Box(id).Overlaps(box)) return;
        const Entry& e = entries_[id];
        if (Accepts(*e.collider, mask)) found.emplace_back(e.serial, e.collider);
    });
    // Slots are reshuffled by removals, so only the serial gives the order of enabling.
    std::sort(found.begin(), found.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    std::vector<Handle<BoxCollider>> out;
    out.reserve(found.size());
    for (auto& f : found) out.push_back(std::move(f.second));
    return out;
}

// --- Triggers

void Physics::StepTriggers() {
    Sync();  // also keeps the list of moved transforms from growing in frames without queries
    // With no triggers left the pass must still run while pairs_ has entries: a trigger turned
    // into a plain collider by Refresh has pairs to end.
    if (!pairsStale_ || (triggers_.empty() && pairs_.empty())) return;
    // Cleared before any listener runs, so a change made by a listener counts for the next pass.
    pairsStale_ = false;

    std::vector<Pair> now;
    for (const Handle<BoxCollider>& t : triggers_) {
        const std::uint32_t i = t->slot_;
        const Entry& trigger = entries_[i];
        const Bounds box = grid_.Box(i);
        const SceneObject* owner = &trigger.collider->GetSceneObject();
        grid_.VisitBox(box, [&](std::uint32_t j) {
            if (j == i) return;
            const Entry& other = entries_[j];
            // Two triggers make one pair, found from the earlier one.
            if (other.trigger && other.serial < trigger.serial) return;
            // Colliders of one object never form a pair with each other.
            if (&other.collider->GetSceneObject() == owner) return;
            if (!grid_.Box(j).Overlaps(box)) return;
            // The lower serial goes first whichever side is the trigger: trigger 5 over plain
            // collider 2 is stored as (2, 5).
            bool first = trigger.serial < other.serial;
            now.push_back(first ? Pair{trigger.serial, other.serial, trigger.collider, other.collider}
                                : Pair{other.serial, trigger.serial, other.collider, trigger.collider});
        });
    }
    // set_difference needs both ranges sorted; pairs_ is kept that way throughout.
    std::sort(now.begin(), now.end());

    std::vector<Pair> ended;
    // With pairs_ (1,4), (2,3) and now (2,3), (2,5), ended is (1,4) and started is (2,5). The
    // ended pairs are copied from pairs_, so they bring the told flags that DeliverExit reads.
    std::set_difference(pairs_.begin(), pairs_.end(), now.begin(), now.end(), std::back_inserter(ended));
    std::vector<Pair> started;
    std::set_difference(now.begin(), now.end(), pairs_.begin(), pairs_.end(), std::back_inserter(started));

    if (!ended.empty()) {
        std::vector<Pair> kept;
        // Kept pairs also come from pairs_, because those in now have both told flags false and
        // would lose their later exits.
        std::set_difference(pairs_.begin(), pairs_.end(), ended.begin(), ended.end(),
                            std::back_inserter(kept));
        // Replaced before the exits go out, so a listener that unregisters a collider does not end
        // the same pair a second time.
        pairs_ = std::move(kept);
        for (const Pair& p : ended) DeliverExit(p);
    }

    // Listeners may disable colliders while enters are handed out: a pair whose collider left (or came back
    // as a new registration) in the meantime is not entered, and one that ended after one side was told
    // tells only that side the exit.
    for (Pair p : started) {
        if (!IsCurrent(p.colliderA, p.a) || !IsCurrent(p.colliderB, p.b)) continue;
        // Flag and insertion come before the call: if the listener unregisters a collider,
        // Unregister finds the pair and sends the exit to side A alone.
        p.toldA = true;
        pairs_.insert(std::upper_bound(pairs_.begin(), pairs_.end(), p), p);
        Deliver(*p.colliderA, *p.colliderB, true);
        // Searched again by serial, since the listener may have removed the pair or shifted the
        // vector's elements.
        Pair* still = FindPair(p.a, p.b);
        if (!still) continue;
        still->toldB = true;
        Deliver(*p.colliderB, *p.colliderA, true);
    }
}

bool Physics::IsCurrent(const Handle<BoxCollider>& h, std::uint64_t serial) const {
    BoxCollider* c = h.Get();
    // The serial tells registrations apart: a collider disabled and enabled again has a live
    // handle and a slot, but a new serial.
    return c && c->slot_ != BoxCollider::kUnregistered && entries_[c->slot_].serial == serial;
}

Physics::Pair* Physics::FindPair(std::uint64_t a, std::uint64_t b) {
    // The handles can stay empty because the ordering compares only the serials.
    Pair key{a, b, {}, {}};
    auto it = std::lower_bound(pairs_.begin(), pairs_.end(), key);
    return (it != pairs_.end() && it->a == a && it->b == b) ? &*it : nullptr;
}

void Physics::DeliverExit(const Pair& p) {
    BoxCollider* a = p.colliderA.Get();
    BoxCollider* b = p.colliderB.Get();
    // If either collider is gone, neither side is told.
    if (!a || !b) return;
    if (p.toldA) Deliver(*a, *b, false);
    if (p.toldB) Deliver(*b, *a, false);
}

void Physics::Deliver(BoxCollider& self, BoxCollider& other, bool enter) {
    SceneObject& owner = self.GetSceneObject();
    if (owner.IsBeingDestroyed()) return;
    // Gathered as handles first, because a listener may add or destroy components while the calls
    // are going on.
    std::vector<Handle<Component>> listeners;
    for (std::size_t i = 0; i < owner.ComponentCount(); ++i) {
        Component& c = owner.ComponentAt(i);
        if (dynamic_cast<TriggerListener*>(&c)) listeners.emplace_back(&c);
    }
    Handle<BoxCollider> otherHandle(other);
    for (auto& h : listeners) {
        Component* c = h.Get();
        // Checked just before each call, as an earlier listener may have switched this one off.
        if (!c || c->IsBeingDestroyed() || c->GetSceneObject().IsBeingDestroyed() || !c->IsActiveAndEnabled())
            continue;
        // The reference must not be used once its collider is gone, so the remaining listeners are
        // not told.
        if (!otherHandle) return;
        // TriggerListener is not related to Component by inheritance, so only a dynamic_cast can
        // cross over.
        auto* listener = dynamic_cast<TriggerListener*>(c);
        if (enter) {
            listener->OnTriggerEnter(other);
        } else {
            listener->OnTriggerExit(other);
        }
    }
}

}  // namespace platform
