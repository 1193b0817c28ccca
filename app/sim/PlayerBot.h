// Plays well, by touches only: does the tutorial, then closes popups, sends the truck off, claims covered
// requests, opens expansions once their level is reached, harvests ready groups, places lands next to their
// kind (from stock, or bought), buys upgrades when money allows, and taps groups to speed them up between
// times. Its small choices are random but reproducible from the seed.
#pragma once

#include "sim/SimBot.h"
#include "sim/TutorialBot.h"

#include "core/Types.h"

#include <glm/vec2.hpp>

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
    // Slides the camera so that a point off the screen (or under the HUD) comes into view.
    // A slide moves the camera only a little: `slides` of them in a row, the finger lifted in between.
    bool PanToward(SimContext& context, const glm::vec2& target, int slides = 1);
    // The inventory bar scrolls sideways: a bar point well inside the screen is in view.
    bool InBarView(SimContext& context, const glm::vec2& at) const;
    // Drags the bar sideways so that a button out of view comes towards the middle of the screen.
    bool PanToFreeTile(SimContext& context, const InventoryButton& button);
    bool ScrollBarToward(SimContext& context, const glm::vec2& target);

    // The lands the bar can give now (in stock or affordable), the one the requests need most first.
    std::vector<InventoryButton*> LandsToPlace() const;
    // A free tile to touch for a piece of the kind: next to its kind when possible.
    std::optional<glm::ivec2> TileFor(SimContext& context, const InventoryButton& button);
    bool Fits(const InventoryButton& button, int x, int y) const;
    void After(SimContext& context, double seconds) { resumeAt_ = context.now + seconds; }
    float Chance() { return std::uniform_real_distribution<float>(0.f, 1.f)(random_); }

    std::mt19937_64 random_;
    TutorialBot tutorial_;
    double resumeAt_ = 0.0;
    double claimSeenAt_ = -1.0;
    double nextPanAt_ = 0.0;
    int selectionWaits_ = 0;
    bool buyInPanel_ = false;
};

}  // namespace Agrimo::Sim
