// The hover marker of one tile: shown while a unit of a moving piece is over the tile, in the valid colour
// when the tile is free for that piece and in the invalid colour otherwise.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

#include <glm/vec4.hpp>

namespace platform {
class MeshRenderer;
}

namespace Agrimo {

class TileVisual : public platform::Component {
public:
    // Id of the colour property "_BaseColor" written into the marker's property block.
    static int Emission();

    platform::Handle<platform::MeshRenderer> mesh;
    glm::vec4 validColor{0.3f, 0.9f, 0.3f, 0.6f};
    glm::vec4 notValidColor{0.9f, 0.25f, 0.2f, 0.6f};

    // Activates the marker exactly when show; when shown, colours it by validePos. Hiding keeps the colour.
    void Show(bool show, bool validePos);
};

}  // namespace Agrimo
