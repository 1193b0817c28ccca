#include "ui/UIInventory.h"

#include "economy/Inventory.h"

namespace Agrimo {

void UIInventory::Initialize(Inventory& inventory) {
    _inventory = platform::Handle<Inventory>(&inventory);
    Refresh();
}

void UIInventory::Refresh() { ++refreshCount_; }

}  // namespace Agrimo
