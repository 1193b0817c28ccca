/*
 * Static lookups that start at the game's singletons or the current farm and follow pointers down
 * to one value, object or button. A missing link on the way gives an empty answer instead of a
 * crash: nullptr, nullopt, an empty list, or a neutral value such as 0 or -1. Button lookups also
 * pass through Active, so a button that exists but is hidden counts as absent. Nothing is cached,
 * and the pointers returned are plain ones that keep nothing alive, so ask again instead of
 * storing them.
 */
#include "sim/GameSight.h"

#include "core/Farm.h"
#include "core/GameManager.h"
#include "core/GameResources.h"
#include "core/SaveManager.h"
#include "dioramas/Diorama.h"
#include "dioramas/DioramaGroup.h"
#include "dioramas/DioramaGroupManager.h"
#include "economy/ExperienceManager.h"
#include "economy/Request.h"
#include "economy/Truck.h"
#include "grid/GridExpansion.h"
#include "grid/GridManager.h"
#include "grid/GridProgression.h"
#include "input/InputManager.h"
#include "onboarding/Onboarding.h"
#include "ui/InventoryButton.h"
#include "ui/UIDiorama.h"
#include "ui/UIDioramaSelection.h"
#include "ui/UIInventory.h"
#include "ui/UILevelUpPopup.h"
#include "ui/UIManager.h"
#include "ui/UIRequests.h"
#include "ui/UISurveyPopup.h"
#include "ui/UIUpgrade.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"

