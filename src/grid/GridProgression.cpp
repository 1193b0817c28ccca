#include "grid/GridProgression.h"

#include "grid/Block.h"
#include "grid/GridExpansion.h"

namespace Agrimo {

void GridProgression::LoadData(Data& data) {
    _data = &data;
    // Padded before any record is handed out: the expansions keep pointers into this list.
    if (data.gridExpansionsData.size() < gridExpansions.size()) data.gridExpansionsData.resize(gridExpansions.size());
    for (std::size_t i = 0; i < gridExpansions.size(); ++i) {
        if (auto* e = gridExpansions[i].Get()) e->LoadData(data.gridExpansionsData[i]);
    }
    for (auto& block : outBorderBlocks) {
        if (auto* b = block.Get()) b->Initialize();
    }
}

}  // namespace Agrimo
