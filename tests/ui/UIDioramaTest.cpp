// The overlays over a land piece in the real scene, touched as the player touches them: the selection bar's
// turn, confirm and back-to-stock buttons, and the hold arrow that fills while a finger rests on a land.
#include "scenario/GameSession.h"

#include "platform/math/Rotation.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiSystem.h"

#include <cmath>
#include <string>

using namespace Agrimo;

namespace {

struct Overlay : scenario::GameSession {
    std::string land;

    void SetUp() override {
        StartWith(TutorialDone());
        land = scenario::Content().levels.front().unlocks;
    }
    Diorama& Pull(int x, int y) {
        Diorama* piece = DragFromBar(land, x, y);
        if (!piece) throw std::runtime_error("the bar gave no land piece");
        return *piece;
    }
    Diorama& Placed(int x, int y) {
        Diorama& piece = Pull(x, y);
        TapValidate(piece);
        return piece;
    }
    bool Drawn(const platform::Graphic& graphic) {
        for (const auto& item : engine->GetService<platform::UiSystem>().DrawList()) {
            if (item.graphic.Get() == &graphic) return true;
        }
        return false;
    }
    static float VisibleYaw(Diorama& piece) {
        const float yaw = platform::QuatToEuler(piece.parentOnRotate.Get()->GetTransform().LocalRotation()).y;
        return std::fmod(yaw + 360.f, 360.f);
    }
};

}  // namespace

TEST_F(Overlay, TheTurnButtonTurnsTheSelectedLandAQuarterPerTap) {
    Diorama& piece = Pull(3, 3);
    ASSERT_EQ(piece.State(), State::Selected);
    ASSERT_TRUE(UIDiorama::Of(piece)->IsSelectionShown());
    const auto* rotateImage = SelectionButton(piece, &UIDioramaSelection::rotateButton)
                                  .GetSceneObject()
                                  .GetComponent<platform::Image>();
    ASSERT_NE(rotateImage, nullptr);
    EXPECT_TRUE(Drawn(*rotateImage)) << "the bar is drawn";
    for (int taps = 1; taps <= 2; ++taps) {
        TapSelectionButton(piece, &UIDioramaSelection::rotateButton);
        Seconds(0.5);
        EXPECT_EQ(piece.State(), State::Selected) << "turning does not confirm";
        EXPECT_NEAR(VisibleYaw(piece), 90.f * taps, 0.5f);
    }
    TapValidate(piece);
    ASSERT_EQ(PieceOn(3, 3), &piece);
    EXPECT_NEAR(std::fmod(piece.LatestRotation().y, 360.f), 180.f, 0.5f) << "the turn is what the grid keeps";
    EXPECT_EQ(Game().CurrentState(), GameState::Gameplay);
}

TEST_F(Overlay, TheConfirmButtonPlacesAndPaysOrSendsAnInvalidDropAway) {
    const std::int64_t price = BarButton(land).LandData()->Price();
    Diorama& first = Pull(3, 3);
    EXPECT_FALSE(UIDiorama::Of(first)->IsInventoryButtonShown())
        << "a land fresh from the bar has no way back";
    TapValidate(first);
    EXPECT_EQ(first.State(), State::Placed);
    EXPECT_EQ(PieceOn(3, 3), &first);
    EXPECT_FALSE(UIDiorama::Of(first)->IsSelectionShown());
    EXPECT_EQ(CurrentFarm().Money(), 50 - price);
    EXPECT_EQ(Game().CurrentState(), GameState::Gameplay);

    // A second land let go over the first: confirming it finds the tile taken, and a land that never stood
    // anywhere goes back to the pool, unpaid.
    Diorama& second = Pull(3, 3);
    ASSERT_NE(&second, &first);
    TapValidate(second);
    EXPECT_FALSE(second.IsSpawned());
    EXPECT_EQ(PieceOn(3, 3), &first);
    EXPECT_EQ(Grid().PlacedObjects().size(), 1u);
    EXPECT_EQ(CurrentFarm().Money(), 50 - price);
    EXPECT_EQ(Game().CurrentState(), GameState::Gameplay);
}

TEST_F(Overlay, TheBackButtonReturnsALiftedLandToStock) {
    Diorama& piece = Placed(3, 3);
    const std::int64_t money = CurrentFarm().Money();
    ASSERT_EQ(Stock().GetLandCountById(land), 0);
    Lift(3, 3);
    ASSERT_EQ(piece.State(), State::Selected);
    ASSERT_TRUE(UIDiorama::Of(piece)->IsInventoryButtonShown()) << "a placed land may go back";

    TapSelectionButton(piece, &UIDioramaSelection::inventoryButton);
    Seconds(0.5);
    EXPECT_FALSE(piece.IsSpawned());
    EXPECT_EQ(Stock().GetLandCountById(land), 1);
    EXPECT_EQ(PieceOn(3, 3), nullptr);
    EXPECT_TRUE(Grid().PlacedObjects().empty());
    EXPECT_EQ(CurrentFarm().Money(), money) << "nothing is refunded: the land itself is back";
    EXPECT_EQ(Game().CurrentState(), GameState::Gameplay);

    // The stocked land comes out of the bar for free.
    Placed(5, 5);
    EXPECT_EQ(Stock().GetLandCountById(land), 0);
    EXPECT_EQ(CurrentFarm().Money(), money);
}

TEST_F(Overlay, TheHoldArrowFillsDownWhileAPlacedLandIsHeld) {
    Diorama& piece = Placed(3, 3);
    UIDiorama& ui = *UIDiorama::Of(piece);
    const platform::Image& fill = *ui.holdArrowFill.Get();

    // A press that ends before the lift: the arrow shows after two tenths and goes with the finger.
    input->Press(0, ScreenOfTile(3, 3));
    Seconds(0.15);
    EXPECT_FALSE(ui.IsHoldArrowShown());
    Seconds(0.15);
    ASSERT_TRUE(ui.IsHoldArrowShown());
    EXPECT_TRUE(Drawn(fill)) << "the arrow is drawn";
    const float early = fill.FillAmount();
    EXPECT_NEAR(early, 1.f - 2.f * piece.GetHoldTime(), 1e-4f);
    input->Release(0);
    Frames(2);
    EXPECT_FALSE(ui.IsHoldArrowShown());
    EXPECT_EQ(piece.State(), State::Placed);

    // Held on: the fill keeps falling until the land lifts, which hides the arrow.
    input->Press(0, ScreenOfTile(3, 3));
    Seconds(0.4);
    ASSERT_TRUE(ui.IsHoldArrowShown());
    EXPECT_LT(fill.FillAmount(), early);
    EXPECT_NEAR(fill.FillAmount(), 1.f - 2.f * piece.GetHoldTime(), 1e-4f);
    Seconds(0.3);
    EXPECT_EQ(piece.State(), State::Dragged);
    EXPECT_FALSE(ui.IsHoldArrowShown());
    input->Release(0);
    Seconds(0.4);
    EXPECT_EQ(piece.State(), State::Selected);
}
