/*
 * Keeps the scene tree: a parent, or the engine for roots, owns its children through a ChildList
 * of slots, and an object remembers its slot as a hint. A child taken out during a walk leaves an
 * empty slot, and Pack closes gaps only when no walk runs, so a slot number and a child index can
 * differ. A move to another parent has a fixed order: read the world pose, leave the old list,
 * join the new one, set parent_, then let FinishReparent rebuild the pose, update activity and
 * tell the components.
 */
#include "platform/core/SceneObject.h"

#include "platform/core/Engine.h"

#include <algorithm>
#include <unordered_set>

namespace platform {

// --- ChildList

namespace {
constexpr std::size_t kNoSlot = static_cast<std::size_t>(-1);
}

ChildList::~ChildList() { Clear(); }

void ChildList::SetSlot(std::size_t slot) const {
    if (SceneObject* o = slots_[slot].get()) o->siblingSlot_ = slot;
}

void ChildList::Pack() const {
    // Packing during a walk would shift children under the walker. Otherwise A, gap, B becomes A,
    // B, and the slot remembered by B goes from 2 to 1.
    if (walkers_ > 0 || live_ == slots_.size()) return;
    std::size_t to = 0;
    for (std::size_t from = 0; from < slots_.size(); ++from) {
        if (!slots_[from]) continue;
        if (to != from) slots_[to] = std::move(slots_[from]);
        SetSlot(to++);
    }
    slots_.resize(to);
}

SceneObject& ChildList::AtWithGaps(std::size_t i) const {
    Pack();
    if (live_ == slots_.size()) return *slots_[i];
    // Inside a walk with empty slots: count the way there.
    for (const auto& o : slots_) {
        // Only filled slots count i down: with A, gap, B and i = 1, A lowers it to 0, the gap is
        // skipped and B is returned.
        if (o && i-- == 0) return *o;
    }
    return *slots_.back();  // out of range, as an index past the end of a vector would be
}

void ChildList::PushBack(std::unique_ptr<SceneObject> object) {
    slots_.push_back(std::move(object));
    ++live_;
    SetSlot(slots_.size() - 1);
}

std::size_t ChildList::SlotOf(const SceneObject& object) const {
    const std::size_t hint = object.siblingSlot_;
    // The remembered slot is trusted only if it still holds this object; otherwise a scan finds
    // the right one and repairs the hint. An object not in the list gives slots_.size(), which
    // callers must check for.
    if (hint < slots_.size() && slots_[hint].get() == &object) return hint;
    for (std::size_t s = 0; s < slots_.size(); ++s) {
        if (slots_[s].get() == &object) {
            object.siblingSlot_ = s;
            return s;
        }
    }
    return slots_.size();
}

std::size_t ChildList::IndexOf(std::size_t slot) const {
    if (slot >= slots_.size()) return 0;
    // Bound to the object before Pack, which may move it to another slot; its siblingSlot_ is then
    // the current one. The slot must be a filled one.
    const SceneObject& object = *slots_[slot];
    Pack();
    if (live_ == slots_.size()) return object.siblingSlot_;
    std::size_t index = 0;
    for (std::size_t s = 0; s < slot; ++s) index += slots_[s] ? 1 : 0;
    return index;
}

std::unique_ptr<SceneObject> ChildList::Take(std::size_t slot) {
    std::unique_ptr<SceneObject> object = std::move(slots_[slot]);
    if (!object) return object;
    --live_;
    object->siblingSlot_ = kNoSlot;
    // During a walk the gap stays, so the other children keep their slots. Otherwise gaps at the
    // end go at once and the rest wait until more than half the slots are empty: 6 of 10 packs, 5
    // of 10 does not.
    if (walkers_ == 0) {
        while (!slots_.empty() && !slots_.back()) slots_.pop_back();
        if (2 * EmptySlots() > slots_.size()) Pack();
    }
    return object;
}

void ChildList::MoveTo(std::size_t slot, std::size_t index) {
    std::unique_ptr<SceneObject> object = std::move(slots_[slot]);
    slots_.erase(slots_.begin() + static_cast<std::ptrdiff_t>(slot));
    std::size_t at = 0;
    // The index counts live children with the moved one already removed. Moving slot 0 of A, B, C,
    // D to index 2 leaves B, C, D, stops at 2 and gives B, C, A, D; only slots 0 to 2 need
    // renumbering.
    for (std::size_t seen = 0; at < slots_.size() && seen < index; ++at) seen += slots_[at] ? 1 : 0;
    slots_.insert(slots_.begin() + static_cast<std::ptrdiff_t>(at), std::move(object));
    for (std::size_t s = std::min(slot, at); s <= std::max(slot, at) && s < slots_.size(); ++s) SetSlot(s);
}

void ChildList::Clear() {
    // The children are moved out first, so anything their destructors reach finds this list
    // already empty.
    auto old = std::move(slots_);
    slots_.clear();
    live_ = 0;
    old.clear();
}

// --- SceneObject

SceneObject::SceneObject(Engine& engine, std::string name)
    : engine_(engine), name_(std::move(name)), transform_(*this) {}

SceneObject::~SceneObject() {
    // Children go first so that nothing below refers to a half-destroyed parent.
    children_.Clear();
    // Cleared here rather than by member destruction, so the components go while the name and
    // transform still exist.
    components_.clear();
}

void SceneObject::SetLayerRecursively(int layer) {
    layer_ = layer;
    children_.ForEach([layer](SceneObject& c) { c.SetLayerRecursively(layer); });
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    // A root counts as having an active parent. Under an inactive parent only activeSelf_ changes,
    // and the early return below notifies nobody.
    UpdateActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
}

void SceneObject::UpdateActiveInHierarchy(bool parentActive) {
    bool now = parentActive && activeSelf_;
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    engine_.TouchStructure();
    // All flags are set before the first notification, so no component is told while a sibling
    // still carries the old state.
    for (auto& c : components_) c->pass_.ownerActive = now;
    // Components are told before the children below them, in order.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        // Visited by index with the size read again each round, so a component attached during a
        // notification cannot invalidate the loop.
        Component& c = *components_[i];
        if (!now) engine_.Routines().StopAllOf(c);
        engine_.NotifyActivity(c);
    }
    children_.ForEach([now](SceneObject& c) { c.UpdateActiveInHierarchy(now); });
}

