#include "platform/ui/UiSystem.h"

#include "platform/camera/Camera.h"
#include "platform/input/PointerEvents.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cstddef>

namespace platform {

// Graphics that are drawn (and hit) together under one sorting order.
struct UiSystem::Layer {
    Canvas* root = nullptr;
    int order = 0;
    int modeRank = 0;
    std::vector<Graphic*> graphics;
};

namespace {

// At equal sorting order, what is drawn in the world comes first and the overlay last.
int ModeRank(const Canvas& root) {
    switch (root.renderMode) {
        case RenderMode::WorldSpace:
            return 0;
        case RenderMode::ScreenSpaceCamera:
            return root.EventCamera() ? 1 : 2;
        case RenderMode::ScreenSpaceOverlay:
            return 2;
    }
    return 2;
}

// The component as a Graphic, or nullptr. A component's type key names its exact class, so whether that class
// is a graphic is asked of the class graph once per class, not for every component of every walk.
Graphic* AsGraphic(Component& c, std::vector<std::pair<const void*, bool>>& kinds) {
    const void* key = c.TypeKey();
    if (!key) return dynamic_cast<Graphic*>(&c);
    for (const auto& [k, isGraphic] : kinds) {
        if (k == key) return isGraphic ? static_cast<Graphic*>(&c) : nullptr;
    }
    Graphic* g = dynamic_cast<Graphic*>(&c);
    kinds.emplace_back(key, g != nullptr);
    return g;
}

template <class LayerT>
void Visit(SceneObject& object, const SceneObject& rootObject, std::size_t layer, std::vector<LayerT>& layers,
           std::vector<std::pair<const void*, bool>>& kinds) {
    if (!object.ActiveInHierarchy() || object.IsBeingDestroyed()) return;
    if (&object != &rootObject) {
        const Canvas* nested = object.GetComponent<Canvas>();
        if (nested && nested->IsActiveAndEnabled() && nested->overrideSorting) {
            LayerT own;
            own.root = layers[layer].root;
            own.order = nested->sortingOrder;
            own.modeRank = layers[layer].modeRank;
            layers.push_back(std::move(own));
            layer = layers.size() - 1;
        }
    }
    // As GetComponents<Graphic>, without a list per object: every raycast visits the whole UI.
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
        Component& c = object.ComponentAt(i);
        if (c.IsBeingDestroyed()) continue;
        Graphic* g = AsGraphic(c, kinds);
        if (g && g->IsActiveAndEnabled()) layers[layer].graphics.push_back(g);
    }
    for (std::size_t i = 0; i < object.ChildCount(); ++i) Visit(object.Child(i), rootObject, layer, layers, kinds);
}

// Calls fn with each enabled mask's rectangle from the object up to its root canvas.
template <class Fn>
void ForEachMask(const SceneObject& object, Fn fn) {
    for (const SceneObject* o = &object; o; o = o->Parent()) {
        const RectMask* mask = o->GetComponent<RectMask>();
        if (!mask || !mask->IsActiveAndEnabled()) continue;
        if (const RectTransform* rt = o->GetComponent<RectTransform>()) fn(*rt);
    }
}

}  // namespace

UiSystem::UiSystem(Engine& engine) : engine_(engine) {
    renderHook_ = engine_.AddFrameHook(FramePhase::Render, [this] { RefreshLayout(); });
    engine_.GetService<PointerEvents>().SetUiHitProvider(this);
}

UiSystem::RefreshPass::RefreshPass(const UiSystem& ui) : ui_(ui) {
    if (ui_.refreshPass_ != 0) return;  // joins the pass already running
    ui_.refreshPass_ = ++ui_.passCount_;
    outer_ = true;
}

UiSystem::RefreshPass::~RefreshPass() {
    if (outer_) ui_.refreshPass_ = 0;
}

UiSystem::~UiSystem() {
    engine_.RemoveFrameHook(renderHook_);
    if (auto* events = engine_.FindService<PointerEvents>()) events->SetUiHitProvider(nullptr);
}

const std::vector<UiSystem::Layer>& UiSystem::CollectLayers() const {
    // Every layer depends only on the scene's structure and the canvases' fields; those fields are plain
    // members, so they are compared rather than reported.
    // Inside a pass nothing changes them: checked once in it is enough.
    if (layersValid_ && refreshPass_ != 0 && layersPass_ == refreshPass_) return layers_;
    layersPass_ = refreshPass_;
    const std::uint64_t version = engine_.StructureVersion();
    if (layersValid_ && version == layersVersion_ && KeysHold()) return layers_;
    WalkLayers(layers_);
    layerKeys_.clear();
    for (const Handle<Canvas>& handle : canvases_) layerKeys_.push_back(KeyOf(handle.Get()));
    layersVersion_ = version;
    layersValid_ = true;
    return layers_;
}

UiSystem::CanvasKey UiSystem::KeyOf(const Canvas* canvas) {
    CanvasKey key;
    key.canvas = canvas;
    if (canvas) {
        key.renderMode = canvas->renderMode;
        key.sortingOrder = canvas->sortingOrder;
        key.overrideSorting = canvas->overrideSorting;
        key.screenCamera = canvas->worldCamera.Get();
    }
    return key;
}

bool UiSystem::KeysHold() const {
    if (layerKeys_.size() != canvases_.size()) return false;
    for (std::size_t i = 0; i < canvases_.size(); ++i) {
        if (!(KeyOf(canvases_[i].Get()) == layerKeys_[i])) return false;
    }
    return true;
}

