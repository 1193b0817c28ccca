// Makes a part of a land follow its production fill: crops grow taller and fruit ripens from green to its
// colour as the cycle runs, read each frame from the land's ground visual.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace platform {
class MeshRenderer;
}

namespace Agrimo {

class GroundAnimation;

class FillGrowth : public platform::Component {
public:
    platform::Handle<GroundAnimation> ground;
    // Local scale at an empty and at a full cycle; left alone when scaleGrows is false.
    bool scaleGrows = false;
    glm::vec3 emptyScale{1.f};
    glm::vec3 fullScale{1.f};
    // The renderer's colour at an empty and at a full cycle; left alone without a renderer.
    platform::Handle<platform::MeshRenderer> tinted;
    glm::vec4 emptyColor{1.f};
    glm::vec4 fullColor{1.f};

protected:
    void OnUpdate() override;

private:
    float applied_ = -1.f;
};

}  // namespace Agrimo
