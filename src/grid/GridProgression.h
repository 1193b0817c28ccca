// A farm's locked blocks and expansions, restored from the grid's save record before any piece is placed.
#pragma once

#include "core/SaveRecords.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

#include <vector>

namespace Agrimo {

class Block;

class GridProgression : public platform::Component {
public:
    using Data = GridProgressionData;

    // Blocks that lock their tiles for the whole farm.
    std::vector<platform::Handle<Block>> outBorderBlocks;

    // Keeps data (it lives in the save container) and sets up the border blocks.
    void LoadData(Data& data);
    const Data* LoadedData() const { return _data; }

private:
    Data* _data = nullptr;  // non-owning: the grid's record inside the save container
};

}  // namespace Agrimo
