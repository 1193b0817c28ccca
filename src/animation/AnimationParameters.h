// Identifiers of the animator parameters the land animations drive, looked up once on first use so that
// per-frame code never hashes a name.
#pragma once

namespace Agrimo {

class AnimationParameters {
public:
    static int Produce();
    static int Idle();
    static int Bounce();
    static int Fly();
    static int Swim();
    static int Spawn();
    static int AnimationBoostSpeed();
    static int IdleAnimation();
    static int VictoryAnimation();
};

}  // namespace Agrimo
