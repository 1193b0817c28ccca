// The overlay over one land piece: its selection bar (with the way back to the inventory) and the hold arrow
// that fills while a finger rests on a placed piece. The piece decides when each shows.
#pragma once

#include "dioramas/DioramaView.h"

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

class Diorama;

namespace platform {
class Image;
class SceneObject;
}  // namespace platform

namespace Agrimo {

class UIDioramaSelection;

class UIDiorama : public DioramaView {
public:
    // --- Authored
    platform::Handle<platform::SceneObject> selection;        // the selection bar
    platform::Handle<platform::SceneObject> inventoryButton;  // inside the bar
    platform::Handle<platform::SceneObject> holdArrow;
    platform::Handle<platform::Image> holdArrowFill;

    // Binds the overlay to its piece (building the bar's buttons on selection when it has none) and hides
    // the selection bar.
    void Init(Diorama& diorama) override;
    void SetHoldFill(float value) override;
    void ShowHoldArrow(bool show) override;
    void ShowSelection(bool show, bool showInventory) override;
    // The overlay of a piece, or nullptr.
    static UIDiorama* Of(const Diorama& piece);

    bool IsHoldArrowShown() const;
    bool IsSelectionShown() const;
    bool IsInventoryButtonShown() const;
    Diorama* Owner() const { return diorama_.Get(); }
    UIDioramaSelection* Selection() const { return selection_.Get(); }

protected:
    void OnLateUpdate() override;

private:
    // Gives the arrow a world-space canvas of its own when the template put it under none (it would not be
    // drawn otherwise); that canvas then faces the camera like the selection bar.
    void BuildHoldArrowCanvas();

    platform::Handle<Diorama> diorama_;
    bool facesCamera_ = false;
    platform::Handle<UIDioramaSelection> selection_;
};

}  // namespace Agrimo