std::size_t SceneObject::SiblingIndex() const {
    const ChildList& list = parent_ ? parent_->children_ : engine_.roots_;
    return list.IndexOf(list.SlotOf(*this));
}

void SceneObject::SetSiblingIndex(std::size_t index) {
    ChildList& list = SiblingList();
    const std::size_t slot = list.SlotOf(*this);
    if (slot == list.Slots()) return;
    const std::size_t from = list.IndexOf(slot);
    // Too large an index means the last place. The object was found in the list, so Size() is at
    // least 1 here.
    if (index >= list.Size()) index = list.Size() - 1;
    if (from == index) return;
    engine_.TouchStructure();
    // The slot is looked up again because IndexOf may have packed the list.
    list.MoveTo(list.SlotOf(*this), index);
}

bool SceneObject::IsDescendantOf(const SceneObject& other) const {
    for (const SceneObject* p = parent_; p; p = p->parent_) {
        if (p == &other) return true;
    }
    return false;
}

bool SceneObject::SamePose(const SceneObject* a, const SceneObject* b) {
    if (a == b) return true;
    // Equal world values of the two parents leave every world value below the moved object as it was.
    static const glm::mat4 kIdentity(1.f);
    const Transform* ta = a ? &a->transform_ : nullptr;
    const Transform* tb = b ? &b->transform_ : nullptr;
    const glm::mat4& ma = ta ? ta->LocalToWorld() : kIdentity;
    const glm::mat4& mb = tb ? tb->LocalToWorld() : kIdentity;
    // Compared exactly, so nearly equal poses count as different and merely cost a rebuild.
    // Rotation and scale are checked too because a matrix does not determine them: scale (-1, -1,
    // 1) equals a half turn about z.
    if (ma != mb) return false;
    const glm::quat ra = ta ? ta->Rotation() : glm::quat(1.f, 0.f, 0.f, 0.f);
    const glm::quat rb = tb ? tb->Rotation() : glm::quat(1.f, 0.f, 0.f, 0.f);
    const glm::vec3 sa = ta ? ta->LossyScale() : glm::vec3(1.f);
    const glm::vec3 sb = tb ? tb->LossyScale() : glm::vec3(1.f);
    return ra == rb && sa == sb;
}

ChildList& SceneObject::SiblingList() {
    return parent_ ? parent_->children_ : engine_.roots_;
}

void SceneObject::SetParent(SceneObject* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    if (parent == this || (parent && parent->IsDescendantOf(*this))) return;  // would make a cycle
    // The world pose is only needed when it has to be rebuilt under a parent posed otherwise.
    const bool samePose = SamePose(parent_, parent);
    glm::vec3 pos(0.f);
    glm::quat rot(1.f, 0.f, 0.f, 0.f);
    glm::vec3 scale(1.f);
    // Read while parent_ is still the old parent; afterwards the same calls would answer for the
    // new one.
    if (!samePose) {
        pos = transform_.Position();
        rot = transform_.Rotation();
        scale = transform_.LossyScale();
    }

    ChildList& from = SiblingList();
    const std::size_t at = from.SlotOf(*this);
    if (at == from.Slots()) return;  // not in its list: nothing to move
    engine_.TouchStructure();
    std::unique_ptr<SceneObject> self = from.Take(at);
    ChildList& to = parent ? parent->children_ : engine_.roots_;
    to.PushBack(std::move(self));
    parent_ = parent;
    FinishReparent(pos, rot, scale, worldPositionStays, samePose);
}

