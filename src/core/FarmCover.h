// The full-screen cover the game manager shows while it exchanges farms. Show() and Hide() are routines the
// manager waits on; the HUD's transition implements them.
#pragma once

#include "platform/core/Component.h"
#include "platform/routines/Routine.h"

namespace Agrimo {

class FarmCover : public platform::Component {
public:
    virtual platform::RoutineHandle Show() = 0;
    virtual platform::RoutineHandle Hide() = 0;
};

}  // namespace Agrimo
