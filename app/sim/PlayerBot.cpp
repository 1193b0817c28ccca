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
#include <cmath>
#include <map>
#include <utility>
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

bool PlayerBot::PanToward(SimContext& context, const glm::vec2& target, int slides) {
    // One finger sliding over the ground pans the camera: slide from the middle of the screen in the
    // direction that brings the target towards the middle, at most a third of the screen at a time.
    const glm::vec2 size = context.screen.Size();
    const glm::vec2 centre = size * 0.5f;
    glm::vec2 slide = centre - target;
    const float most = size.x / 3.f;
    if (glm::length(slide) > most) slide *= most / glm::length(slide);
    for (int i = 0; i < slides; ++i) context.touch.Path({centre, centre + slide * 0.5f, centre + slide}, 6, 4);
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
    DioramaGroup* outOfReach = nullptr;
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
        if (!outOfReach) outOfReach = group;
    }
    // A ready group with nothing of it free to touch (under the HUD or off the screen): bring it into view.
    if (outOfReach && context.now >= nextPanAt_) {
        nextPanAt_ = context.now + 5.0;
        if (const auto at = context.screen.OfWorld(outOfReach->CurrentCenter())) return PanToward(context, *at);
    }
    return false;
}

std::vector<InventoryButton*> PlayerBot::LandsToPlace() const {
    Inventory* stock = Stock();
    if (!stock) return {};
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
    std::vector<std::pair<int, InventoryButton*>> scored;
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
        scored.emplace_back(score, b);
    }
    std::stable_sort(scored.begin(), scored.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<InventoryButton*> out;
    for (const auto& s : scored) out.push_back(s.second);
    return out;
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
    // The most wanted land that has a free tile in reach; a land with none (a wide piece on a crowded
    // farm) must not hold back the others.
    const std::vector<InventoryButton*> lands = LandsToPlace();
    for (InventoryButton* button : lands) {
        const auto tile = TileFor(context, *button);
        if (!tile) continue;
        const glm::vec2 from = SimScreen::OfUi(*button);
        if (!InBarView(context, from)) return ScrollBarToward(context, from);
        const auto to = context.screen.OfTile(tile->x, tile->y);
        if (!to) continue;
        TutorialBot::DragOutOfBar(context.touch, from, *to);
        After(context, 0.4);
        return true;
    }
    return !lands.empty() && PanToFreeTile(context, *lands.front());
}

bool PlayerBot::PanToFreeTile(SimContext& context, const InventoryButton& button) {
    // No free tile in reach (all under the HUD or off the screen): bring the free tile nearest the
    // middle of the screen into view, now and then.
    if (context.now < nextPanAt_) return false;
    Farm* farm = Farm::Current();
    GridManager* grid = farm ? farm->GetGridManager() : nullptr;
    if (!grid) return false;
    const glm::vec2 centre = context.screen.Size() * 0.5f;
    std::optional<glm::vec2> nearest;
    for (int x = 0; x < grid->Columns(); ++x) {
        for (int y = 0; y < grid->Rows(); ++y) {
            if (!Fits(button, x, y)) continue;
            const auto at = context.screen.OfTile(x, y);
            if (at && (!nearest || glm::length(*at - centre) < glm::length(*nearest - centre))) nearest = at;
        }
    }
    if (!nearest) return false;
    nextPanAt_ = context.now + 5.0;
    return PanToward(context, *nearest, 3);
}

bool PlayerBot::OpenUpgrade(SimContext& context) {
    UpgradeManager* upgrades = Upgrades();
    if (!upgrades) return false;
    std::optional<glm::vec2> outOfView;
    for (InventoryButton* b : UnlockedButtons()) {
        platform::Button* up = b->upgradeButton.Get();
        if (!GameSight::Active(up) || !up->IsInteractable()) continue;
        const Type kind = b->LandData()->Type();
        if (!upgrades->CanUpgrade(kind)) continue;
        const glm::vec2 at = SimScreen::OfUi(*up);
        if (!InBarView(context, at)) {
            if (!outOfView) outOfView = SimScreen::OfUi(*b);
            continue;
        }
        context.touch.Tap(at);
        buyInPanel_ = true;
        After(context, 0.5);
        return true;
    }
    // Every affordable upgrade sits on a button scrolled out of the bar's view: slide the bar to it.
    return outOfView && ScrollBarToward(context, *outOfView);
}

bool PlayerBot::InBarView(SimContext& context, const glm::vec2& at) const {
    return context.screen.OnScreen(at, 0.06f * context.screen.Size().x);
}

bool PlayerBot::ScrollBarToward(SimContext& context, const glm::vec2& target) {
    // A sideways drag that starts on a bar button scrolls the bar: start on a button in view at the
    // target's height and slide towards the middle, at most a third of the screen at a time.
    UIManager* ui = UIManager::Instance();
    UIInventory* bar = ui ? ui->UIInventory() : nullptr;
    if (!bar) return false;
    const glm::vec2 size = context.screen.Size();
    std::optional<glm::vec2> start;
    for (const auto& b : bar->buttons) {
        const InventoryButton* button = b.Get();
        if (!button || !button->GetSceneObject().ActiveInHierarchy()) continue;
        const glm::vec2 at = SimScreen::OfUi(*button);
        if (!InBarView(context, at)) continue;
        if (!start || std::abs(at.x - size.x * 0.5f) < std::abs(start->x - size.x * 0.5f)) start = at;
    }
    if (!start) return false;
    float slide = size.x * 0.5f - target.x;
    const float most = size.x / 3.f;
    slide = std::clamp(slide, -most, most);
    if (std::abs(slide) < 8.f) return false;
    const glm::vec2 from = *start;
    context.touch.Path({from, from + glm::vec2(slide * 0.1f, 0.f), from + glm::vec2(slide * 0.5f, 0.f),
                        from + glm::vec2(slide, 0.f)},
                       4, 4);
    After(context, 0.4);
    return true;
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
