#include "platform/ui/RectTransform.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/HorizontalLayoutGroup.h"

#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>

#include <cmath>
#include <optional>

namespace platform {

RectTransform& RectTransform::Of(SceneObject& object) {
    if (auto* rt = object.GetComponent<RectTransform>()) return *rt;
    return object.AddComponent<RectTransform>();
}

void RectTransform::OnCreate() {
    Refresh();
}

void RectTransform::SetAnchorMin(const glm::vec2& v) {
    Refresh();  // keep a pending Transform move before the reference point changes under it
    anchorMin_ = v;
    Refresh();
}
void RectTransform::SetAnchorMax(const glm::vec2& v) {
    Refresh();
    anchorMax_ = v;
    Refresh();
}
void RectTransform::SetAnchors(const glm::vec2& min, const glm::vec2& max) {
    Refresh();
    anchorMin_ = min;
    anchorMax_ = max;
    Refresh();
}
void RectTransform::SetPivot(const glm::vec2& v) {
    Refresh();
    pivot_ = v;
    Refresh();
}
void RectTransform::SetSizeDelta(const glm::vec2& v) {
    Refresh();
    sizeDelta_ = v;
    Refresh();
}
void RectTransform::SetSize(const glm::vec2& size) {
    const RectTransform* parent = ParentRect();
    const Canvas* canvas = GetSceneObject().GetComponent<Canvas>();
    if (!parent || (canvas && canvas->DrivesRoot())) {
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
    Refresh();
}

RectTransform* RectTransform::ParentRect() const {
    SceneObject* parent = GetSceneObject().Parent();
    return parent ? parent->GetComponent<RectTransform>() : nullptr;
}

Canvas* RectTransform::RootCanvas() const {
    Canvas* root = nullptr;
    for (SceneObject* o = &GetSceneObject(); o; o = o->Parent()) {
        Canvas* c = o->GetComponent<Canvas>();
        if (c && c->Enabled()) root = c;
    }
    return root;
}

glm::vec2 RectTransform::RawSize() const {
    const Canvas* canvas = GetSceneObject().GetComponent<Canvas>();
    if (canvas && canvas->DrivesRoot()) return canvas->Size();
    const RectTransform* parent = ParentRect();
    if (!parent) return sizeDelta_;
    return parent->RawSize() * (anchorMax_ - anchorMin_) + sizeDelta_;
}

UiRect RectTransform::RawRect() const {
    const glm::vec2 size = RawSize();
    const glm::vec2 min = -pivot_ * size;
    return {min, min + size};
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

void RectTransform::Refresh() const {
    SceneObject& self = GetSceneObject();
    const RectTransform* parent = ParentRect();
    const Canvas* canvas = self.GetComponent<Canvas>();
    const bool canvasRoot = canvas && canvas->DrivesRoot();
    if (canvasRoot || !parent) {
        if (canvasRoot) canvas->PlaceRoot(*this);
        // Placed by its canvas or by its Transform alone; remember where, so that a later re-parent under a
        // rectangle that keeps the world position is seen as a move.
        synced_ = true;
        syncedLocal_ = glm::vec2(GetTransform().LocalPosition());
        return;
    }
    parent->Refresh();

    const glm::vec2 reference = AnchorReference(*parent);
    const glm::vec2 local(GetTransform().LocalPosition());
    // The Transform was moved since the last write (also by a re-parent that kept the world position): that
    // move wins over the stored position. A re-parent that kept the local values keeps the anchored position.
    if (synced_ && local != syncedLocal_) anchoredPosition_ = local - reference;
    if (const auto* group = parent->GetSceneObject().GetComponent<HorizontalLayoutGroup>();
        group && group->IsActiveAndEnabled()) {
        if (std::optional<glm::vec2> placed = group->PivotPositionOf(*this))
            anchoredPosition_ = *placed - reference;
    }
    WriteLocalPosition(reference + anchoredPosition_);
}

UiRect RectTransform::Rect() const {
    Refresh();
    return RawRect();
}

glm::vec2 RectTransform::Size() const {
    Refresh();
    return RawSize();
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
    Refresh();
    const glm::mat4& toWorld = GetTransform().LocalToWorld();
    if (glm::determinant(glm::mat3(toWorld)) == 0.f) return false;  // scaled to nothing
    const glm::mat4 toLocal = glm::inverse(toWorld);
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