namespace Agrimo::Sim {

std::optional<int> GameSight::TutorialStep() {
    Onboarding* tutorial = Onboarding::Instance();
    if (!tutorial || tutorial->IsCompleted()) return std::nullopt;
    return tutorial->GetCurrentStep();
}

int GameSight::Level() {
    GameManager* game = GameManager::Instance();
    ExperienceManager* xp = game ? game->GetExperienceManager() : nullptr;
    return xp ? xp->CurrentLevel() : 0;
}

// -1 means no current farm, which keeps that case apart from farm 0. Money and Level answer 0
// there, so a caller can't tell a missing farm or manager from a real zero.
int GameSight::FarmIndex() { return Farm::Current() ? Farm::Current()->Index() : -1; }

std::int64_t GameSight::Money() { return Farm::Current() ? Farm::Current()->Money() : 0; }

GameState GameSight::State() {
    return GameManager::Instance() ? GameManager::Instance()->CurrentState() : GameState::None;
}

InventoryButton* GameSight::BarButton(const std::string& landId) {
    UIManager* ui = UIManager::Instance();
    UIInventory* bar = ui ? ui->UIInventory() : nullptr;
    if (!bar) return nullptr;
    for (const auto& b : bar->buttons) {
        // Buttons with an empty handle or no land are passed over, and the first match in bar
        // order wins.
        if (b.Get() && b.Get()->LandData() && b.Get()->LandData()->ID() == landId) return b.Get();
    }
    return nullptr;
}

std::string GameSight::FirstLandId() {
    GameManager* game = GameManager::Instance();
    ExperienceManager* xp = game ? game->GetExperienceManager() : nullptr;
    // Read from the level table, not from the bar, so the id is known even when no button shows
    // that land yet. The first level may unlock no land, hence the last test before the
    // dereference.
    if (!xp || xp->Levels().empty() || !xp->Levels().front().dioramaUnlocked) return {};
    return xp->Levels().front().dioramaUnlocked->ID();
}

Diorama* GameSight::SelectedPiece() {
    InputManager* input = InputManager::Instance();
    // The cast gives nullptr both when nothing is selected and when the selected object is not a
    // Diorama.
    return input ? dynamic_cast<Diorama*>(input->CurrentSelectedDiorama()) : nullptr;
}

// Accepts nullptr, so callers can pass the result of a handle's Get() without testing it first.
bool GameSight::Active(const platform::Button* button) {
    return button && button->GetSceneObject().ActiveInHierarchy();
}

platform::Button* GameSight::ValidateButton() {
    Diorama* piece = SelectedPiece();
    UIDiorama* ui = piece ? UIDiorama::Of(*piece) : nullptr;
    UIDioramaSelection* bar = ui ? ui->Selection() : nullptr;
    platform::Button* b = bar ? bar->validatePositionButton.Get() : nullptr;
    return Active(b) ? b : nullptr;
}

platform::Button* GameSight::LevelUpCloseButton() {
    UILevelUpPopup* popup = UIManager::Instance() ? UIManager::Instance()->LevelUpPopup() : nullptr;
    if (!popup || !popup->IsShown()) return nullptr;
    // The popup's own button rather than the backdrop, whose centre lies under the popup's body.
    const auto& buttons = popup->Parts().closeButtons;
    // Walked from the back, so the last active button wins; with two active ones the second is
    // returned, and the first only when the second is hidden.
    for (auto it = buttons.rbegin(); it != buttons.rend(); ++it) {
        if (Active(it->Get())) return it->Get();
    }
    return nullptr;
}

platform::Button* GameSight::SurveyCloseButton() {
    UISurveyPopup* popup = UIManager::Instance() ? UIManager::Instance()->SurveyPopup() : nullptr;
    if (!popup || !popup->IsShown()) return nullptr;
    platform::Button* b = popup->closeButton.Get();
    return Active(b) ? b : nullptr;
}

bool GameSight::UpgradePanelShown() {
    UIUpgrade* panel = UIManager::Instance() ? UIManager::Instance()->UIUpgrade() : nullptr;
    return panel && panel->GetSceneObject().ActiveInHierarchy();
}

platform::Button* GameSight::UpgradePanelBuyButton() {
    if (!UpgradePanelShown()) return nullptr;
    // UpgradePanelShown has just proved that the manager and the panel exist, so this chain goes
    // without null tests; keep that call first.
    platform::Button* b = UIManager::Instance()->UIUpgrade()->Parts().button.Get();
    return Active(b) ? b : nullptr;
}

platform::Button* GameSight::UpgradePanelCloseButton() {
    if (!UpgradePanelShown()) return nullptr;
    for (const auto& b : UIManager::Instance()->UIUpgrade()->Parts().closeButtons) {
        if (Active(b.Get())) return b.Get();
    }
    return nullptr;
}

GridExpansion* GameSight::FirstExpansion() {
    Farm* farm = Farm::Current();
    GridProgression* progression = farm ? farm->GetGridProgression() : nullptr;
    if (!progression || progression->Expansions().empty()) return nullptr;
    return progression->Expansions().front().Get();
}

GridExpansion* GameSight::UnlockableExpansion() {
    Farm* farm = Farm::Current();
    GridProgression* progression = farm ? farm->GetGridProgression() : nullptr;
    if (!progression) return nullptr;
    for (const auto& e : progression->Expansions()) {
        GridExpansion* x = e.Get();
        // The level test is offset by one: an expansion with levelToUnlock 5 qualifies once
        // Level() is 4. One already being unlocked is skipped, so the search moves on to the next
        // in list order.
        if (x && !x->Unlocked() && !x->IsUnlocking() && Level() >= x->levelToUnlock - 1) return x;
    }
    return nullptr;
}

Truck* GameSight::WaitingTruck() {
    GameManager* game = GameManager::Instance();
    Farm* farm = Farm::Current();
    // A truck is looked for only at the maximum level and on a farm that is not the last.
    if (!game || !farm || !game->IsMaxLevel() || game->IsLastFarm()) return nullptr;
    Truck* truck = farm->GetSceneObject().GetComponentInChildren<Truck>();
    return truck && !truck->IsLeaving() ? truck : nullptr;
}

std::vector<int> GameSight::ClaimableSlots() {
    std::vector<int> out;
    UIRequests* panel = UIManager::Instance() ? UIManager::Instance()->UIRequests() : nullptr;
    if (!panel) return out;
    for (int slot = 0; slot < 4; ++slot) {
        // The order matters: the request is fetched only for a filled slot and tested before
        // Claimable is called on it. A slot without a card is left out, since there would be
        // nothing to touch. Slots come out in ascending order.
        if (panel->Has(slot) && panel->RequestAt(slot) && panel->RequestAt(slot)->Claimable() && panel->CardAt(slot))
            out.push_back(slot);
    }
    return out;
}

UIRequest* GameSight::CardAt(int slot) {
    UIRequests* panel = UIManager::Instance() ? UIManager::Instance()->UIRequests() : nullptr;
    return panel ? panel->CardAt(slot) : nullptr;
}

bool GameSight::FreeTile(int x, int y) {
    Farm* farm = Farm::Current();
    GridManager* grid = farm ? farm->GetGridManager() : nullptr;
    GridManager::Tile* tile = grid ? grid->TileAt(x, y) : nullptr;
    // A position for which the grid gives no tile counts as not free.
    return tile && tile->IsAvailable(nullptr);
}

std::vector<DioramaGroup*> GameSight::Groups() {
    DioramaGroupManager* groups = DioramaGroupManager::Instance();
    return groups ? groups->Groups() : std::vector<DioramaGroup*>{};
}

// Works for whichever piece is passed, not just a group's first member; a piece that stands on no
// tile gives nullopt.
std::optional<glm::ivec2> GameSight::TileOf(const Diorama& piece) {
    const GridManager::Tile* tile = piece.CurrentTile();
    if (!tile) return std::nullopt;
    return glm::ivec2(tile->X(), tile->Y());
}

}  // namespace Agrimo::Sim
