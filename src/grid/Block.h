// A volume laid over part of the grid that locks the tiles beneath it; a locked tile is never available for
// placing a piece. Expansions and border blocks derive from it.
#pragma once

#include "platform/core/Component.h"

namespace Agrimo {

class Block : public platform::Component {
public:
    virtual void Initialize() {}
};

}  // namespace Agrimo
