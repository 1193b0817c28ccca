/*
 * Checks what the input manager makes of scripted touches: pans, selection of pieces, presses held
 * back by the interface, and pinch zooms. Fingers are fed in frame by frame at 0.02 seconds a
 * frame, and the tests read the camera target, the selected piece, the game state or the field of
 * view. Selection and game state move together: selecting a piece puts the game in Selection, and
 * clearing it brings back Gameplay.
 */
#include "grid/GridTestScene.h"

#include <gtest/gtest.h>

using Agrimo::GameState;
using Agrimo::State;
using Agrimo::Type;
using gridtest::FakeHud;
using gridtest::Scene;
using gridtest::TestPiece;

namespace {

float TargetX(const Scene& s) { return s.cameraTarget->GetTransform().Position().x; }

// Rests a finger for `rest` seconds, then slides it `pixels` to the right per frame for `frames` frames.
void RestThenSlide(Scene& s, glm::vec2 from, double rest, float pixels, int frames) {
    // The finger is still down on return; a test that goes on to another touch has to release it
    // first.
    s.input->Press(0, from);
    s.Seconds(rest);
    for (int i = 0; i < frames; ++i) {
        from.x += pixels;
        s.input->MoveTo(0, from);
        s.Frames(1);
    }
}

}  // namespace

TEST(InputManager_Pan, SlowSlidesNeverPanFastOnesPanFromTheFirstFrame) {
    const glm::vec2 ground{540.f, 1500.f};
    {
        Scene s;
        // Speed counts here, not distance: 20 frames of 3 pixels add up to 60 and still do not
        // pan, while a single frame of 6 pixels below does.
        RestThenSlide(s, ground, 0.2, 3.f, 20);
        EXPECT_FLOAT_EQ(TargetX(s), 0.f);
    }
    {
        Scene s;
        // One frame gives -6 * 0.02 = -0.12. The expected value leaves out movSpeed, so it holds
        // only while the scene's movSpeed is 1.
        RestThenSlide(s, ground, 0.2, 6.f, 1);
        // (-dx) * frame time * movSpeed: the ground follows the finger.
        EXPECT_NEAR(TargetX(s), -6.f * 0.02f, 1e-5f);
        EXPECT_FLOAT_EQ(s.cameraTarget->GetTransform().Position().z, 0.f);
    }
}

TEST(InputManager_Pan, SlideFromAPlacedPieceCancelsItsPress) {
    Scene s;
    TestPiece& piece = s.Restore(Type::Wheat, 3, 3);
    // 40 frames of 6 pixels would bring the target to -4.8 if no bound stopped it; the check asks
    // only for less than -1.
    RestThenSlide(s, s.ScreenOfTile(3, 3), 0.12, 6.f, 40);  // pans from the first slide frame
    s.input->Release(0);
    s.Frames(2);
    EXPECT_LT(TargetX(s), -1.f);
    EXPECT_EQ(piece.taps, 0);
    EXPECT_EQ(piece.beginDrags, 0);
    EXPECT_EQ(piece.State(), State::Placed);
    EXPECT_EQ(s.inputManager->CurrentTouchedObject(), nullptr);
}

TEST(InputManager_Pan, NoPanWhileAPieceIsDraggedOrFromTheInterface) {
    FakeHud hud;
    Scene s;
    hud.layer = s.engine.Layers().IndexOf("UI");
    s.engine.GetService<platform::PointerEvents>().SetUiHitProvider(&hud);

    // At 10 pixels a frame this is fast enough to pan, so what holds it back is where the finger
    // came down, not where it is now.
    RestThenSlide(s, {540.f, 100.f}, 0.2, 10.f, 20);  // begins on the HUD, ends on the ground
    EXPECT_FLOAT_EQ(TargetX(s), 0.f);
    s.input->Release(0);
    s.Frames(2);

    s.Restore(Type::Wheat, 3, 3);
    RestThenSlide(s, s.ScreenOfTile(3, 3), 0.6, 10.f, 5);  // lifted at 0.5 s, then carried
    EXPECT_FLOAT_EQ(TargetX(s), 0.f);
    EXPECT_TRUE(s.inputManager->IsDraggingObject());
    s.input->Release(0);
    s.Frames(2);
    EXPECT_FALSE(s.inputManager->IsDraggingObject()) << "cleared once no finger is down";
}

