#include "sim/PlayerBot.h"

#include "sim/GameSight.h"

#include "core/DioramaData.h"
#include "core/Farm.h"
#include "core/GameManager.h"
#include "core/ResourceData.h"
#include "dioramas/Diorama.h"
#include "dioramas/DioramaGroup.h"
#include "economy/Inventory.h"
#include "economy/Request.h"
#include "economy/RequestInfo.h"
#include "economy/Truck.h"
#include "economy/UpgradeManager.h"
#include "grid/GridExpansion.h"
#include "grid/GridManager.h"
#include "ui/InventoryButton.h"
#include "ui/UIDiorama.h"
#include "ui/UIDioramaCooldown.h"
#include "ui/UIDioramaSelection.h"
#include "ui/UIInventory.h"
#include "ui/UIManager.h"
#include "ui/UIRequest.h"
#include "ui/UIRequests.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <map>
#include <vector>

namespace Agrimo::Sim {

namespace {

Inventory* Stock() { return GameManager::Instance() ? GameManager::Instance()->GetInventory() : nullptr; }
UpgradeManager* Upgrades() { return GameManager::Instance() ? GameManager::Instance()->GetUpgradeManager() : nullptr; }

std::vector<InventoryButton*> UnlockedButtons() {
    std::vector<InventoryButton*> out;
    UIManager* ui = UIManager::Instance();
    UIInventory* bar = ui ? ui->UIInventory() : nullptr;
    if (!bar) return out;
    for (const auto& b : bar->buttons) {
        InventoryButton* button = b.Get();
        if (button && button->LandData() && button->lockGo.Get() && !button->lockGo.Get()->ActiveSelf())
            out.push_back(button);
    }
    return out;
}

}  // namespace

void PlayerBot::Update(SimContext& context) {
    if (!context.touch.IsIdle()) return;
    if (GameSight::TutorialStep()) {
        tutorial_.Update(context);
        return;
    }
    if (context.now < resumeAt_) return;
    if (ClosePopups(context) || SendTruck(context) || UseUpgradePanel(context) || ConfirmSelection(context) ||
        ClaimRequest(context) || OpenExpansion(context) || Harvest(context))
        return;
    if (Chance() < 0.5f ? (PlaceLand(context) || OpenUpgrade(context)) : (OpenUpgrade(context) || PlaceLand(context)))
        return;
    if (SpeedUp(context)) return;
    After(context, 0.5);
}

bool PlayerBot::ClosePopups(SimContext& context) {
    platform::Button* close = GameSight::SurveyCloseButton();
    if (!close) close = GameSight::LevelUpCloseButton();
    if (!close) return false;
    context.touch.Tap(SimScreen::OfUi(*close));
    After(context, 1.5);
    return true;
}

bool PlayerBot::SendTruck(SimContext& context) {
    Truck* truck = GameSight::WaitingTruck();
    if (!truck) return false;
    const auto at = context.screen.OfWorld(truck->GetTransform().Position());
    if (!at) return false;
    if (!context.screen.FreeToTouch(*at)) return PanToward(context, *at);
    context.touch.Tap(*at);
    After(context, 4.0);
    return true;
}

bool PlayerBot::PanToward(SimContext& context, const glm::vec2& target) {
    // One finger sliding over the ground pans the camera: slide from the middle of the screen in the
    // direction that brings the target towards the middle, at most a third of the screen at a time.
    const glm::vec2 size = context.screen.Size();
    const glm::vec2 centre = size * 0.5f;
    glm::vec2 slide = centre - target;
    const float most = size.x / 3.f;
    if (glm::length(slide) > most) slide *= most / glm::length(slide);
    context.touch.Path({centre, centre + slide * 0.5f, centre + slide}, 6, 4);
    After(context, 0.6);
    return true;
}

bool PlayerBot::UseUpgradePanel(SimContext& context) {
    if (!GameSight::UpgradePanelShown()) return false;
    platform::Button* buy = GameSight::UpgradePanelBuyButton();
    if (buyInPanel_ && buy && buy->IsInteractable()) {
        buyInPanel_ = false;
        context.touch.Tap(SimScreen::OfUi(*buy));
        After(context, 0.5);
        return true;
    }
    buyInPanel_ = false;
    if (platform::Button* close = GameSight::UpgradePanelCloseButton()) {
        context.touch.Tap(SimScreen::OfUi(*close));
        After(context, 0.5);
        return true;
    }
    return false;
}

bool PlayerBot::ConfirmSelection(SimContext& context) {
    if (!GameSight::SelectedPiece()) {
        selectionWaits_ = 0;
        return false;
    }
    if (platform::Button* ok = GameSight::ValidateButton()) {
        context.touch.Tap(SimScreen::OfUi(*ok));
        After(context, 0.6);
        return true;
    }
    // The selection bar has not shown up yet: wait a little, then let the piece go back to the bar.
    if (++selectionWaits_ < 6) {
        After(context, 0.3);
        return true;
    }
    Diorama* piece = GameSight::SelectedPiece();
    UIDioramaSelection* bar = piece->uiDiorama.Get() ? piece->uiDiorama.Get()->Selection() : nullptr;
    platform::Button* back = bar ? bar->inventoryButton.Get() : nullptr;
    if (GameSight::Active(back)) context.touch.Tap(SimScreen::OfUi(*back));
    selectionWaits_ = 0;
    After(context, 0.6);
    return true;
}

bool PlayerBot::ClaimRequest(SimContext& context) {
    const auto slots = GameSight::ClaimableSlots();
    if (slots.empty()) {
        claimSeenAt_ = -1.0;
        return false;
    }
    // A card may still be gliding into its slot: claim a second after first seeing it covered.
    if (claimSeenAt_ < 0.0) claimSeenAt_ = context.now;
    if (context.now - claimSeenAt_ < 1.0) return false;
    UIRequest* card = GameSight::CardAt(slots.front());
    if (!card) return false;
    context.touch.Tap(SimScreen::OfUi(*card));
    claimSeenAt_ = -1.0;
    After(context, 1.0);
    return true;
}

bool PlayerBot::OpenExpansion(SimContext& context) {
    GridExpansion* expansion = GameSight::UnlockableExpansion();
    if (!expansion) return false;
    const auto at = context.screen.OfWorld(expansion->GetTransform().Position());
    if (!at || !context.screen.OnScreen(*at)) return false;
    context.touch.Tap(*at);
    After(context, 3.0);
    return true;
}

bool PlayerBot::Harvest(SimContext& context) {
    for (DioramaGroup* group : GameSight::Groups()) {
        if (!group->CanHarvest()) continue;
        UIDioramaCooldown* bubble = group->dioramaCooldown.Get();
        platform::Button* button = bubble && bubble->Shown() ? bubble->button.Get() : nullptr;
        if (GameSight::Active(button)) {
            const glm::vec2 at = SimScreen::OfUi(*button);
            if (context.screen.Uncovered(*button)) {
                context.touch.Tap(at);
                After(context, 0.25);
                return true;
            }
        }
        for (Diorama* d : group->Dioramas()) {
            const auto tile = GameSight::TileOf(*d);
            const auto at = tile ? context.screen.TouchableTile(tile->x, tile->y) : std::nullopt;
            if (!at) continue;
            context.touch.Tap(*at);
            After(context, 0.25);
            return true;
        }
    }
    return false;
}

InventoryButton* PlayerBot::LandToPlace() const {
    Inventory* stock = Stock();
    if (!stock) return nullptr;
    // What the open requests still miss, by resource.
    std::map<std::string, int> missing;
    UIRequests* panel = UIManager::Instance() ? UIManager::Instance()->UIRequests() : nullptr;
    for (int slot = 0; panel && slot < 4; ++slot) {
        const Request* r = panel->Has(slot) ? panel->RequestAt(slot) : nullptr;
        if (!r) continue;
        for (const auto& t : r->Targets()) {
            if (!t.resourceData) continue;
            missing[t.resourceData->ID()] += std::max(0, t.count - stock->GetResourceCountById(t.resourceData->ID()));
        }
    }
    // Needed resources weigh most, then a land in stock (free), then newer kinds (they yield more).
    InventoryButton* best = nullptr;
    int bestScore = -1;
    const std::int64_t money = GameSight::Money();
    int order = 0;
    for (InventoryButton* b : UnlockedButtons()) {
        const auto& land = b->LandData();
        ++order;
        const bool inStock = stock->GetLandCountById(land->ID()) > 0;
        if (!inStock && money < land->Price()) continue;
        int score = (inStock ? 30 : 0) + 5 * order;
        if (land->ResourceData()) score += 10 * std::min(missing[land->ResourceData()->ID()], 20);
        if (land->RareResourceData()) score += 10 * std::min(missing[land->RareResourceData()->ID()], 20);
        if (score > bestScore) {
            bestScore = score;
            best = b;
        }
    }
    return best;
}

bool PlayerBot::Fits(const InventoryButton& button, int x, int y) const {
    // Pieces are pulled out unturned: their units lie along +x from the anchor.
    int width = 1;
    if (button.LandData()->Type() == Type::Fish) width = 2;
    for (int i = 0; i < width; ++i) {
        if (!GameSight::FreeTile(x + i, y)) return false;
    }
    return true;
}

std::optional<glm::ivec2> PlayerBot::TileFor(SimContext& context, const InventoryButton& button) {
    Farm* farm = Farm::Current();
    GridManager* grid = farm ? farm->GetGridManager() : nullptr;
    if (!grid) return std::nullopt;
    const Type kind = button.LandData()->Type();
    std::vector<glm::ivec2> nextToKind, others;
    for (int x = 0; x < grid->Columns(); ++x) {
        for (int y = 0; y < grid->Rows(); ++y) {
            if (!Fits(button, x, y) || !context.screen.TouchableTile(x, y)) continue;
            bool besideKind = false;
            for (GridManager::Tile* n : grid->GetAdjacentTiles(*grid->TileAt(x, y))) {
                const GridObject* o = n ? n->GridObject() : nullptr;
                besideKind = besideKind || (o && o->Type() == kind);
            }
            (besideKind ? nextToKind : others).push_back({x, y});
        }
    }
    const auto& pool = nextToKind.empty() ? others : nextToKind;
    if (pool.empty()) return std::nullopt;
    return pool[std::uniform_int_distribution<std::size_t>(0, pool.size() - 1)(random_)];
}

bool PlayerBot::PlaceLand(SimContext& context) {
    InventoryButton* button = LandToPlace();
    if (!button) return false;
    const glm::vec2 from = SimScreen::OfUi(*button);
    if (!context.screen.OnScreen(from)) return false;
    const auto tile = TileFor(context, *button);
    if (!tile) return false;
    const auto to = context.screen.OfTile(tile->x, tile->y);
    if (!to) return false;
    TutorialBot::DragOutOfBar(context.touch, from, *to);
    After(context, 0.4);
    return true;
}

bool PlayerBot::OpenUpgrade(SimContext& context) {
    UpgradeManager* upgrades = Upgrades();
    if (!upgrades) return false;
    for (InventoryButton* b : UnlockedButtons()) {
        platform::Button* up = b->upgradeButton.Get();
        if (!GameSight::Active(up) || !up->IsInteractable()) continue;
        const Type kind = b->LandData()->Type();
        if (!upgrades->CanUpgrade(kind)) continue;
        const glm::vec2 at = SimScreen::OfUi(*up);
        if (!context.screen.OnScreen(at)) continue;
        context.touch.Tap(at);
        buyInPanel_ = true;
        After(context, 0.5);
        return true;
    }
    return false;
}

bool PlayerBot::SpeedUp(SimContext& context) {
    std::vector<DioramaGroup*> groups = GameSight::Groups();
    if (groups.empty()) return false;
    DioramaGroup* group = groups[std::uniform_int_distribution<std::size_t>(0, groups.size() - 1)(random_)];
    for (Diorama* d : group->Dioramas()) {
        const auto tile = GameSight::TileOf(*d);
        const auto at = tile ? context.screen.TouchableTile(tile->x, tile->y) : std::nullopt;
        if (!at) continue;
        context.touch.Tap(*at);
        After(context, 0.3);
        return true;
    }
    return false;
}

}  // namespace Agrimo::Sim
