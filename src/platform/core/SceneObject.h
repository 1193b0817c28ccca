// A node of the scene: a name, a layer, an active flag, a transform, ordered children and components.
// Objects are owned by their parent (or by the engine for roots); everything else refers to them by Handle.
#pragma once

#include "platform/core/Handle.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace platform {

class Component;
class Engine;
class Template;

// The ordered, owning list of an object's children (or of the engine's roots). Taking an object out leaves
// an empty slot instead of shifting the ones after it; the slots are packed again (each object's stored
// slot fixed) once more than half are empty, or before an indexed read. Order is never changed by packing.
// While a ForEach walk runs on the list it is not packed, so the walk sees every object that stays.
class ChildList {
public:
    ChildList() = default;
    ChildList(const ChildList&) = delete;
    ChildList& operator=(const ChildList&) = delete;
    ~ChildList();

    std::size_t Size() const { return live_; }
    // The i-th object in order (packs the slots first when it can). Inline while no slot is empty.
    SceneObject& At(std::size_t i) const { return live_ == slots_.size() ? *slots_[i] : AtWithGaps(i); }
    void PushBack(std::unique_ptr<SceneObject> object);
    // The object's slot, Slots() when it is not in this list.
    std::size_t SlotOf(const SceneObject& object) const;
    // The object's place in order among the others.
    std::size_t IndexOf(std::size_t slot) const;
    // Empties the slot and hands its object over.
    std::unique_ptr<SceneObject> Take(std::size_t slot);
    // Moves the object in this slot so that `index` objects come before it.
    void MoveTo(std::size_t slot, std::size_t index);
    void Clear();

    std::size_t Slots() const { return slots_.size(); }
    std::size_t EmptySlots() const { return slots_.size() - live_; }
    SceneObject* SlotAt(std::size_t slot) const { return slots_[slot].get(); }
    // Calls fn on each object in order; objects added during the walk are visited too, taken ones are not.
    template <class Fn>
    void ForEach(Fn fn) const;

private:
    SceneObject& AtWithGaps(std::size_t i) const;
    void Pack() const;
    void SetSlot(std::size_t slot) const;

    mutable std::vector<std::unique_ptr<SceneObject>> slots_;
    std::size_t live_ = 0;
    mutable unsigned walkers_ = 0;
};

class SceneObject final : public Object {
public:
    SceneObject(Engine& engine, std::string name);
    ~SceneObject() override;

    Engine& GetEngine() const { return engine_; }
    Handle<SceneObject> GetHandle() { return Handle<SceneObject>(this); }

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    // Layer index into the engine's layer table (0 = "Default").
    int Layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }
    void SetLayerRecursively(int layer);

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    // Enables or disables the components below as their effective activity changes; deactivating also stops
    // their routines.
    void SetActive(bool active);

    Transform& GetTransform() { return transform_; }
    const Transform& GetTransform() const { return transform_; }

    SceneObject* Parent() const { return parent_; }
    std::size_t ChildCount() const { return children_.Size(); }
    SceneObject& Child(std::size_t i) const { return children_.At(i); }
    // Calls fn on each child in order (cheaper than Child(i) in a loop while children are being moved).
    template <class Fn>
    void ForEachChild(Fn fn) const {
        children_.ForEach(fn);
    }
    std::size_t SiblingIndex() const;
    void SetSiblingIndex(std::size_t index);
    // Moves this object under a new parent (nullptr: a root). With worldPositionStays the world position,
    // rotation and scale are kept; otherwise the local values are.
    void SetParent(SceneObject* parent, bool worldPositionStays = true);
    // Makes each object of the list the last child of this one, in list order, as SetParent(this) would one
    // after the other, except that objects already below this one move to the back.
    // Null entries, repeats (the last one counts) and ancestors of this object are ignored.
    void AppendChildren(const std::vector<SceneObject*>& objects, bool worldPositionStays = true);
    bool IsDescendantOf(const SceneObject& other) const;
    // First direct child with this name; a path "a/b" descends.
    SceneObject* FindChild(std::string_view path) const;

    // Adds a component; its creation call runs at once (or, inside Engine::Instantiate, when the whole
    // template has been built).
    template <class T, class... Args>
    T& AddComponent(Args&&... args);

    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    std::size_t ComponentCount() const { return components_.size(); }
    Component& ComponentAt(std::size_t i) const { return *components_[i]; }
    // Changes whenever a component is added here or its destruction (or this object's) is requested, so a
    // cached component lookup can tell it is out of date.
    std::uint32_t ComponentVersion() const { return componentVersion_; }

    // The template this object was instantiated from, if any (the pool keys instances by it).
    const std::shared_ptr<const Template>& SourceTemplate() const { return sourceTemplate_; }

    // Requests destruction at the end of the frame (Engine::Destroy).
    void Destroy();

