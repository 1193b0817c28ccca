// The pointer event system: each frame (in the pointer-events phase) it finds what lies under the primary
// pointer, the UI first and else the nearest collider along the main camera's ray, and delivers down, up,
// exit, click and drag events to the handler components of the object pressed.
//
// Rules of one press (the pointer from its press to its release):
// - The pressed object is the object hit at the press, or its nearest ancestor, that has an enabled handler
//   for any pointer event. Every event of the press goes to that object: to its components implementing the
//   event's interface, or, if it has none, to those of its nearest ancestor that has one. Only components that
//   are enabled on active objects receive events, checked at each delivery. A press that hits nothing with a
//   handler delivers nothing.
// - The pointer is over the pressed object while the front-most hit is the object or one of its descendants.
// - Down: in the press frame.
// - Exit: in every frame in which the pointer goes from over the pressed object to off it while pressed,
//   including the release frame; a release over the object sends no exit.
// - Begin drag: once, in the first frame in which the pointer is at least the drag threshold (10 px) from the
//   press position, followed by a drag in the same frame; then a drag in every frame the pointer moves.
// - On release, in this order: up; click, if the pointer is over the pressed object and no drag began; end
//   drag, if a drag began. A cancelled touch releases the same way but never clicks.
// - Within a frame the moves (exit, drags) are delivered before the release.
// Handlers may destroy or deactivate objects. Once the pressed object is destroyed (or its destruction was
// requested) the press ends silently: no further event of it is delivered.
#pragma once

#include "platform/core/Engine.h"
#include "platform/core/Handle.h"
#include "platform/core/LayerTable.h"
#include "platform/input/PointerEventData.h"
#include "platform/input/PointerHandlers.h"
#include "platform/math/Ray.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace platform {

class PointerEvents final : public Service {
public:
    // Finds the nearest world object along a ray; by default the physics service's raycast.
    using WorldRaycast = std::function<std::optional<PointerHit>(const Ray& ray, float maxDistance, LayerMask mask)>;

    static constexpr float DefaultDragThreshold = 10.f;

    explicit PointerEvents(Engine& engine);
    ~PointerEvents() override;

    // The UI asked before the world (nullptr: none). A provider that is a component or scene object is
    // forgotten by itself once destroyed; any other provider must be unset before it goes away.
    void SetUiHitProvider(const UiHitProvider* provider);
    void SetWorldRaycast(WorldRaycast raycast);

    // Layers the world ray can hit. Unless set, everything but the layer named "UI" (looked up at each cast,
    // so it follows the layer table).
    void SetRaycastMask(LayerMask mask) { mask_ = mask; }
    void ResetRaycastMask() { mask_.reset(); }
    LayerMask RaycastMask() const;
    // Length of the world ray; unless set, the main camera's far clip distance.
    void SetMaxRayDistance(float distance) { maxDistance_ = distance; }

    void SetDragThreshold(float pixels) { dragThreshold_ = pixels; }
    float DragThreshold() const { return dragThreshold_; }

    // Everything under a screen point, front to back: the UI hits, then the nearest world hit (the world is
    // cast even when UI was hit). The second form clears `out` and fills it, for callers reusing one list.
    std::vector<PointerHit> RaycastAll(const glm::vec2& screenPoint) const;
    void RaycastAll(const glm::vec2& screenPoint, std::vector<PointerHit>& out) const;

    // A press is in progress and has not ended silently.
    bool IsPressing() const { return pressing_; }
    // The state of the current (or the last) press, as the handlers were given it.
    const PointerEventData& CurrentEvent() const { return data_; }

private:
    void RunFrame();
    void BeginPress(const glm::vec2& position, int pointerId);
    void MovePress(const glm::vec2& position);
    void ReleasePress(bool canceled);
    void EndSilently();
    PointerHit FrontHit(const glm::vec2& position);
    bool PressAlive() const;
    bool IsOverPressed(const PointerHit& hit) const;
    const UiHitProvider* UiProvider() const;
    // Delivers to the handlers of interface I found from the pressed object up; false once the press died.
    template <class I>
    bool Deliver(void (I::*method)(const PointerEventData&));
    // The component as a handler of I, when it is active and enabled and its class is one.
    template <class I>
    I* AsReceiver(Component& c) const;
    bool HasAnyHandler(const SceneObject& o) const;
    // Which handler interfaces a component's class has (one bit each), learnt once per class: most
    // components of a pressed object are none, and a dynamic_cast that fails walks the class graph.
    std::uint8_t HandlerKinds(const Component& c) const;

    Engine& engine_;
    Engine::HookId hook_ = 0;
    const UiHitProvider* uiProvider_ = nullptr;  // used when the provider is not an object
    Handle<const Object> uiProviderObject_;      // used when it is
    WorldRaycast worldRaycast_;
    std::optional<LayerMask> mask_;
    std::optional<float> maxDistance_;
    float dragThreshold_ = DefaultDragThreshold;

    bool pressing_ = false;
    bool over_ = false;
    Handle<SceneObject> pressed_;
    PointerEventData data_;
    std::vector<PointerHit> hits_;  // reused by the frame's raycast
    // Class type key to its handler kinds, sorted by key for lookups (never walked in order).
    mutable std::vector<std::pair<const void*, std::uint8_t>> handlerKinds_;
};

}  // namespace platform
