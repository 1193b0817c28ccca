/*
 * Plays finger gestures on the small farm of Scene and checks what a land piece does to its
 * surroundings: stock and money on placement, the return to the inventory, the hold arrow before a
 * lift, and the error for a bad state. Each test builds its own Scene, so balances, stock and
 * tiles start afresh. Time moves only when a test steps frames, so the waits between a gesture and
 * its check are part of what is tested.
 */
#include "DioramaTestScene.h"

#include "analytics/StudioAnalytics.h"
#include "core/Types.h"

#include "platform/analytics/AnalyticsHub.h"
#include "platform/analytics/RecordingAnalytics.h"

#include <algorithm>

using dioramatest::Scene;

namespace {
// A land piece taken out of the inventory bar under the finger and dropped on tile (x, y), then validated.
Diorama& DragOutAndPlace(Scene& s, int x, int y) {
    // The finger goes down before the piece exists and stays down until the release, since the
    // piece is carried by that touch from the moment it spawns.
    s.input->Press(0, s.ScreenOfTile(x, y));
    s.Frames(1);
    auto& object = s.Pool().Spawn(s.wheatPiece, s.CenterOf(x, y), glm::quat(1.f, 0.f, 0.f, 0.f));
    auto* piece = object.GetComponent<Diorama>();
    piece->SpawnFromInventory();
    s.Frames(5);
    s.input->Release(0);
    s.Seconds(0.3);
    EXPECT_EQ(piece->State(), Agrimo::State::Selected);
    // Releasing only leaves the piece selected over its tile; EndDrag is the step that places it.
    piece->EndDrag();
    s.Seconds(0.5);
    EXPECT_EQ(piece->State(), Agrimo::State::Placed);
    return *piece;
}
}  // namespace

TEST(Diorama_Payment, StockFirstThenMoneyNeverBelowZeroAndOnlyOnce) {
    Scene s;
    s.engine.CreateObject("Analytics").AddComponent<Agrimo::StudioAnalytics>();
    // The reference cast throws std::bad_cast if the service is of another kind, so a wrong setup
    // stops the test instead of counting nothing.
    auto& events = dynamic_cast<platform::RecordingAnalytics&>(s.engine.GetService<platform::AnalyticsHub>().Service());
    auto bought = [&] {
        const auto names = events.Names();
        return std::count(names.begin(), names.end(), "Land:WheatLand_Bought");
    };
    s.farm->SetMoney(150);
    s.inventory->AddLandCount("WheatLand", Agrimo::Type::Wheat);

    Diorama& fromStock = DragOutAndPlace(s, 1, 1);
    EXPECT_FALSE(fromStock.FromInventory());
    EXPECT_EQ(s.inventory->GetLandCountById("WheatLand"), 0);
    EXPECT_EQ(s.farm->Money(), 150);

    DragOutAndPlace(s, 4, 4);
    EXPECT_EQ(s.farm->Money(), 50);
    DragOutAndPlace(s, 6, 6);
    EXPECT_EQ(s.farm->Money(), 0) << "a price above the balance leaves zero";
    EXPECT_EQ(bought(), 2) << "each land paid for with money is recorded, the one from stock is not";

    // Raised from 0 first, because a wrong charge on an empty balance would not show.
    s.farm->SetMoney(500);
    s.DragTo(1, 1, 2, 5);
    fromStock.EndDrag();
    s.Seconds(0.5);
    EXPECT_EQ(s.T(2, 5).GridObject(), &fromStock);
    EXPECT_EQ(s.farm->Money(), 500) << "moving a placed piece is free";
    EXPECT_EQ(bought(), 2);
}

TEST(Diorama_Inventory, GoingBackAddsToStockReleasesAndRefreshesTheBar) {
    Scene s;
    Diorama& piece = s.Wheat(2, 2);
    s.Lift(2, 2);
    // Counted after the lift, so that the check below sees just the refresh caused by the return.
    const int refreshes = s.bar->RefreshCount();
    piece.GoToInventory(true);
    s.Frames(1);
    EXPECT_EQ(s.inventory->GetLandCountById("WheatLand"), 1);
    EXPECT_FALSE(piece.IsSpawned());
    EXPECT_EQ(s.inputManager->CurrentSelectedDiorama(), nullptr);
    EXPECT_EQ(s.game->CurrentState(), Agrimo::GameState::Gameplay);
    EXPECT_EQ(s.bar->RefreshCount(), refreshes + 1);
    s.input->Release(0);
    s.Frames(2);
}

TEST(Diorama_HoldArrow, ShowsAfterTwoTenthsWithAFallingFill) {
    Scene s;
    Diorama& piece = s.Wheat(3, 3);
    auto* ui = Agrimo::UIDiorama::Of(piece);
    s.input->Press(0, s.ScreenOfTile(3, 3));
    s.Seconds(0.18);
    EXPECT_FALSE(ui->IsHoldArrowShown());
    while (piece.GetHoldTime() < 0.35f) s.Frames(1);
    EXPECT_TRUE(ui->IsHoldArrowShown());
    // The fill falls twice as fast as the hold grows: 1 - 2 * 0.35 = 0.3, and it would reach zero
    // at half a second.
    EXPECT_NEAR(ui->holdArrowFill->FillAmount(), 1.f - 2.f * piece.GetHoldTime(), 1e-5f);
    EXPECT_NEAR(ui->holdArrowFill->FillAmount(), 0.3f, 0.05f);
    s.Seconds(0.3);
    EXPECT_EQ(piece.State(), Agrimo::State::Dragged);
    EXPECT_FALSE(ui->IsHoldArrowShown()) << "lifting hides the arrow";
    EXPECT_EQ(s.inputManager->CurrentSelectedDiorama(), &piece);
    s.input->Release(0);
    s.Frames(2);
    EXPECT_TRUE(ui->IsSelectionShown());
    EXPECT_TRUE(ui->IsInventoryButtonShown()) << "a placed piece may go back to the inventory";
}

TEST(Diorama_State, AValueOutsideTheEnumIsAnError) {
    Scene s;
    Diorama& piece = s.Wheat(1, 1);
    try {
        piece.SetState(static_cast<Agrimo::State>(9));
        FAIL() << "no error";
    } catch (const Agrimo::ArgumentOutOfRange& e) {
        EXPECT_EQ(e.Parameter(), "newState");
    }
}
