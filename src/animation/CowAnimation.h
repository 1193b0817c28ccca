// The cow of a cow land: switches its state machine between idle, producing (while its group is boosted)
// and bouncing (while its land is carried).
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace platform {
class Animator;
}

namespace Agrimo {

class CowAnimation : public platform::Component {
public:
    // --- Authored: the cow's state machine; its object is the cow model.
    platform::Handle<platform::Animator> animator;

    bool IsFlying = false;

    bool IsProducing() const { return _isProducing; }

    void Idle();
    void Produce();
    // Lifted with its land: bounces until put down.
    void Fly();
    void Boost(bool isBoosted);

private:
    void Trigger(int id);

    bool _isProducing = false;
};

}  // namespace Agrimo
