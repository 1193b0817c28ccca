// One land button of the inventory bar: the land kind and the land piece template that stands for it, with
// that piece's land record (what the template's diorama carries as its landData).
#pragma once

#include "core/DioramaData.h"
#include "core/Types.h"

#include "platform/core/Template.h"

namespace Agrimo {

struct FarmObjectList {
    Agrimo::Type type = Agrimo::Type::None;
    platform::TemplateRef farmButton;
    DioramaDataRef landData;
};

}  // namespace Agrimo