void SceneObject::FinishReparent(const glm::vec3& pos, const glm::quat& rot, const glm::vec3& scale,
                                 bool worldPositionStays, bool samePose) {
    if (!samePose) {
        // Cleared first so that MarkDirty starts from the same state whether or not the world
        // values were already stale.
        transform_.worldDirty_ = false;
        transform_.MarkDirty();
    }
    if (worldPositionStays && !samePose) {
        transform_.SetPosition(pos);
        transform_.SetRotation(rot);
        glm::vec3 parentScale = parent_ ? parent_->transform_.LossyScale() : glm::vec3(1.f);
        glm::vec3 local = scale;
        for (int i = 0; i < 3; ++i) {
            // World scale 6 under a parent scale of 2 becomes local 3. On an axis where the parent
            // scale is 0 no local value could restore it, so the world value is used undivided.
            if (parentScale[i] != 0.f) local[i] = scale[i] / parentScale[i];
        }
        transform_.SetLocalScale(local);
    }
    // Activity is settled before the callbacks, so OnParentChanged sees the state under the new
    // parent.
    UpdateActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
    for (std::size_t i = 0; i < components_.size(); ++i) components_[i]->OnParentChanged();
}

void SceneObject::AppendChildren(const std::vector<SceneObject*>& objects, bool worldPositionStays) {
    struct Move {
        SceneObject* object;
        bool reparented;  // false: already a child of this one, only its place changes
        bool samePose;
        glm::vec3 position;
        glm::quat rotation;
        glm::vec3 scale;
    };
    // Filtered, and the poses taken, before anything moves; the last repeat of an object counts.
    std::vector<Move> moves;
    std::unordered_set<const SceneObject*> seen;
    // Objects moved together mostly share their old parent: its pose is compared once.
    const SceneObject* lastParent = nullptr;
    bool lastSame = false;
    // Walking backwards makes the last repeat the one kept: A, B, A is collected as A, B and
    // reversed below to B, A.
    for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
        SceneObject* o = *it;
        // Null, this object itself and its ancestors are skipped; moving an ancestor here would
        // make a cycle.
        if (!o || o == this || IsDescendantOf(*o) || !seen.insert(o).second) continue;
        // The empty test is needed because lastParent starts as nullptr, which is also the parent
        // of a root object.
        if (moves.empty() || o->parent_ != lastParent) {
            lastParent = o->parent_;
            lastSame = SamePose(lastParent, this);
        }
        Move m{o, o->parent_ != this, lastSame, glm::vec3(0.f), glm::quat(1.f, 0.f, 0.f, 0.f), glm::vec3(1.f)};
        if (m.reparented && !m.samePose) {
            const Transform& t = o->transform_;
            m.position = t.Position();
            m.rotation = t.Rotation();
            m.scale = t.LossyScale();
        }
        moves.push_back(m);
    }
    std::reverse(moves.begin(), moves.end());

    // All leave their lists first, then join this one in order.
    if (!moves.empty()) engine_.TouchStructure();
    std::vector<std::unique_ptr<SceneObject>> held;
    held.reserve(moves.size());
    for (const Move& m : moves) {
        // SiblingList goes by parent_, so parent_ must keep its old value until the object has
        // left that list.
        ChildList& list = m.object->SiblingList();
        const std::size_t slot = list.SlotOf(*m.object);
        held.push_back(slot < list.Slots() ? list.Take(slot) : nullptr);
    }
    for (std::size_t i = 0; i < moves.size(); ++i) {
        // An object that was not in its list is left as it was, with parent_ unchanged.
        if (!held[i]) continue;
        const Move& m = moves[i];
        children_.PushBack(std::move(held[i]));
        m.object->parent_ = this;
        // A child that was already here only changes place, so its components get no
        // OnParentChanged. For the others the callbacks run while later objects are still in held,
        // outside any list.
        if (m.reparented) m.object->FinishReparent(m.position, m.rotation, m.scale, worldPositionStays, m.samePose);
    }
}

SceneObject* SceneObject::FindChild(std::string_view path) const {
    std::string_view head = path;
    std::string_view rest;
    if (auto slash = path.find('/'); slash != std::string_view::npos) {
        head = path.substr(0, slash);
        rest = path.substr(slash + 1);
    }
    for (std::size_t s = 0; s < children_.Slots(); ++s) {
        SceneObject* c = children_.SlotAt(s);
        // The first child with the name decides: if two are called "a" and only the second has a
        // "b", "a/b" finds nothing. A trailing slash leaves rest empty, so "a/" gives "a" itself.
        if (c && c->name_ == head) return rest.empty() ? c : c->FindChild(rest);
    }
    return nullptr;
}

Component& SceneObject::AttachComponent(std::unique_ptr<Component> c) {
    c->owner_ = this;
    c->engine_ = &engine_;
    // Owner, engine and activity must be in place before Register gets the component.
    c->pass_.ownerActive = activeInHierarchy_;
    ++componentVersion_;
    engine_.TouchStructure();
    Component& ref = *c;
    components_.push_back(std::move(c));
    engine_.Register(ref);
    return ref;
}

void SceneObject::Destroy() { engine_.Destroy(*this); }

}  // namespace platform
