/*
 * Registers itself as the global instance, then gives the money counter its resource and the
 * world-space canvas its camera. Both are looked up once, so the game resources and the camera
 * controller must exist before this component is created.
 */
#include "ui/UIManager.h"

#include "core/GameResources.h"
#include "input/CameraController.h"
#include "ui/UIItem.h"

#include "platform/camera/Camera.h"
#include "platform/ui/Canvas.h"

namespace Agrimo {

void UIManager::OnCreate() {
    SetInstance(this);
    if (auto* money = a_.moneyItem.Get()) {
        if (auto* resources = GameResources::Instance()) money->SetResource(resources->Money());
    }
    if (auto* canvas = a_.worldSpaceCanvas.Get()) {
        const auto* cameras = CameraController::Instance();
        canvas->worldCamera = platform::Handle<platform::Camera>(cameras ? cameras->UICamera() : nullptr);
        canvas->planeDistance = WorldCanvasPlaneDistance;
    }
}

}  // namespace Agrimo
