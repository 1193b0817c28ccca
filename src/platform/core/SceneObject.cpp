#include "platform/core/SceneObject.h"

#include "platform/core/Engine.h"

#include <algorithm>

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
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].get() == this) return i;
    }
    return 0;
}

void SceneObject::SetSiblingIndex(std::size_t index) {
    auto& list = parent_ ? parent_->children_ : engine_.roots_;
    std::size_t from = SiblingIndex();
    if (index >= list.size()) index = list.size() - 1;
    if (from == index) return;
    auto self = std::move(list[from]);
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(from));
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(index), std::move(self));
}

bool SceneObject::IsDescendantOf(const SceneObject& other) const {
    for (const SceneObject* p = parent_; p; p = p->parent_) {
        if (p == &other) return true;
    }
    return false;
}

void SceneObject::SetParent(SceneObject* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    if (parent == this || (parent && parent->IsDescendantOf(*this))) return;  // would make a cycle
    glm::vec3 pos = transform_.Position();
    glm::quat rot = transform_.Rotation();
    glm::vec3 scale = transform_.LossyScale();

    auto& from = parent_ ? parent_->children_ : engine_.roots_;
    auto it = std::find_if(from.begin(), from.end(), [this](const auto& p) { return p.get() == this; });
    std::unique_ptr<SceneObject> self = std::move(*it);
    from.erase(it);
    auto& to = parent ? parent->children_ : engine_.roots_;
    to.push_back(std::move(self));
    parent_ = parent;

    transform_.worldDirty_ = false;
    transform_.MarkDirty();
    if (worldPositionStays) {
        transform_.SetPosition(pos);
        transform_.SetRotation(rot);
        glm::vec3 parentScale = parent ? parent->transform_.LossyScale() : glm::vec3(1.f);
        glm::vec3 local = scale;
        for (int i = 0; i < 3; ++i) {
            if (parentScale[i] != 0.f) local[i] = scale[i] / parentScale[i];
        }
        transform_.SetLocalScale(local);
    }
    UpdateActiveInHierarchy(parent ? parent->activeInHierarchy_ : true);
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
    Component& ref = *c;
    components_.push_back(std::move(c));
    engine_.Register(ref);
    return ref;
}

void SceneObject::Destroy() { engine_.Destroy(*this); }

}  // namespace platform
