// The inventory bar: one land button per entry of the game resources' farm objects, showing stock and
// price. Logic reaches it to bind the stock and to refresh the buttons.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace Agrimo {

class Inventory;

class UIInventory : public platform::Component {
public:
    void Initialize(Inventory& inventory);
    void Refresh();

    Inventory* GetInventory() const { return _inventory.Get(); }
    int RefreshCount() const { return refreshCount_; }

private:
    platform::Handle<Inventory> _inventory;
    int refreshCount_ = 0;
};

}  // namespace Agrimo