private:
    friend class Engine;
    friend class Component;
    friend class ChildList;
    friend class ObjectPool;

    Component& AttachComponent(std::unique_ptr<Component> c);
    void UpdateActiveInHierarchy(bool parentActive);
    ChildList& SiblingList();
    // The second half of a move: parent_ is set; keeps the world pose given or the local one. Under a
    // parent of the same world pose as the old one (samePose) nothing below changes and nothing is marked.
    void FinishReparent(const glm::vec3& position, const glm::quat& rotation, const glm::vec3& scale,
                        bool worldPositionStays, bool samePose);
    // Whether two parents (nullptr: the scene root) have the same world matrix, rotation and scale.
    static bool SamePose(const SceneObject* a, const SceneObject* b);
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const;

    Engine& engine_;
    std::string name_;
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool poolInstance_ = false;  // the root of an instance the pool keeps a record of
    SceneObject* parent_ = nullptr;  // non-owning back link
    // This object's slot in its sibling list (kept by ChildList); checked before use.
    mutable std::size_t siblingSlot_ = static_cast<std::size_t>(-1);
    ChildList children_;
    std::vector<std::unique_ptr<Component>> components_;
    std::shared_ptr<const Template> sourceTemplate_;
    std::uint32_t componentVersion_ = 0;
    Transform transform_;
};

}  // namespace platform

#include "platform/core/Component.h"

namespace platform {

template <class Fn>
void ChildList::ForEach(Fn fn) const {
    struct Walk {
        unsigned& walkers;
        explicit Walk(unsigned& w) : walkers(w) { ++walkers; }
        ~Walk() { --walkers; }
        Walk(const Walk&) = delete;
        Walk& operator=(const Walk&) = delete;
    } walk{walkers_};
    for (std::size_t s = 0; s < slots_.size(); ++s) {
        if (SceneObject* o = slots_[s].get()) fn(*o);
    }
}

namespace detail {
// One byte per component class; its address is the class's key (inline: one object in the whole program).
template <class T>
inline char typeKey = 0;  // not const: constants may share an address
}  // namespace detail

template <class T, class... Args>
T& SceneObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *c;
    c->typeKey_ = &detail::typeKey<T>;
    AttachComponent(std::move(c));
    return ref;
}

namespace detail {
// A component as T, or nullptr. For a final component class one comparison of class keys does, which is much
// cheaper than a dynamic_cast walking the class graph (or a type_info comparison, which compares names).
template <class T>
T* ComponentAs(Component* c) {
    if constexpr (std::is_final_v<T> && std::is_base_of_v<Component, T>) {
        if (const void* key = c->TypeKey()) return key == &typeKey<T> ? static_cast<T*>(c) : nullptr;
        return typeid(*c) == typeid(T) ? static_cast<T*>(c) : nullptr;
    } else {
        return dynamic_cast<T*>(c);
    }
}
}  // namespace detail

template <class T>
T* SceneObject::GetComponent() const {
    for (auto& c : components_) {
        if (c->IsBeingDestroyed()) continue;
        if (auto* t = detail::ComponentAs<T>(c.get())) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_) {
        if (c->IsBeingDestroyed()) continue;
        if (auto* t = detail::ComponentAs<T>(c.get())) out.push_back(t);
    }
    return out;
}

template <class T>
void SceneObject::CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (auto& c : components_) {
        if (c->IsBeingDestroyed()) continue;
        if (auto* t = detail::ComponentAs<T>(c.get())) {
            out.push_back(t);
            if (firstOnly) return;
        }
    }
    for (std::size_t s = 0; s < children_.Slots(); ++s) {
        const SceneObject* child = children_.SlotAt(s);
        if (!child) continue;
        child->CollectInChildren(out, includeInactive, firstOnly);
        if (firstOnly && !out.empty()) return;
    }
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive, true);
    return out.empty() ? nullptr : out.front();
}

template <class T>
std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive, false);
    return out;
}

template <class T>
T* SceneObject::GetComponentInParent() const {
    for (const SceneObject* o = this; o; o = o->parent_) {
        if (auto* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
}

}  // namespace platform
