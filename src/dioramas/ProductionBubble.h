// The bubble over a group of lands that shows its production's progress and, when full, the resource to
// harvest. The group drives it through this port (and places it at its centre); the HUD's widget implements
// it.
#pragma once

#include "platform/core/Component.h"

namespace Agrimo {

class DioramaData;
class DioramaGroup;

class ProductionBubble : public platform::Component {
public:
    // The group starts producing the kind of land in data.
    virtual void Init(DioramaGroup& group, const DioramaData& data) = 0;
    virtual void Show(bool show) = 0;
    virtual bool Shown() const = 0;
};

}  // namespace Agrimo
