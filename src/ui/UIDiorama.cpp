/*
 * Turns a piece's show, hide and fill requests into changes on the overlay's scene objects. Init
 * comes first: it readies the arrow's canvas, finds or builds the bar's component, hands it the
 * piece and hides the bar. After that the bar is driven through that component, while the arrow is
 * switched directly and, on a canvas made here, turned with the camera in the late update.
 */
#include "ui/UIDiorama.h"

#include "dioramas/Diorama.h"
#include "ui/OverlayCanvas.h"
#include "ui/UIDioramaSelection.h"

#include "platform/camera/Camera.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace Agrimo {

namespace {

// In canvas units: 120 at the overlay scale of 0.01 is 1.2 units across in the space of the
// arrow's parent.
constexpr float kArrowSize = 120.f;

}  // namespace

// A piece with no overlay, or with another kind of view, gives nullptr through the cast.
UIDiorama* UIDiorama::Of(const Diorama& piece) { return dynamic_cast<UIDiorama*>(piece.overlay.Get()); }

void UIDiorama::Init(Diorama& diorama) {
    BuildHoldArrowCanvas();
    diorama_ = platform::Handle<Diorama>(&diorama);
    // A repeated Init keeps the component it already has and only passes the new piece on.
    if (auto* bar = selection.Get(); bar && !selection_.Get()) {
        auto* existing = bar->GetComponent<UIDioramaSelection>();
        selection_ = platform::Handle<UIDioramaSelection>(
            existing ? existing : &UIDioramaSelection::Build(*bar, inventoryButton.Get()));
    }
    if (auto* s = selection_.Get()) s->Init(diorama);
    ShowSelection(false, false);
}

void UIDiorama::BuildHoldArrowCanvas() {
    auto* arrow = holdArrow.Get();
    if (!arrow || facesCamera_) return;
    // An arrow already under a canvas is left as it is, and OnLateUpdate does not turn it because
    // facesCamera_ stays false.
    if (platform::RectTransform::Of(*arrow).RootCanvas()) return;
    MakeOverlayCanvas(*arrow, {kArrowSize, kArrowSize});
    // Shown under the finger that holds the land: it must not take that finger's touch.
    for (auto* image : arrow->GetComponentsInChildren<platform::Image>(true)) image->raycastTarget = false;
    // Also keeps a later Init from adding a second canvas.
    facesCamera_ = true;
}

void UIDiorama::OnLateUpdate() {
    auto* arrow = holdArrow.Get();
    if (!facesCamera_ || !arrow || !arrow->ActiveSelf()) return;
    if (auto* camera = platform::Camera::Main(GetEngine())) {
        arrow->GetTransform().SetRotation(camera->GetTransform().Rotation());
    }
}

void UIDiorama::SetHoldFill(float value) {
    if (auto* fill = holdArrowFill.Get()) fill->SetFillAmount(value);
}

void UIDiorama::ShowHoldArrow(bool show) {
    if (auto* arrow = holdArrow.Get()) arrow->SetActive(show);
}

void UIDiorama::ShowSelection(bool show, bool showInventory) {
    if (auto* s = selection_.Get()) {
        s->Show(show, showInventory);
        return;
    }
    if (auto* bar = selection.Get()) bar->SetActive(show);
    if (auto* button = inventoryButton.Get()) button->SetActive(showInventory);
}

bool UIDiorama::IsHoldArrowShown() const {
    const auto* arrow = holdArrow.Get();
    return arrow && arrow->ActiveSelf();
}

bool UIDiorama::IsSelectionShown() const {
    const auto* bar = selection.Get();
    return bar && bar->ActiveSelf();
}

bool UIDiorama::IsInventoryButtonShown() const {
    const auto* button = inventoryButton.Get();
    return button && button->ActiveSelf();
}

}  // namespace Agrimo
