#include "platform/ui/RectTransform.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/UiSystem.h"

#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>

#include <cmath>

namespace platform {

RectTransform& RectTransform::Of(SceneObject& object) {
    if (auto* rt = Find(object)) return *rt;
    return object.AddComponent<RectTransform>();
}

RectTransform* RectTransform::Find(const SceneObject& object) {
    return object.GetComponent<RectTransform>();
}

void RectTransform::OnCreate() {
    Invalidate();
    Refresh();
}

void RectTransform::OnParentChanged() {
    links_.valid = false;  // the old parent may be gone, and a new one may sit at its address
    Invalidate();
}

void RectTransform::OnDestroy() {
    // The children stand on their own from now on.
    const SceneObject& self = GetSceneObject();
    for (std::size_t i = 0; i < self.ChildCount(); ++i) {
        if (const RectTransform* child = Find(self.Child(i))) child->Invalidate();
    }
}

void RectTransform::SetAnchorMin(const glm::vec2& v) {
    Refresh();  // keep a pending Transform move before the reference point changes under it
    anchorMin_ = v;
    Invalidate();
    Refresh();
}
void RectTransform::SetAnchorMax(const glm::vec2& v) {
    Refresh();
    anchorMax_ = v;
    Invalidate();
    Refresh();
}
void RectTransform::SetAnchors(const glm::vec2& min, const glm::vec2& max) {
    Refresh();
    anchorMin_ = min;
    anchorMax_ = max;
    Invalidate();
    Refresh();
}
void RectTransform::SetPivot(const glm::vec2& v) {
    Refresh();
    pivot_ = v;
    Invalidate();  // the children's reference points move with the rectangle's corner
    Refresh();
}
void RectTransform::SetSizeDelta(const glm::vec2& v) {
    Refresh();
    sizeDelta_ = v;
    Invalidate();
    Refresh();
}
void RectTransform::SetSize(const glm::vec2& size) {
    const Links& links = Lookups();
    const RectTransform* parent = links.parentRect;
    if (!parent || (links.canvas && links.canvas->DrivesRoot())) {
        SetSizeDelta(size);
        return;
    }
    SetSizeDelta(size - parent->Size() * (anchorMax_ - anchorMin_));
}

glm::vec2 RectTransform::AnchoredPosition() const {
    Refresh();
    return anchoredPosition_;
}

void RectTransform::SetAnchoredPosition(const glm::vec2& p) {
    Refresh();
    anchoredPosition_ = p;
    placementDirty_ = true;  // only this element moves: its children are placed in its own space
    Refresh();
}

RectTransform* RectTransform::ParentRect() const {
    return Lookups().parentRect;
}

Canvas* RectTransform::RootCanvas() const {
    Canvas* root = nullptr;
    const RectTransform* rt = this;
    for (const SceneObject* o = &GetSceneObject(); o; o = o->Parent()) {
        Canvas* c = nullptr;
        if (rt) {
            const Links& links = rt->Lookups();
            c = links.canvas;
            rt = links.parentRect;
        } else {
            c = o->GetComponent<Canvas>();
        }
        if (c && c->Enabled()) root = c;
    }
    return root;
}

const RectTransform::Links& RectTransform::Lookups() const {
    const SceneObject& self = GetSceneObject();
    const SceneObject* parent = self.Parent();
    const std::uint32_t ownVersion = self.ComponentVersion();
    const std::uint32_t parentVersion = parent ? parent->ComponentVersion() : 0;
    if (links_.valid && links_.parentObject == parent && links_.ownVersion == ownVersion &&
        links_.parentVersion == parentVersion) {
        return links_;
    }
    links_.parentObject = parent;
    links_.ownVersion = ownVersion;
    links_.parentVersion = parentVersion;
    links_.valid = true;
    links_.parentRect = parent ? Find(*parent) : nullptr;
    links_.canvas = self.GetComponent<Canvas>();
    links_.parentGroup = parent ? parent->GetComponent<HorizontalLayoutGroup>() : nullptr;
    links_.layoutElement = self.GetComponent<LayoutElement>();
    return links_;
}

UiRect RectTransform::RawRect() const {
    const glm::vec2 min = -pivot_ * size_;
    return {min, min + size_};
}

glm::vec2 RectTransform::AnchorReference(const RectTransform& parent) const {
    const UiRect parentRect = parent.RawRect();
    const glm::vec2 parentSize = parentRect.Size();
    return parentRect.min + parentSize * (anchorMin_ + (anchorMax_ - anchorMin_) * pivot_);
}

void RectTransform::WriteLocalPosition(const glm::vec2& xy) const {
    Transform& t = GetTransform();
    const glm::vec3& local = t.LocalPosition();
    if (local.x != xy.x || local.y != xy.y) t.SetLocalPosition({xy.x, xy.y, local.z});
    synced_ = true;
    syncedLocal_ = xy;
}

void RectTransform::Invalidate() const {
    if (!queued_) {
        if (!ui_) ui_ = &GetEngine().GetService<UiSystem>();
        queued_ = true;
        ui_->Queue(*this);
    }
    placementDirty_ = true;
    sizeDirty_ = true;
    ++ui_->sizeChanges_;
    treeDirty_ = true;
    MarkChildrenResized();  // always: a new element may have found its children laid out already
}

void RectTransform::CountSizeChange() const {
    if (!ui_) ui_ = &GetEngine().GetService<UiSystem>();
    ++ui_->sizeChanges_;
}

void RectTransform::MarkResized() const {
    placementDirty_ = true;
    if (sizeDirty_) return;  // its descendants are marked already
    sizeDirty_ = true;
    CountSizeChange();
    treeDirty_ = true;
    MarkChildrenResized();
}

void RectTransform::MarkChildrenResized() const {
    const SceneObject& self = GetSceneObject();
    for (std::size_t i = 0; i < self.ChildCount(); ++i) {
        if (const RectTransform* child = Find(self.Child(i))) child->MarkResized();
    }
}

void RectTransform::UpdateTop(const Canvas* drivingCanvas) const {
    if (drivingCanvas) {
        const Canvas::Cover cover = drivingCanvas->CoverOf();
        const glm::vec2 size = glm::vec2(cover.pixels.z, cover.pixels.w) / cover.factor;
        if (size != size_) {
            Invalidate();  // the screen, the scaler or the camera's viewport changed
            size_ = size;
            CountSizeChange();
        }
        sizeDirty_ = false;
        drivingCanvas->PlaceRoot(*this, cover);
    } else if (sizeDirty_) {
        size_ = sizeDelta_;
        CountSizeChange();
        sizeDirty_ = false;
    }
    placementDirty_ = false;
    // Placed by its canvas or by its Transform alone; remember where, so that a later re-parent under a
    // rectangle that keeps the world position is seen as a move.
    synced_ = true;
    syncedLocal_ = glm::vec2(GetTransform().LocalPosition());
}

void RectTransform::UpdateSize(const RectTransform& parent) const {
    if (!sizeDirty_) return;
    size_ = parent.size_ * (anchorMax_ - anchorMin_) + sizeDelta_;
    CountSizeChange();
    sizeDirty_ = false;
}

void RectTransform::UpdatePlacement(const RectTransform& parent) const {
    const glm::vec2 local(GetTransform().LocalPosition());
    // The Transform was moved since the last write (also by a re-parent that kept the world position): that
    // move wins over the stored position. A re-parent that kept the local values keeps the anchored position.
    const bool moved = synced_ && local != syncedLocal_;
    if (!moved && !placementDirty_) return;
    const glm::vec2 reference = AnchorReference(parent);
    if (moved) anchoredPosition_ = local - reference;
    WriteLocalPosition(reference + anchoredPosition_);
    placementDirty_ = false;
}

void RectTransform::Refresh() const {
    const std::uint64_t pass = ui_ ? ui_->refreshPass_ : 0;
    if (pass != 0 && refreshedInPass_ == pass) return;
    RefreshStep(nullptr);
    // Marked once done (not before), so a refresh that asks for itself again on the way runs as it always did.
    if (pass != 0) refreshedInPass_ = pass;
}

void RectTransform::RefreshStep(const RectTransform* currentParent) const {
    const Links& links = Lookups();
    const Canvas* canvas = links.canvas;
    const bool drives = canvas && canvas->DrivesRoot();
    const RectTransform* parent = links.parentRect;
    const Kind kind = drives ? Kind::CanvasRoot : parent ? Kind::Child : Kind::Alone;
    if (kind != kind_) {
        kind_ = kind;
        Invalidate();  // a canvas above was switched on or off: the size comes from elsewhere now
    }
    if (kind != Kind::Child) {
        UpdateTop(drives ? canvas : nullptr);
        return;
    }
    if (parent != currentParent) parent->Refresh();
    UpdateSize(*parent);
    const HorizontalLayoutGroup* group = links.parentGroup;
    if (group && group->IsActiveAndEnabled() && group->Arrange(this)) return;
    UpdatePlacement(*parent);
}

void RectTransform::RefreshTree(const RectTransform* currentParent) const {
    RefreshStep(currentParent);
    treeDirty_ = false;
    const SceneObject& self = GetSceneObject();
    for (std::size_t i = 0; i < self.ChildCount(); ++i) {
        const RectTransform* child = Find(self.Child(i));
        if (child && (child->treeDirty_ || child->placementDirty_)) child->RefreshTree(this);
    }
}

UiRect RectTransform::Rect() const {
    Refresh();
    return RawRect();
}

glm::vec2 RectTransform::Size() const {
    Refresh();
    return size_;
}

std::array<glm::vec3, 4> RectTransform::GetWorldCorners() const {
    Refresh();
    const UiRect r = RawRect();
    const Transform& t = GetTransform();
    return {t.TransformPoint({r.min.x, r.min.y, 0.f}), t.TransformPoint({r.min.x, r.max.y, 0.f}),
            t.TransformPoint({r.max.x, r.max.y, 0.f}), t.TransformPoint({r.max.x, r.min.y, 0.f})};
}

UiRect RectTransform::CanvasRect() const {
    const Canvas* canvas = RootCanvas();
    const RectTransform* root = canvas ? canvas->GetSceneObject().GetComponent<RectTransform>() : nullptr;
    if (!root) return Rect();
    const auto corners = GetWorldCorners();
    const Transform& rootTransform = root->GetTransform();
    const glm::vec2 origin = root->RawRect().min;
    UiRect out;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const glm::vec2 p = glm::vec2(rootTransform.InverseTransformPoint(corners[i])) - origin;
        if (i == 0) {
            out = {p, p};
        } else {
            out.min = glm::min(out.min, p);
            out.max = glm::max(out.max, p);
        }
    }
    return out;
}

