// Base of authored records that carry an identity filled in by the authoring tool. The game never reads it;
// it is kept so that authored files round-trip.
#pragma once

#include <string>

namespace Agrimo {

class BaseScriptableObject {
public:
    virtual ~BaseScriptableObject() = default;
    std::string id;
};

}  // namespace Agrimo
