#include "grid/GridProgression.h"

#include "grid/Block.h"

namespace Agrimo {

void GridProgression::LoadData(Data& data) {
    _data = &data;
    for (auto& block : outBorderBlocks) {
        if (auto* b = block.Get()) b->Initialize();
    }
}

}  // namespace Agrimo
