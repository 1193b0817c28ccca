#include "sim/MonkeyBot.h"

#include <vector>

namespace Agrimo::Sim {

void MonkeyBot::Update(SimContext& context) {
    SimTouch& touch = context.touch;
    if (!touch.IsIdle()) return;
    const glm::vec2 size = context.screen.Size();
    const int pick = Below(100);
    if (pick < 40) {
        touch.Tap(AnyPoint(size), Below(10));
    } else if (pick < 52) {
        touch.Hold(AnyPoint(size), 2 + Below(60));
    } else if (pick < 70) {
        // A drag with a bend, sometimes starting in the bottom bar so lands get pulled out.
        glm::vec2 from = AnyPoint(size);
        if (Below(2) == 0) from.y = Uniform(0.f, 0.15f * size.y);
        touch.Path({from, AnyPoint(size), AnyPoint(size)}, 2 + Below(20), Below(40));
    } else if (pick < 78) {
        touch.Pinch(AnyPoint(size), Uniform(50.f, 600.f), Uniform(50.f, 600.f), 5 + Below(30));
    } else {
        touch.Wait(1 + Below(90));
    }
}

}  // namespace Agrimo::Sim
