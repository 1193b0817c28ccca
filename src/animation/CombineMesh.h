// Marks the static meshes below its object for combining into static batches, once, before the first
// frame (decoration that never moves after the scene is built).
#pragma once

#include "platform/core/Component.h"

namespace Agrimo {

class CombineMesh : public platform::Component {
protected:
    void OnStart() override;
};

}  // namespace Agrimo
