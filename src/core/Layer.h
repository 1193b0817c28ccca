// Layer numbers and masks the game needs for raycasts and for moving objects between render layers, looked
// up by name in the engine's layer table the first time they are asked for.
#pragma once

#include "platform/core/LayerTable.h"

namespace Agrimo {

class Layer {
public:
    static int GridObject();
    static int Drag();
    static int UI();
    static int UiDiorama();
    static platform::LayerMask GroundMask();
    static platform::LayerMask TileMask();
    // Grid object units ray against slots of their own.
    static platform::LayerMask SlotMask();

    // The layer names the game expects the engine's table to hold.
    static constexpr const char* Names[] = {"GridObject", "Drag", "UI", "UiDiorama", "Ground", "Tile", "Slot"};

    // Looks the values up again from this table; for a scene whose table was defined after first use.
    static void Load(const platform::LayerTable& table);
};

}  // namespace Agrimo