UiRect RectTransform::ScreenRect() const {
    const Canvas* canvas = RootCanvas();
    if (!canvas) return {};
    const auto corners = GetWorldCorners();
    UiRect out;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        glm::vec2 p;
        if (!canvas->WorldToScreenPoint(corners[i], p)) return {};
        if (i == 0) {
            out = {p, p};
        } else {
            out.min = glm::min(out.min, p);
            out.max = glm::max(out.max, p);
        }
    }
    return out;
}

bool RectTransform::ScreenPointToLocal(const glm::vec2& screenPoint, glm::vec2& local,
                                       glm::vec3* world) const {
    const Canvas* canvas = RootCanvas();
    if (!canvas) return false;
    Ray ray;
    bool frontOnly = false;
    if (!canvas->ScreenPointToRay(screenPoint, ray, frontOnly)) return false;
    return RayToLocal(ray, frontOnly, local, world);
}

bool RectTransform::RayToLocal(const Ray& ray, bool frontOnly, glm::vec2& local, glm::vec3* world) const {
    Refresh();
    const Transform& transform = GetTransform();
    if (glm::determinant(glm::mat3(transform.LocalToWorld())) == 0.f) return false;  // scaled to nothing
    // Kept by the Transform until it moves: raycasts ask every element each time.
    const glm::mat4& toLocal = transform.WorldToLocal();
    const glm::vec3 origin(toLocal * glm::vec4(ray.origin, 1.f));
    const glm::vec3 direction(toLocal * glm::vec4(ray.direction, 0.f));
    if (std::abs(direction.z) < 1e-7f) return false;  // the ray runs along the element's plane
    // An affine map keeps the ray parameter, so t is also the world distance along the (unit) ray.
    const float t = -origin.z / direction.z;
    if (frontOnly && t < 0.f) return false;
    const glm::vec3 hit = origin + direction * t;
    if (!std::isfinite(hit.x) || !std::isfinite(hit.y)) return false;
    local = {hit.x, hit.y};
    if (world) *world = ray.GetPoint(t);
    return true;
}

bool RectTransform::ContainsScreenPoint(const glm::vec2& screenPoint) const {
    glm::vec2 local;
    return ScreenPointToLocal(screenPoint, local) && RawRect().Contains(local);
}

}  // namespace platform
