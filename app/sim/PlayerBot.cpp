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
        ClaimRequest(context) || OpenExpansion(context))
        return;
    // Upgraded fast kinds keep some group ready all the time: after a few harvests in a row, placing and
    // upgrading get their turn.
    if (harvestsInARow_ < HarvestsInARow && Harvest(context)) {
        ++harvestsInARow_;
        return;
    }
    harvestsInARow_ = 0;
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
    // One finger sliding over the ground pans the camera, the ground following the finger: rest a moment
    // (a touch pans only after 0.1 s), then slide from the middle of the screen in the direction that brings
    // the target towards the middle, at most a third of the screen at a time.
    const glm::vec2 size = context.screen.Size();
    const glm::vec2 centre = size * 0.5f;
    glm::vec2 slide = centre - target;
    const float most = size.x / 3.f;
    if (glm::length(slide) > most) slide *= most / glm::length(slide);
    context.touch.Path({centre, centre, centre + slide}, 8, 4);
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
        sendBack_ = false;  // the lift did not take
        return false;
    }
    if (sendBack_) {
        // A piece lifted to make room goes back to the bar.
        sendBack_ = false;
        Diorama* piece = GameSight::SelectedPiece();
        UIDioramaSelection* bar = UIDiorama::Of(*piece) ? UIDiorama::Of(*piece)->Selection() : nullptr;
        platform::Button* back = bar ? bar->inventoryButton.Get() : nullptr;
        if (GameSight::Active(back)) {
            context.touch.Tap(SimScreen::OfUi(*back));
            After(context, 0.6);
            return true;
        }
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
    UIDioramaSelection* bar = UIDiorama::Of(*piece) ? UIDiorama::Of(*piece)->Selection() : nullptr;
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
    if (!at) return false;
    if (!context.screen.FreeToTouch(*at)) {
        // Off the screen or under the HUD (a far edge of a large farm): bring it into view, now and then.
        if (context.now < nextExpansionPanAt_) return false;
        nextExpansionPanAt_ = context.now + 3.0;
        return PanToward(context, *at);
    }
    context.touch.Tap(*at);
    After(context, 3.0);
    return true;
}