void UiSystem::WalkLayers(std::vector<Layer>& layers) const {
    layers.clear();
    for (const Handle<Canvas>& handle : canvases_) {
        Canvas* canvas = handle.Get();
        if (!canvas || canvas->IsBeingDestroyed() || !canvas->IsActiveAndEnabled() || !canvas->IsRoot()) continue;
        Layer layer;
        layer.root = canvas;
        layer.order = canvas->sortingOrder;
        layer.modeRank = ModeRank(*canvas);
        layers.push_back(std::move(layer));
        Visit(canvas->GetSceneObject(), canvas->GetSceneObject(), layers.size() - 1, layers, graphicKinds_);
    }
    // Stable: creation order (and nested canvases after their parents) decides ties.
    std::stable_sort(layers.begin(), layers.end(), [](const Layer& a, const Layer& b) {
        return a.order != b.order ? a.order < b.order : a.modeRank < b.modeRank;
    });
}

std::vector<UiSystem::DrawItem> UiSystem::DrawList() const {
    std::vector<DrawItem> items;
    for (const Layer& layer : CollectLayers()) {
        for (Graphic* g : layer.graphics) {
            DrawItem item;
            item.graphic = Handle<Graphic>(g);
            item.canvas = Handle<Canvas>(layer.root);
            item.sortingOrder = layer.order;
            item.alpha = g->EffectiveAlpha();
            item.screenRect = g->Rect().ScreenRect();
            ForEachMask(g->GetSceneObject(), [&](const RectTransform& mask) {
                const UiRect r = mask.ScreenRect();
                item.clipRect = item.clipped ? item.clipRect.Intersect(r) : r;
                item.clipped = true;
            });
            items.push_back(std::move(item));
        }
    }
    return items;
}

void UiSystem::RaycastAll(const glm::vec2& screenPoint, std::vector<PointerHit>& out) const {
    const std::vector<Layer>& layers = CollectLayers();
    const Canvas* rayCanvas = nullptr;
    Ray ray;
    bool frontOnly = false;
    bool rayCast = false;
    const RefreshPass pass(*this);
    for (auto layer = layers.rbegin(); layer != layers.rend(); ++layer) {
        for (auto it = layer->graphics.rbegin(); it != layer->graphics.rend(); ++it) {
            Graphic& g = **it;
            SceneObject& object = g.GetSceneObject();
            if (!g.raycastTarget || !CanvasGroup::BlocksRaycastsAt(object)) continue;
            const RectTransform& rt = g.Rect();
            // The ray depends only on the root canvas: cast once for a run of elements on the same one.
            const Canvas* canvas = rt.RootCanvas();
            if (!canvas) continue;
            if (canvas != rayCanvas) {
                rayCanvas = canvas;
                rayCast = canvas->ScreenPointToRay(screenPoint, ray, frontOnly);
            }
            glm::vec2 local;
            glm::vec3 world;
            // RayToLocal has brought the element up to date: its rectangle can be read as it is.
            if (!rayCast || !rt.RayToLocal(ray, frontOnly, local, &world) || !rt.RawRect().Contains(local)) continue;
            bool clippedAway = false;
            ForEachMask(object, [&](const RectTransform& mask) {
                if (!clippedAway && !mask.ContainsScreenPoint(screenPoint)) clippedAway = true;
            });
            if (clippedAway) continue;
            PointerHit hit;
            hit.object = object.GetHandle();
            hit.layer = object.Layer();
            hit.distance = 0.f;
            hit.worldPoint = world;
            hit.isUi = true;
            out.push_back(std::move(hit));
        }
    }
}

namespace {
template <class T>
void RemoveFrom(std::vector<Handle<T>>& list, const T& item) {
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](const Handle<T>& h) { return !h || h.Get() == &item; }),
               list.end());
}
}  // namespace

void UiSystem::AddCanvas(Canvas& canvas) {
    canvases_.emplace_back(&canvas);
    layersValid_ = false;
}
void UiSystem::RemoveCanvas(const Canvas& canvas) {
    RemoveFrom(canvases_, canvas);
    layersValid_ = false;
}
void UiSystem::AddGroup(HorizontalLayoutGroup& group) { groups_.emplace_back(&group); }
void UiSystem::RemoveGroup(const HorizontalLayoutGroup& group) { RemoveFrom(groups_, group); }

void UiSystem::Queue(const RectTransform& rect) {
    queued_.emplace_back(const_cast<RectTransform*>(&rect));
}

void UiSystem::RefreshLayout() {
    // Only refreshes run in this pass, as in a raycast: an element brought up to date in it stays so.
    const RefreshPass pass(*this);
    for (const Handle<Canvas>& handle : canvases_) {
        const Canvas* canvas = handle.Get();
        if (!canvas || canvas->renderMode == RenderMode::WorldSpace || !canvas->IsActiveAndEnabled()) continue;
        if (const RectTransform* root = RectTransform::Find(canvas->GetSceneObject())) root->Refresh();
    }
    // Refreshing may mark more (an element that finds its canvas switched off marks itself again): those are
    // taken in a further round.
    for (int round = 0; round < 4 && !queued_.empty(); ++round) {
        working_.swap(queued_);
        for (const Handle<RectTransform>& handle : working_) {
            if (const RectTransform* rt = handle.Get()) {
                rt->queued_ = false;
                rt->RefreshTree();
            }
        }
        working_.clear();
    }
    for (const Handle<HorizontalLayoutGroup>& handle : groups_) {
        const HorizontalLayoutGroup* group = handle.Get();
        if (group && group->IsActiveAndEnabled()) group->ArrangeNow();
    }
}

}  // namespace platform
