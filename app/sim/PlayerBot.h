// Plays well, by touches only: does the tutorial, then closes popups, sends the truck off, claims covered
// requests, opens expansions once their level is reached (panning to them), harvests ready groups, places
// lands next to their kind (from stock, or bought) while keeping room for the widest kind, sends a piece
// back to the bar when the requests need a kind the full farm lacks, buys upgrades when money allows, and
// taps groups to speed them up between times. Its small choices are random but reproducible from the seed.
#pragma once

#include "sim/SimBot.h"
#include "sim/TutorialBot.h"

#include "core/Types.h"

#include <glm/vec2.hpp>

#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace Agrimo {
class InventoryButton;
}

namespace Agrimo::Sim {

class PlayerBot final : public SimBot {
public:
    explicit PlayerBot(std::uint64_t seed) : random_(seed) {}
    void Update(SimContext& context) override;

private:
    static constexpr int HarvestsInARow = 4;

    // Each returns true when it queued a touch.
    bool ClosePopups(SimContext& context);
    bool SendTruck(SimContext& context);
    bool UseUpgradePanel(SimContext& context);
    bool ConfirmSelection(SimContext& context);
    bool ClaimRequest(SimContext& context);
    bool OpenExpansion(SimContext& context);
    bool Harvest(SimContext& context);
    bool PlaceLand(SimContext& context);
    bool OpenUpgrade(SimContext& context);
    bool SpeedUp(SimContext& context);
    // Slides the camera so that a point off the screen (or under the HUD) comes towards the middle.
    bool PanToward(SimContext& context, const glm::vec2& target);
    // The inventory bar scrolls sideways: a bar point well inside the screen is in view.
    bool InBarView(SimContext& context, const glm::vec2& at) const;
    // Drags the bar sideways so that a button out of view comes towards the middle of the screen.
    bool PanToFreeTile(SimContext& context, const InventoryButton& button);
    // Lifts a placed piece of a kind the requests do not need and sends it back, to free a tile for `wanted`.
    bool MakeRoom(SimContext& context, const InventoryButton& wanted);
    bool ScrollBarToward(SimContext& context, const glm::vec2& target);

    // What the open requests still miss, by resource id.
    static std::map<std::string, int> Missing();
    // The requests miss the resource (or the rare resource) of the button's kind.
    static bool Wanted(const InventoryButton& button, std::map<std::string, int>& missing);
    // The lands the bar can give now (in stock or affordable), the one the requests need most first.
    std::vector<InventoryButton*> LandsToPlace() const;
    // A free tile to touch for a piece of the kind: next to its kind when possible.
    std::optional<glm::ivec2> TileFor(SimContext& context, const InventoryButton& button);
    // Tiles a piece of the button's kind covers along x.
    static int Width(const InventoryButton& button);
    static bool Fits(int width, int x, int y);
    static int WidestUnlocked();
    // Taking tile (x, y) would leave no free row of `wide` tiles.
    static bool TakesLastRoom(int wide, int x, int y);
    void After(SimContext& context, double seconds) { resumeAt_ = context.now + seconds; }
    float Chance() { return std::uniform_real_distribution<float>(0.f, 1.f)(random_); }

    std::mt19937_64 random_;
    TutorialBot tutorial_;
    double resumeAt_ = 0.0;
    double claimSeenAt_ = -1.0;
    double nextPanAt_ = 0.0;
    double nextExpansionPanAt_ = 0.0;
    double nextRoomAt_ = 0.0;
    int selectionWaits_ = 0;
    int harvestsInARow_ = 0;
    bool buyInPanel_ = false;
    bool sendBack_ = false;  // the piece being lifted goes back to the bar
};

}  // namespace Agrimo::Sim
