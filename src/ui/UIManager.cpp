#include "ui/UIManager.h"

#include "core/GameResources.h"
#include "ui/UIItem.h"

namespace Agrimo {

void UIManager::OnCreate() {
    SetInstance(this);
    if (auto* money = a_.moneyItem.Get()) {
        if (auto* resources = GameResources::Instance()) money->SetResource(resources->Money());
    }
}

}  // namespace Agrimo
