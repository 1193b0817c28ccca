/*
 * OnCreate stores a handle to the main camera and GetCamera resolves it, so a camera that becomes
 * main later is not picked up.
 */
#include "ui/UIItemObjectCanvas.h"

#include "platform/camera/Camera.h"

namespace Agrimo {

void UIItemObjectCanvas::OnCreate() { _camera = platform::Handle<platform::Camera>(platform::Camera::Main(GetEngine())); }

platform::Camera* UIItemObjectCanvas::GetCamera() const { return _camera.Get(); }

}  // namespace Agrimo
