#include "platform/ui/ScrollView.h"

#include "platform/core/Engine.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {
// Time constant of the smoothing of the drag speed, in seconds: long enough to even out uneven frames,
// short enough that a finger that stops before lifting leaves no glide.
constexpr float VelocitySmoothing = 0.1f;
}  // namespace

RectTransform* ScrollView::Viewport() const {
    if (RectTransform* v = viewport.Get()) return v;
    return GetSceneObject().GetComponent<RectTransform>();
}

float ScrollView::Offset() const {
    RectTransform* vp = Viewport();
    RectTransform* c = content.Get();
    if (!vp || !c) return 0.f;
    const auto corners = c->GetWorldCorners();
    const float left = vp->GetTransform().InverseTransformPoint(corners[0]).x;
    return left - vp->Rect().min.x;
}

float ScrollView::ScrollRange() const {
    RectTransform* vp = Viewport();
    RectTransform* c = content.Get();
    if (!vp || !c) return 0.f;
    const auto corners = c->GetWorldCorners();
    const Transform& vt = vp->GetTransform();
    const float width = vt.InverseTransformPoint(corners[3]).x - vt.InverseTransformPoint(corners[0]).x;
    return std::max(0.f, width - vp->Rect().Width());
}

ScrollView::Extent ScrollView::Measure() const {
    RectTransform* vp = Viewport();
    RectTransform* c = content.Get();
    if (!vp || !c) return {};
    // The steps of Offset() and then ScrollRange(), in their order; the second look at the corners would
    // find them as the first left them.
    const auto corners = c->GetWorldCorners();
    const Transform& vt = vp->GetTransform();
    const float left = vt.InverseTransformPoint(corners[0]).x;
    const UiRect view = vp->Rect();
    const float width = vt.InverseTransformPoint(corners[3]).x - vt.InverseTransformPoint(corners[0]).x;
    return {left - view.min.x, std::max(0.f, width - view.Width())};
}

float ScrollView::NormalizedPosition() const {
    const float range = ScrollRange();
    if (range <= 0.f) return 0.f;
    return std::clamp(-Offset() / range, 0.f, 1.f);
}

void ScrollView::SetNormalizedPosition(float position) {
    if (!(position > 0.f)) position = 0.f;
    position = std::min(position, 1.f);
    SetOffset(-position * ScrollRange());
}

void ScrollView::SetOffset(float offset) {
    MoveTo(offset);
    velocity_ = 0.f;
    lastFrameOffset_ = Offset();
}

float ScrollView::OffsetShowing(const RectTransform& item) const {
    RectTransform* vp = Viewport();
    if (!vp) return Offset();
    const auto corners = item.GetWorldCorners();
    const Transform& vt = vp->GetTransform();
    const float left = vt.InverseTransformPoint(corners[0]).x;
    const float right = vt.InverseTransformPoint(corners[3]).x;
    const UiRect view = vp->Rect();
    // Past the right edge: move the content left by the overshoot; past the left edge: right (the left edge
    // wins for an item wider than the viewport).
    float shift = 0.f;
    if (right > view.max.x) shift = view.max.x - right;
    if (left + shift < view.min.x) shift = view.min.x - left;
    return std::clamp(Offset() + shift, -ScrollRange(), 0.f);
}

float ScrollView::MoveTo(float offset) {
    return MoveFrom(Offset(), offset);
}

float ScrollView::MoveFrom(float current, float offset) {
    if (!content.Get()) return 0.f;
    return MoveWithin(current, offset, ScrollRange());
}

float ScrollView::MoveWithin(float current, float offset, float range) {
    RectTransform* c = content.Get();
    if (!c) return 0.f;
    const float target = std::clamp(offset, -range, 0.f);
    const float delta = target - current;
    if (delta != 0.f) c->SetAnchoredPosition(c->AnchoredPosition() + glm::vec2(delta, 0.f));
    return target;
}

bool ScrollView::PointerInViewport(const glm::vec2& screen, float& x) const {
    RectTransform* vp = Viewport();
    glm::vec2 local;
    if (!vp || !vp->ScreenPointToLocal(screen, local)) return false;
    x = local.x;
    return true;
}

void ScrollView::OnBeginDrag(const PointerEventData& e) {
    if (!IsActiveAndEnabled() || !content) return;
    float x = 0.f;
    if (!PointerInViewport(e.position, x)) return;
    dragging_ = true;
    velocity_ = 0.f;
    dragStartPointer_ = x;
    dragStartOffset_ = Offset();
    lastFrameOffset_ = dragStartOffset_;
}

void ScrollView::OnDrag(const PointerEventData& e) {
    if (!IsActiveAndEnabled()) return;
    if (!dragging_) {
        // A drag passed on without its beginning starts here, so the content does not jump.
        OnBeginDrag(e);
        return;
    }
    float x = 0.f;
    if (!PointerInViewport(e.position, x)) return;
    MoveTo(dragStartOffset_ + (x - dragStartPointer_));
}

void ScrollView::OnEndDrag(const PointerEventData&) {
    dragging_ = false;
}

void ScrollView::OnLateUpdate() {
    const float dt = GetEngine().GetTime().UnscaledDeltaTime();
    const Extent extent = Measure();
    const float offset = extent.offset;
    // The content stays where it was unless it is moved below; then its offset is measured again.
    float now = offset;
    if (dragging_) {
        if (dt > 0.f) {
            const float frameSpeed = (offset - lastFrameOffset_) / dt;
            velocity_ += (frameSpeed - velocity_) * (1.f - std::exp(-dt / VelocitySmoothing));
        }
    } else if (inertia && velocity_ != 0.f && dt > 0.f) {
        velocity_ *= std::pow(std::clamp(decelerationRate, 0.f, 1.f), dt);
        if (std::abs(velocity_) < StopSpeed) {
            velocity_ = 0.f;
        } else {
            const float wanted = offset + velocity_ * dt;
            const float reached = MoveWithin(offset, wanted, extent.range);
            if (reached != wanted) velocity_ = 0.f;  // ran into an end
            if (reached != offset) now = Offset();
        }
    } else {
        velocity_ = 0.f;
        // Keeps the content in range when it or the viewport changed size.
        if (MoveWithin(offset, offset, extent.range) != offset) now = Offset();
    }
    lastFrameOffset_ = now;
}

void ScrollView::OnDisable() {
    dragging_ = false;
    velocity_ = 0.f;
}

}  // namespace platform
