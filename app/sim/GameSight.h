// What a bot reads off the game to decide where to touch, as a player reads the screen: open popups and
// their buttons, the bar's buttons, the selected piece, cards, expansions, the truck, free tiles.
// Only reads: nothing here changes the game.
#pragma once

#include "core/Types.h"

#include <glm/vec2.hpp>

#include <optional>
#include <string>
#include <vector>

namespace platform {
class Button;
class Engine;
}  // namespace platform

class Diorama;

namespace Agrimo {
class DioramaGroup;
class GridExpansion;
class InventoryButton;
class Truck;
class UIRequest;
}  // namespace Agrimo

namespace Agrimo::Sim {

class GameSight {
public:
    // The tutorial's step while it runs; nothing when there is none or it is done.
    static std::optional<int> TutorialStep();
    static int Level();
    static int FarmIndex();
    static std::int64_t Money();
    static GameState State();
    // The bar button of a land, or nullptr.
    static InventoryButton* BarButton(const std::string& landId);
    // The land the tutorial asks for first (the one the first level unlocks).
    static std::string FirstLandId();
    static Diorama* SelectedPiece();
    // Buttons that are on screen now (their object active), or nullptr.
    static platform::Button* ValidateButton();
    static platform::Button* LevelUpCloseButton();
    static platform::Button* SurveyCloseButton();
    static platform::Button* UpgradePanelBuyButton();
    static platform::Button* UpgradePanelCloseButton();
    static bool UpgradePanelShown();
    // The first expansion whose level is reached and that is still locked.
    static GridExpansion* UnlockableExpansion();
    static GridExpansion* FirstExpansion();
    // The truck when it waits for a touch.
    static Truck* WaitingTruck();
    // Slots of request cards that can be claimed now.
    static std::vector<int> ClaimableSlots();
    static UIRequest* CardAt(int slot);
    static bool FreeTile(int x, int y);
    static std::vector<DioramaGroup*> Groups();
    // Tile coordinates of a group's first member.
    static std::optional<glm::ivec2> TileOf(const Diorama& piece);
    static bool Active(const platform::Button* button);
};

}  // namespace Agrimo::Sim
