// Keeps the scene's main camera, looked up once at creation, for a canvas that draws over flying items.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace platform {
class Camera;
}

namespace Agrimo {

class UIItemObjectCanvas : public platform::Component {
public:
    // The main camera found at creation, or nullptr (none then, or destroyed since).
    platform::Camera* GetCamera() const;

protected:
    void OnCreate() override;

private:
    platform::Handle<platform::Camera> _camera;
};

}  // namespace Agrimo