bool PlayerBot::Harvest(SimContext& context) {
    const auto looking = context.screen.Looking();  // only looks; touches are queued for later frames
    DioramaGroup* outOfReach = nullptr;
    for (DioramaGroup* group : GameSight::Groups()) {
        if (!group->CanHarvest()) continue;
        UIDioramaCooldown* bubble = dynamic_cast<UIDioramaCooldown*>(group->dioramaCooldown.Get());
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

std::map<std::string, int> PlayerBot::Missing() {
    std::map<std::string, int> missing;
    Inventory* stock = Stock();
    UIRequests* panel = UIManager::Instance() ? UIManager::Instance()->UIRequests() : nullptr;
    for (int slot = 0; stock && panel && slot < 4; ++slot) {
        const Request* r = panel->Has(slot) ? panel->RequestAt(slot) : nullptr;
        if (!r) continue;
        for (const auto& t : r->Targets()) {
            if (!t.resourceData) continue;
            missing[t.resourceData->ID()] += std::max(0, t.count - stock->ShownResourceCount(t.resourceData->ID()));
        }
    }
    return missing;
}

bool PlayerBot::Wanted(const InventoryButton& button, std::map<std::string, int>& missing) {
    const auto& land = button.LandData();
    return (land->ResourceData() && missing[land->ResourceData()->ID()] > 0) ||
           (land->RareResourceData() && missing[land->RareResourceData()->ID()] > 0);
}

std::vector<InventoryButton*> PlayerBot::LandsToPlace() const {
    Inventory* stock = Stock();
    if (!stock) return {};
    std::map<std::string, int> missing = Missing();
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

int PlayerBot::Width(const InventoryButton& button) {
    // Pieces are pulled out unturned: their units lie along +x from the anchor.
    int width = 1;
    for (const glm::ivec2& unit : button.LandData()->Units()) width = std::max(width, unit.x + 1);
    return width;
}

bool PlayerBot::Fits(int width, int x, int y) {
    for (int i = 0; i < width; ++i) {
        if (!GameSight::FreeTile(x + i, y)) return false;
    }
    return true;
}

int PlayerBot::WidestUnlocked() {
    int widest = 1;
    for (const InventoryButton* b : UnlockedButtons()) widest = std::max(widest, Width(*b));
    return widest;
}

bool PlayerBot::TakesLastRoom(int wide, int x, int y) {
    // Free rows of `wide` tiles, and those of them that would lose tile (x, y).
    int rooms = 0;
    int through = 0;
    Farm* farm = Farm::Current();
    GridManager* grid = farm ? farm->GetGridManager() : nullptr;
    if (!grid) return false;
    for (int ax = 0; ax < grid->Columns(); ++ax) {
        for (int ay = 0; ay < grid->Rows(); ++ay) {
            if (!Fits(wide, ax, ay)) continue;
            ++rooms;
            if (ay == y && x >= ax && x < ax + wide) ++through;
        }
    }
    return rooms > 0 && rooms == through;
}

std::optional<glm::ivec2> PlayerBot::TileFor(SimContext& context, const InventoryButton& button) {
    const auto looking = context.screen.Looking();  // only looks; touches are queued for later frames
    Farm* farm = Farm::Current();
    GridManager* grid = farm ? farm->GetGridManager() : nullptr;
    if (!grid) return std::nullopt;
    const Type kind = button.LandData()->Type();
    const int width = Width(button);
    const int widest = WidestUnlocked();
    std::vector<glm::ivec2> nextToKind, others;
    for (int x = 0; x < grid->Columns(); ++x) {
        for (int y = 0; y < grid->Rows(); ++y) {
            if (!Fits(width, x, y) || !context.screen.TouchableTile(x, y)) continue;
            // A narrower piece leaves the last room for the widest unlocked kind free, so that requests for
            // that kind's resource can still be met.
            if (width < widest && TakesLastRoom(widest, x, y)) continue;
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
    if (lands.empty()) return false;
    return PanToFreeTile(context, *lands.front()) || MakeRoom(context, *lands.front());
}

bool PlayerBot::MakeRoom(SimContext& context, const InventoryButton& wanted) {
    const auto looking = context.screen.Looking();  // only looks; touches are queued for later frames
    // The farm is full and the requests need a kind that is not on it at all: lift a piece of a kind they do
    // not need and send it back to the bar, now and then. A wide kind's room grows beside a free tile.
    std::map<std::string, int> missing = Missing();
    if (context.now < nextRoomAt_ || !Wanted(wanted, missing)) return false;
    Farm* farm = Farm::Current();
    GridManager* grid = farm ? farm->GetGridManager() : nullptr;
    if (!grid) return false;
    const int width = Width(wanted);
    for (int x = 0; x < grid->Columns(); ++x) {
        for (int y = 0; y < grid->Rows(); ++y) {
            if (Fits(width, x, y)) return false;  // there is room, only out of reach for now
            const GridObject* o = grid->TileAt(x, y)->GridObject();
            if (o && o->Type() == wanted.LandData()->Type()) return false;  // it produces already
        }
    }
    std::map<Type, int> spare;  // placed pieces of each kind the requests do not need
    std::map<Type, const InventoryButton*> buttonOf;
    for (const InventoryButton* b : UnlockedButtons()) buttonOf[b->LandData()->Type()] = b;
    struct Candidate {
        glm::ivec2 tile;
        Type kind;
        bool besideFree;
        glm::vec2 at;
    };
    std::vector<Candidate> candidates;
    for (int x = 0; x < grid->Columns(); ++x) {
        for (int y = 0; y < grid->Rows(); ++y) {
            const auto* piece = dynamic_cast<const Diorama*>(grid->TileAt(x, y)->GridObject());
            if (!piece || piece->Type() == wanted.LandData()->Type()) continue;
            const auto tile = GameSight::TileOf(*piece);
            if (!tile || *tile != glm::ivec2(x, y)) continue;  // a wide piece counts once, at its anchor
            const auto b = buttonOf.find(piece->Type());
            if (b == buttonOf.end() || Width(*b->second) > 1 || Wanted(*b->second, missing)) continue;
            ++spare[piece->Type()];
            const auto at = context.screen.TouchableTile(x, y);
            if (!at) continue;
            candidates.push_back({{x, y}, piece->Type(), GameSight::FreeTile(x - 1, y) || GameSight::FreeTile(x + 1, y),
                                  *at});
        }
    }
    if (candidates.empty()) return false;
    // The kind with the most spare pieces gives one, beside a free tile when there is one.
    const auto best = std::max_element(candidates.begin(), candidates.end(), [&](const auto& a, const auto& b) {
        return std::make_pair(a.besideFree, spare[a.kind]) < std::make_pair(b.besideFree, spare[b.kind]);
    });
    nextRoomAt_ = context.now + 10.0;
    sendBack_ = true;
    context.touch.Hold(best->at, 45);
    After(context, 0.8);
    return true;
}

bool PlayerBot::PanToFreeTile(SimContext& context, const InventoryButton& button) {
    // No free tile in reach (all under the HUD or off the screen): bring the free tile nearest the
    // middle of the screen into view, now and then.
    if (context.now < nextPanAt_) return false;
    Farm* farm = Farm::Current();
    GridManager* grid = farm ? farm->GetGridManager() : nullptr;
    if (!grid) return false;
    const int width = Width(button);
    const glm::vec2 centre = context.screen.Size() * 0.5f;
    std::optional<glm::vec2> nearest;
    for (int x = 0; x < grid->Columns(); ++x) {
        for (int y = 0; y < grid->Rows(); ++y) {
            if (!Fits(width, x, y)) continue;
            const auto at = context.screen.OfTile(x, y);
            if (at && (!nearest || glm::length(*at - centre) < glm::length(*nearest - centre))) nearest = at;
        }
    }
    if (!nearest) return false;
    nextPanAt_ = context.now + 5.0;
    return PanToward(context, *nearest);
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
    const auto looking = context.screen.Looking();  // only looks; touches are queued for later frames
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
