// The ground visual of a fish land: shows a complete, self-contained pond while the land is dragged and the
// per-cell look (water planes and banks built by its FishLandUnits) once it stands on the grid; passes the
// production fill to the water of every cell.
#pragma once

#include "dioramas/GroundAnimation.h"
#include "platform/core/Handle.h"
#include "platform/events/Event.h"

#include <glm/vec4.hpp>

#include <memory>
#include <vector>

namespace platform {
class MeshRenderer;
class SceneObject;
}  // namespace platform

namespace Agrimo {

class FishLandUnit;
class GridObject;

class FishLandVisual : public GroundAnimation {
public:
    // --- Authored
    platform::Handle<GridObject> parent;  // the fish diorama this visual belongs to
    platform::Handle<platform::SceneObject> fullLand;
    std::vector<platform::Handle<platform::MeshRenderer>> addedPlanes;
    std::vector<platform::Handle<FishLandUnit>> landUnits;

    // Over the water of every cell.
    float MinZ() const override;
    float MaxZ() const override;
    float CurrentValue() const override { return currentValue_; }
    // To the planes and every cell's water; the base renderer is left alone.
    void SetCurrentValue(float value) override;
    void UpdateClampValue(const glm::vec2& value) override;
    // The water has many renderers, some built later by the cells: the group's values are copied onto all
    // of them at each call, and after each frame's updates when they changed (only kept as the land's own
    // values when the engine is headless).
    void FollowGroupValues(std::shared_ptr<const platform::MaterialPropertyBlock> values) override;

    // Handlers of the diorama's events.
    void OnBeginDrag();
    void OnEndDrag();
    void UpdateVisualAction();
    void RotateAction(float rotation);

protected:
    // The base's creation, then subscribes to the diorama's events.
    void OnCreate() override;
    void OnDestroy() override;
    void OnLateUpdate() override;

private:
    void ShowVisualLand(bool show);
    // Changes every water renderer's own values in place (no copy of its block per change).
    template <class Change>
    void SetOnRenderers(const Change& change);

    void ApplyGroupValues(bool always);
    // The group's values taken as the land's own, the renderers left alone (headless).
    void KeepGroupValues();

    float currentValue_ = 0.f;
    glm::vec4 clampShown_{0.f};
    std::shared_ptr<const platform::MaterialPropertyBlock> followed_;
    platform::Handle<GridObject> subscribedTo_;
    platform::SubscriptionId beginDragSub_ = 0;
    platform::SubscriptionId endDragSub_ = 0;
    platform::SubscriptionId updateVisualSub_ = 0;
    platform::SubscriptionId rotateSub_ = 0;
};

}  // namespace Agrimo