TEST(InputManager_Selection, ShortGroundTapValidatesLongTouchDoesNot) {
    struct Case {
        int frames;  // frames between press and release, 0.02 s each
        bool validates;
    };
    // Three frames make 0.06 s, a tap that ends the selection. Ten make 0.2 s, which is too long
    // and leaves the piece selected.
    for (const Case c : {Case{3, true}, Case{10, false}}) {
        Scene s;
        // The spawner returns a more general type, so the cast also proves that the wheat really
        // is a TestPiece before it is used.
        auto* piece = dynamic_cast<TestPiece*>(s.spawner->SpawnObject(s.wheat, {0.5f, 2.f, 0.5f}));
        ASSERT_NE(piece, nullptr);
        piece->StartFromInventory();
        s.Frames(1);
        ASSERT_EQ(s.game->CurrentState(), GameState::Selection);

        s.input->Press(0, s.ScreenOf({-20.f, 0.f, -20.f}));
        s.Frames(c.frames);
        s.input->Release(0);
        s.Frames(1);
        EXPECT_EQ(s.inputManager->CurrentSelectedDiorama() == nullptr, c.validates) << c.frames;
        EXPECT_EQ(s.game->CurrentState(), c.validates ? GameState::Gameplay : GameState::Selection) << c.frames;
    }
}

TEST(InputManager_Selection, SelectingAndClearingMovesTheGameState) {
    Scene s;
    TestPiece& a = s.Restore(Type::Wheat, 1, 1);
    TestPiece& b = s.Restore(Type::Wheat, 5, 5);
    int changes = 0;
    s.game->StateChanged.Subscribe([&](GameState) { ++changes; });

    s.inputManager->SetCurrentSelectedDiorama(&a);
    // Selecting the same piece again must not raise a second event; one change is counted for both
    // calls.
    s.inputManager->SetCurrentSelectedDiorama(&a);
    EXPECT_EQ(s.game->CurrentState(), GameState::Selection);
    EXPECT_EQ(changes, 1) << "raised only on a change";
    EXPECT_TRUE(s.inputManager->CanTouchDiorama(&a));
    // While one piece is selected the others cannot be touched; clearing the selection frees them
    // again.
    EXPECT_FALSE(s.inputManager->CanTouchDiorama(&b));

    s.inputManager->SetCurrentSelectedDiorama(nullptr);
    EXPECT_EQ(s.game->CurrentState(), GameState::Gameplay);
    EXPECT_EQ(changes, 2);
    EXPECT_TRUE(s.inputManager->CanTouchDiorama(&b));
}

TEST(InputManager_Selection, OnlyInterfaceLayersUnderThePointerBlockPresses) {
    FakeHud hud;
    Scene s;
    TestPiece& piece = s.Restore(Type::Wheat, 3, 3);
    s.engine.GetService<platform::PointerEvents>().SetUiHitProvider(&hud);
    struct Case {
        const char* layer;
        bool blocks;
    };
    for (const Case c : {Case{"UI", true}, Case{"UiDiorama", true}, Case{"Default", false}}) {
        hud.layer = s.engine.Layers().IndexOf(c.layer);
        // The press lands on the same spot in each case, so only the layer can make the
        // difference.
        s.input->Press(0, {540.f, 100.f});
        s.Frames(1);
        EXPECT_EQ(Agrimo::InputManager::IsPointerOverUIElement(), c.blocks) << c.layer;
        EXPECT_EQ(s.inputManager->CanTouchDiorama(&piece), !c.blocks) << c.layer;
        s.input->Release(0);
        s.Frames(2);
    }
    // The HUD still has the Default layer from the last case, so it does not block this press.
    s.input->Press(0, s.ScreenOfTile(3, 3));
    s.Frames(1);
    EXPECT_FALSE(Agrimo::InputManager::IsPointerOverUIElement()) << "the piece itself is not interface";
    s.input->Release(0);
    s.Frames(2);
}

TEST(InputManager_Zoom, PinchOpensInClosesOutAndAThirdFingerStops) {
    Scene s;
    // The number of steps counts, not the width of the gap: each zooms by 10 * 0.02 = 0.2 degrees,
    // so ten bring the view from 45 to 43. Two extra frames leave room for the pinch to finish.
    s.input->Pinch({540.f, 1200.f}, 100.f, 300.f, 10);
    s.Frames(12);
    EXPECT_NEAR(s.rig->fieldOfView, 45.f - 10 * 10.f * 0.02f, 1e-4f) << "fingers apart: zoom in";

    s.input->Pinch({540.f, 1200.f}, 300.f, 100.f, 10);
    s.Frames(12);
    EXPECT_NEAR(s.rig->fieldOfView, 45.f, 1e-4f) << "fingers together: zoom out";

    s.input->Pinch({540.f, 1200.f}, 100.f, 300.f, 10);
    // The third finger goes down before a frame has run, so the pinch has no frame of its own in
    // which it could zoom.
    s.input->Press(5, {100.f, 1800.f});
    s.Frames(12);
    EXPECT_NEAR(s.rig->fieldOfView, 45.f, 1e-4f) << "three fingers: nothing";
}
