#include "platform/core/SceneObject.h"

#include "platform/core/Engine.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace platform {

SceneObject::SceneObject(Engine& engine, std::string name)
    : engine_(engine), name_(std::move(name)), transform_(*this) {}

SceneObject::~SceneObject() {
    // Children go first so that nothing below refers to a half-destroyed parent.
    children_.clear();
    components_.clear();
}

void SceneObject::SetLayerRecursively(int layer) {
    layer_ = layer;
    for (auto& c : children_) c->SetLayerRecursively(layer);
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    UpdateActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
}

void SceneObject::UpdateActiveInHierarchy(bool parentActive) {
    bool now = parentActive && activeSelf_;
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    // Components are told before the children below them, in order.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        if (!now) engine_.Routines().StopAllOf(c);
        engine_.NotifyActivity(c);
    }
    for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->UpdateActiveInHierarchy(now);
}

std::size_t SceneObject::SiblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : engine_.roots_;
    const std::size_t at = IndexIn(list);
    return at < list.size() ? at : 0;
}

std::size_t SceneObject::IndexIn(const std::vector<std::unique_ptr<SceneObject>>& list) const {
    const std::size_t n = list.size();
    if (siblingHint_ < n && list[siblingHint_].get() == this) return siblingHint_;
    std::size_t down = std::min(siblingHint_, n);
    for (std::size_t front = 0, back = n; front < back;) {
        if (list[front].get() == this) return siblingHint_ = front;
        if (list[--back].get() == this) return siblingHint_ = back;
        ++front;
        if (down > front && down < back && list[--down].get() == this) return siblingHint_ = down;
    }
    return n;
}

void SceneObject::SetSiblingIndex(std::size_t index) {
    auto& list = parent_ ? parent_->children_ : engine_.roots_;
    std::size_t from = SiblingIndex();
    if (index >= list.size()) index = list.size() - 1;
    if (from == index) return;
    auto self = std::move(list[from]);
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(from));
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(index), std::move(self));
    siblingHint_ = index;
}

bool SceneObject::IsDescendantOf(const SceneObject& other) const {
    for (const SceneObject* p = parent_; p; p = p->parent_) {
        if (p == &other) return true;
    }
    return false;
}

std::vector<std::unique_ptr<SceneObject>>& SceneObject::SiblingList() {
    return parent_ ? parent_->children_ : engine_.roots_;
}

void SceneObject::SetParent(SceneObject* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    if (parent == this || (parent && parent->IsDescendantOf(*this))) return;  // would make a cycle
    glm::vec3 pos = transform_.Position();
    glm::quat rot = transform_.Rotation();
    glm::vec3 scale = transform_.LossyScale();

    auto& from = SiblingList();
    const std::size_t at = IndexIn(from);
    if (at == from.size()) return;  // not in its list: nothing to move
    std::unique_ptr<SceneObject> self = std::move(from[at]);
    from.erase(from.begin() + static_cast<std::ptrdiff_t>(at));
    auto& to = parent ? parent->children_ : engine_.roots_;
    to.push_back(std::move(self));
    siblingHint_ = to.size() - 1;
    parent_ = parent;
    FinishReparent(pos, rot, scale, worldPositionStays);
}

void SceneObject::FinishReparent(const glm::vec3& pos, const glm::quat& rot, const glm::vec3& scale,
                                 bool worldPositionStays) {
    transform_.worldDirty_ = false;
    transform_.MarkDirty();
    if (worldPositionStays) {
        transform_.SetPosition(pos);
        transform_.SetRotation(rot);
        glm::vec3 parentScale = parent_ ? parent_->transform_.LossyScale() : glm::vec3(1.f);
        glm::vec3 local = scale;
        for (int i = 0; i < 3; ++i) {
            if (parentScale[i] != 0.f) local[i] = scale[i] / parentScale[i];
        }
        transform_.SetLocalScale(local);
    }
    UpdateActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
    for (std::size_t i = 0; i < components_.size(); ++i) components_[i]->OnParentChanged();
}

void SceneObject::AppendChildren(const std::vector<SceneObject*>& objects, bool worldPositionStays) {
    struct Move {
        SceneObject* object;
        bool reparented;  // false: already a child of this one, only its place changes
        glm::vec3 position;
        glm::quat rotation;
        glm::vec3 scale;
    };
    // Filtered, and the poses taken, before anything moves; the last repeat of an object counts.
    std::vector<Move> moves;
    std::unordered_set<const SceneObject*> seen;
    for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
        SceneObject* o = *it;
        if (!o || o == this || IsDescendantOf(*o) || !seen.insert(o).second) continue;
        const Transform& t = o->transform_;
        moves.push_back(Move{o, o->parent_ != this, t.Position(), t.Rotation(), t.LossyScale()});
    }
    std::reverse(moves.begin(), moves.end());

    // Each list the objects leave is walked back from its end until all of its movers are found.
    std::unordered_map<std::vector<std::unique_ptr<SceneObject>>*, std::size_t> leaving;
    for (const Move& m : moves) ++leaving[&m.object->SiblingList()];
    std::unordered_map<const SceneObject*, std::unique_ptr<SceneObject>> held;
    held.reserve(moves.size());
    for (auto& [list, count] : leaving) {
        std::size_t first = list->size();
        for (std::size_t found = 0; found < count && first > 0;) {
            auto& slot = (*list)[--first];
            if (seen.count(slot.get())) {
                held[slot.get()] = std::move(slot);
                ++found;
            }
        }
        list->erase(std::remove(list->begin() + static_cast<std::ptrdiff_t>(first), list->end(), nullptr),
                    list->end());
    }

    for (const Move& m : moves) {
        children_.push_back(std::move(held[m.object]));
        m.object->siblingHint_ = children_.size() - 1;
        m.object->parent_ = this;
        if (m.reparented) m.object->FinishReparent(m.position, m.rotation, m.scale, worldPositionStays);
    }
}

SceneObject* SceneObject::FindChild(std::string_view path) const {
    std::string_view head = path;
    std::string_view rest;
    if (auto slash = path.find('/'); slash != std::string_view::npos) {
        head = path.substr(0, slash);
        rest = path.substr(slash + 1);
    }
    for (auto& c : children_) {
        if (c->name_ == head) return rest.empty() ? c.get() : c->FindChild(rest);
    }
    return nullptr;
}

Component& SceneObject::AttachComponent(std::unique_ptr<Component> c) {
    c->owner_ = this;
    ++componentVersion_;
    Component& ref = *c;
    components_.push_back(std::move(c));
    engine_.Register(ref);
    return ref;
}

void SceneObject::Destroy() { engine_.Destroy(*this); }

}  // namespace platform
