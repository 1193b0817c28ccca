// A farm's expansions and border blocks: restores which expansions are open from the grid's save record
// (before any piece is placed) and sets up the border blocks, which lock their tiles for the farm's life.
#pragma once

#include "core/SaveRecords.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

#include <vector>

namespace Agrimo {

class Block;
class GridExpansion;

class GridProgression : public platform::Component {
public:
    using Data = GridProgressionData;

    // --- Authored
    // The farm's expansions; the position in this list is the position of each one's record in the save.
    std::vector<platform::Handle<GridExpansion>> gridExpansions;
    // Blocks that lock their tiles for the whole farm.
    std::vector<platform::Handle<Block>> outBorderBlocks;

    const std::vector<platform::Handle<GridExpansion>>& Expansions() const { return gridExpansions; }

    // Keeps data (it lives in the save container), pads it with locked records up to the number of
    // expansions (extra saved records stay as they are), hands each expansion its record and sets up the
    // border blocks.
    void LoadData(Data& data);
    const Data* LoadedData() const { return _data; }

private:
    Data* _data = nullptr;  // non-owning: the grid's record inside the save container
};

}  // namespace Agrimo
