// One fruit on a plant: disappears at once when picked and grows back to full size over a second.
#pragma once

#include "platform/core/Component.h"

namespace Agrimo {

class FruitAnimation : public platform::Component {
public:
    static constexpr float GrowDuration = 1.f;

    void Harvest();
    void Grow();
};

}  // namespace Agrimo
