/*
 * Runs one press of the primary pointer as a small state machine that RunFrame steps once a frame:
 * BeginPress picks the target, MovePress handles leaving and dragging, and ReleasePress finishes.
 * These steps share data_, which handlers receive by reference, along with pressing_, over_ and
 * pressed_. Hit tests go through RaycastAll. Handler calls go through Deliver, whose false result
 * means the target is gone and the caller must stop. A cache keyed by component class keeps the
 * search for handlers cheap.
 */
#include "platform/input/PointerEvents.h"

#include "platform/camera/Camera.h"
#include "platform/input/TouchInput.h"
#include "platform/physics/Physics.h"

#include <algorithm>
#include <cstdint>
#include <type_traits>

namespace platform {
namespace {

// The handler interfaces, in the order of their bits in HandlerKinds.
template <class I>
constexpr std::uint8_t KindBit() {
    // Without this check, a type that is not listed would fall through to the last return and
    // share the bit of EndDragHandler.
    static_assert(std::is_same_v<I, PointerDownHandler> || std::is_same_v<I, PointerUpHandler> ||
                      std::is_same_v<I, PointerExitHandler> || std::is_same_v<I, PointerClickHandler> ||
                      std::is_same_v<I, BeginDragHandler> || std::is_same_v<I, DragHandler> ||
                      std::is_same_v<I, EndDragHandler>,
                  "a pointer handler interface");
    if constexpr (std::is_same_v<I, PointerDownHandler>) return 1u << 0;
    if constexpr (std::is_same_v<I, PointerUpHandler>) return 1u << 1;
    if constexpr (std::is_same_v<I, PointerExitHandler>) return 1u << 2;
    if constexpr (std::is_same_v<I, PointerClickHandler>) return 1u << 3;
    if constexpr (std::is_same_v<I, BeginDragHandler>) return 1u << 4;
    if constexpr (std::is_same_v<I, DragHandler>) return 1u << 5;
    return 1u << 6;
}

template <class I>
std::uint8_t KindIf(const Component& c) {
    return dynamic_cast<const I*>(&c) ? KindBit<I>() : 0;
}

// Zero means the class implements none of the interfaces, which is what HasAnyHandler tests for. A
// class with down and click handlers gives 1 | 8 = 9.
std::uint8_t KindsOfClass(const Component& c) {
    return static_cast<std::uint8_t>(KindIf<PointerDownHandler>(c) | KindIf<PointerUpHandler>(c) |
                                     KindIf<PointerExitHandler>(c) | KindIf<PointerClickHandler>(c) |
                                     KindIf<BeginDragHandler>(c) | KindIf<DragHandler>(c) |
                                     KindIf<EndDragHandler>(c));
}

std::optional<PointerHit> PhysicsRaycast(Engine& engine, const Ray& ray, float maxDistance, LayerMask mask) {
    std::optional<RaycastHit> hit = engine.GetService<Physics>().Raycast(ray, maxDistance, mask);
    if (!hit) return std::nullopt;
    PointerHit out;
    out.object = hit->object;
    // The layer stays 0 when the hit object's handle no longer resolves.
    if (SceneObject* o = hit->object.Get()) out.layer = o->Layer();
    out.distance = hit->distance;
    out.worldPoint = hit->point;
    out.isUi = false;
    return out;
}

}  // namespace

std::uint8_t PointerEvents::HandlerKinds(const Component& c) const {
    // A component's type key names its exact class, and the class alone decides these casts.
    const void* key = c.TypeKey();
    // With no key there is nothing to cache under, so the casts are repeated on each call.
    if (!key) return KindsOfClass(c);
    const auto it = std::lower_bound(handlerKinds_.begin(), handlerKinds_.end(), key,
                                     [](const auto& entry, const void* k) { return entry.first < k; });
    if (it != handlerKinds_.end() && it->first == key) return it->second;
    const std::uint8_t kinds = KindsOfClass(c);
    // Inserting where lower_bound stopped keeps the vector sorted, which the next binary search
    // depends on.
    handlerKinds_.insert(it, {key, kinds});
    return kinds;
}

// The bit test comes first so that a component of the wrong class costs a lookup instead of a
// failing dynamic_cast. Deliver asks twice, once when collecting and again just before the call,
// because an earlier handler may have disabled the component.
template <class I>
I* PointerEvents::AsReceiver(Component& c) const {
    if (c.IsBeingDestroyed() || !c.IsActiveAndEnabled()) return nullptr;
    if (!(HandlerKinds(c) & KindBit<I>())) return nullptr;
    return dynamic_cast<I*>(&c);
}

bool PointerEvents::HasAnyHandler(const SceneObject& o) const {
    for (std::size_t i = 0; i < o.ComponentCount(); ++i) {
        Component& c = o.ComponentAt(i);
        if (!c.IsBeingDestroyed() && c.IsActiveAndEnabled() && HandlerKinds(c) != 0) return true;
    }
    return false;
}

PointerEvents::PointerEvents(Engine& engine) : engine_(engine) {
    // The touch input's frame hook must exist before the first frame this service runs in.
    engine_.GetService<TouchInput>();
    worldRaycast_ = [&engine](const Ray& ray, float maxDistance, LayerMask mask) {
        return PhysicsRaycast(engine, ray, maxDistance, mask);
    };
    hook_ = engine_.AddFrameHook(FramePhase::PointerEvents, [this] { RunFrame(); });
}

// The hook captures this, so it must not outlive the service.
PointerEvents::~PointerEvents() { engine_.RemoveFrameHook(hook_); }

// At most one of the two members is set afterwards. Both are cleared first, so a provider of one
// sort never leaves the previous one of the other sort active.
void PointerEvents::SetUiHitProvider(const UiHitProvider* provider) {
    uiProvider_ = nullptr;
    uiProviderObject_.Reset();
    if (!provider) return;
    if (auto* object = dynamic_cast<const Object*>(provider)) {
        uiProviderObject_ = Handle<const Object>(object);
    } else {
        uiProvider_ = provider;
    }
}

const UiHitProvider* PointerEvents::UiProvider() const {
    if (uiProvider_) return uiProvider_;
    const Object* object = uiProviderObject_.Get();
    if (!object || object->IsBeingDestroyed()) return nullptr;
    return dynamic_cast<const UiHitProvider*>(object);
}

void PointerEvents::SetWorldRaycast(WorldRaycast raycast) { worldRaycast_ = std::move(raycast); }

LayerMask PointerEvents::RaycastMask() const {
    if (mask_) return *mask_;
    return LayerTable::Everything & ~engine_.Layers().MaskOf("UI");
}

std::vector<PointerHit> PointerEvents::RaycastAll(const glm::vec2& screenPoint) const {
    std::vector<PointerHit> out;
    RaycastAll(screenPoint, out);
    return out;
}

// UI hits stay ahead of the world hit whatever their distances, so FrontHit prefers the UI.
// Without a main camera, or with an empty raycast function, the list holds UI hits only.
void PointerEvents::RaycastAll(const glm::vec2& screenPoint, std::vector<PointerHit>& out) const {
    out.clear();
    if (const UiHitProvider* ui = UiProvider()) {
        ui->RaycastAll(screenPoint, out);
        for (PointerHit& hit : out) hit.isUi = true;
    }
    Camera* camera = Camera::Main(engine_);
    if (!camera || !worldRaycast_) return;
    const float distance = maxDistance_ ? *maxDistance_ : camera->farClip;
    if (std::optional<PointerHit> hit = worldRaycast_(camera->ScreenPointToRay(screenPoint), distance, RaycastMask())) {
        hit->isUi = false;
        out.push_back(*hit);
    }
}

void PointerEvents::RunFrame() {
    TouchInput& input = engine_.GetService<TouchInput>();
    const glm::vec2 position = input.PointerPosition();
    if (input.PointerPressedThisFrame()) {
        // A new press can arrive while the old one is still open; the old one then ends without an
        // up event.
        if (pressing_) EndSilently();
        BeginPress(position, input.PointerId());
    } else if (pressing_) {
        if (!input.PointerHeld() && !input.PointerReleasedThisFrame()) {
            EndSilently();  // the pointer went away without a release (the input source was replaced)
            return;
        }
        MovePress(position);
    }
    // Tested again because the steps above may have ended the press. A press and release within
    // one frame passes through BeginPress and then straight to here.
    if (pressing_ && input.PointerReleasedThisFrame()) ReleasePress(input.PointerCanceled());
}

PointerHit PointerEvents::FrontHit(const glm::vec2& position) {
    RaycastAll(position, hits_);
    return hits_.empty() ? PointerHit{} : hits_.front();
}

bool PointerEvents::PressAlive() const {
    const SceneObject* o = pressed_.Get();
    return o && !o->IsBeingDestroyed();
}

// Descendants count because a press on a child without handlers is taken by its ancestor, while
// the ray keeps hitting the child.
bool PointerEvents::IsOverPressed(const PointerHit& hit) const {
    const SceneObject* o = hit.object.Get();
    const SceneObject* p = pressed_.Get();
    return o && p && (o == p || o->IsDescendantOf(*p));
}

void PointerEvents::BeginPress(const glm::vec2& position, int pointerId) {
    PointerHit hit = FrontHit(position);
    data_ = PointerEventData{};
    data_.pointerId = pointerId;
    data_.position = position;
    data_.pressPosition = position;
    data_.currentHit = hit;
    data_.pressHit = hit;
    pressed_.Reset();
    // Climbs from the hit object to the first one with a usable handler of some kind. If there is
    // none, pressed_ stays empty but pressing_ is still set, so the press is followed to its
    // release without events.
    for (SceneObject* o = hit.object.Get(); o; o = o->Parent()) {
        if (HasAnyHandler(*o)) {
            pressed_ = o->GetHandle();
            break;
        }
    }
    data_.pressed = pressed_;
    pressing_ = true;
    over_ = true;
    if (pressed_ && !Deliver(&PointerDownHandler::OnPointerDown)) EndSilently();
}

void PointerEvents::MovePress(const glm::vec2& position) {
    // The delta needs the previous position, so it is taken before that is overwritten.
    data_.delta = position - data_.position;
    data_.position = position;
    // This tests the copy in data_, because an empty pressed_ alone could not tell a press on
    // nothing, which simply runs on, from a target that was destroyed, which ends the press below.
    if (!data_.pressed.Identity()) return;  // the press hit nothing with a handler
    if (!PressAlive()) {
        EndSilently();
        return;
    }
    data_.currentHit = FrontHit(position);
    const bool over = IsOverPressed(data_.currentHit);
    if (over_ && !over) {
        over_ = false;
        if (!Deliver(&PointerExitHandler::OnPointerExit)) return EndSilently();
    } else if (over) {
        // Coming back over the object re-arms the exit event and makes a click possible again.
        over_ = true;
    }
    if (!data_.dragging) {
        const glm::vec2 d = position - data_.pressPosition;
        // Squares are compared to avoid a root. With a threshold of 10, a press at (100, 100) and
        // a pointer at (106, 108) give 36 + 64 = 100, which just starts the drag.
        if (d.x * d.x + d.y * d.y >= dragThreshold_ * dragThreshold_) {
            data_.dragging = true;
            if (!Deliver(&BeginDragHandler::OnBeginDrag)) return EndSilently();
            if (!Deliver(&DragHandler::OnDrag)) return EndSilently();
        }
    } else if (data_.delta.x != 0.f || data_.delta.y != 0.f) {
        if (!Deliver(&DragHandler::OnDrag)) return EndSilently();
    }
}

// Relies on MovePress having updated over_ and dragging earlier in the frame. Each event is sent
// only if the target survived the one before it.
void PointerEvents::ReleasePress(bool canceled) {
    if (PressAlive()) {
        bool alive = Deliver(&PointerUpHandler::OnPointerUp);
        if (alive && !canceled && over_ && !data_.dragging) alive = Deliver(&PointerClickHandler::OnPointerClick);
        if (alive && data_.dragging) Deliver(&EndDragHandler::OnEndDrag);
    }
    EndSilently();
}

// Leaves data_ alone so that CurrentEvent can still show the last press.
void PointerEvents::EndSilently() {
    pressing_ = false;
    over_ = false;
    pressed_.Reset();
}

// Returns true when no handler was found as well: a missing interface does not end the press, only
// the loss of the pressed object does.
template <class I>
bool PointerEvents::Deliver(void (I::*method)(const PointerEventData&)) {
    if (!PressAlive()) return false;
    // Collected first: a handler may add or remove components while it runs.
    std::vector<Handle<Component>> receivers;
    // The climb stops after the first object that yields a receiver, so ancestors further up do
    // not get the event too.
    for (SceneObject* o = pressed_.Get(); o && receivers.empty(); o = o->Parent()) {
        for (std::size_t i = 0; i < o->ComponentCount(); ++i) {
            Component& c = o->ComponentAt(i);
            if (AsReceiver<I>(c)) receivers.emplace_back(&c);
        }
    }
    for (const Handle<Component>& h : receivers) {
        Component* c = h.Get();
        // An earlier receiver may have destroyed this component; its handle then gives null and
        // the others still get their turn.
        if (!c) continue;
        if (I* receiver = AsReceiver<I>(*c)) (receiver->*method)(data_);
        if (!PressAlive()) return false;
    }
    return true;
}

}  // namespace platform
