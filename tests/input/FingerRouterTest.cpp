/*
 * Checks which owner a finger has while it is down and what its movement then does: carry a piece,
 * pan, zoom or nothing. Scripted fingers press and slide in a grid scene, and the tests read the
 * owner, the piece's state, the camera target and the field of view. A press on an unselected
 * piece begins as Press, then becomes Piece if the hold lifts it or Camera if it slides away
 * first. Once Piece or Camera, the owner stays until the finger comes up.
 */
#include "grid/GridTestScene.h"

#include <gtest/gtest.h>

using Agrimo::FingerOwner;
using Agrimo::GameState;
using Agrimo::State;
using Agrimo::Type;
using gridtest::FakeHud;
using gridtest::Scene;
using gridtest::TestPiece;

namespace {

// The tests take the camera target's x as 0 at the start, so any other x means that a pan took
// place.
glm::vec3 Target(const Scene& s) { return s.cameraTarget->GetTransform().Position(); }
FingerOwner OwnerOf(const Scene& s, int finger) { return s.inputManager->Fingers().OwnerOf(finger); }

// Moves a finger by `step` pixels a frame for `frames` frames.
void Slide(Scene& s, int finger, glm::vec2& at, glm::vec2 step, int frames) {
    for (int i = 0; i < frames; ++i) {
        // The position is the caller's own variable, so it ends where the finger is and a later
        // slide can go on from there.
        at += step;
        s.input->MoveTo(finger, at);
        s.Frames(1);
    }
}

// Holds finger 0 on the placed piece past the lift time; returns where the finger is.
glm::vec2 LiftWithFingerZero(Scene& s, const TestPiece& piece) {
    const glm::vec2 at = s.ScreenOfTile(piece.CurrentTile()->X(), piece.CurrentTile()->Y());
    s.input->Press(0, at);
    // The finger stays down on return, still holding the piece, so the caller has to release it.
    s.Seconds(0.6);
    return at;
}

}  // namespace

TEST(FingerRouter_Ownership, APressGivesItsFingerToTheLiftedPieceOrToTheCameraForGood) {
    struct Case {
        const char* what;
        bool selectedFirst;  // the piece was lifted and dropped before: the new press lifts it at once
        bool onPiece;
        double rest;  // seconds the finger rests before it slides
        FingerOwner owner;
        bool pans;
        State piece;
    };
    const Case cases[] = {
        {"lifted by the hold, then carried", false, true, 0.6, FingerOwner::Piece, false, State::Dragged},
        {"on the selected piece, sliding at once", true, true, 0.0, FingerOwner::Piece, false, State::Dragged},
        {"slid before the lift", false, true, 0.12, FingerOwner::Camera, true, State::Placed},
        {"on bare ground", false, false, 0.12, FingerOwner::Camera, true, State::Placed},
    };
    for (const Case& c : cases) {
        Scene s;
        TestPiece& piece = s.Restore(Type::Wheat, 3, 3);
        if (c.selectedFirst) {
            // Lifting and dropping the piece where it stands leaves it selected, which is what
            // lets the next press take it without a hold.
            LiftWithFingerZero(s, piece);
            s.input->Release(0);
            s.Seconds(0.3);  // the snap
            ASSERT_EQ(piece.State(), State::Selected);
        }
        glm::vec2 at = c.onPiece ? s.ScreenOfTile(3, 3) : s.ScreenOf({-20.f, 0.f, -20.f});
        s.input->Press(0, at);
        s.Frames(1);
        // After one frame a selected piece already owns the finger, while an unselected one holds
        // it as Press until the hold or a slide decides. On bare ground nobody owns it until the
        // slide hands it to the camera.
        const FingerOwner first = c.selectedFirst ? FingerOwner::Piece : FingerOwner::Press;
        EXPECT_EQ(OwnerOf(s, 0), c.onPiece ? first : FingerOwner::Nobody) << c.what;
        s.Seconds(c.rest);
        // The slide covers 100 pixels in ten frames, which either carries the piece or pans,
        // depending on the owner.
        Slide(s, 0, at, {10.f, 0.f}, 10);
        s.Seconds(0.6);  // resting again long past the lift time changes no owner
        EXPECT_EQ(OwnerOf(s, 0), c.owner) << c.what;
        EXPECT_EQ(Target(s).x != 0.f, c.pans) << c.what;
        EXPECT_EQ(piece.State(), c.piece) << c.what;
        EXPECT_EQ(piece.taps, 0) << c.what;
        s.input->Release(0);
        s.Frames(2);
        EXPECT_EQ(OwnerOf(s, 0), FingerOwner::Nobody) << c.what << ": forgotten once lifted";
        EXPECT_FALSE(s.inputManager->IsDraggingObject()) << c.what;
    }
}

TEST(FingerRouter_Ownership, ASecondFingerDuringADragPinchesWhileThePieceKeepsItsFinger) {
    Scene s;
    TestPiece& piece = s.Restore(Type::Wheat, 3, 3);
    glm::vec2 first = LiftWithFingerZero(s, piece);
    ASSERT_EQ(piece.State(), State::Dragged);

    glm::vec2 second = first + glm::vec2(0.f, 200.f);
    s.input->Press(1, second);
    s.Frames(1);
    for (int i = 0; i < 10; ++i) {  // the fingers move apart
        // Both fingers move 10 pixels a frame, so the gap grows from 200 to 400. Finger 0 counts
        // towards the pinch even though it is carrying the piece.
        first.y -= 10.f;
        second.y += 10.f;
        s.input->MoveTo(0, first);
        s.input->MoveTo(1, second);
        s.Frames(1);
    }
    EXPECT_LT(s.rig->fieldOfView, 45.f) << "two fingers zoom in";
    EXPECT_EQ(OwnerOf(s, 0), FingerOwner::Piece);
    EXPECT_EQ(OwnerOf(s, 1), FingerOwner::Camera);

    s.input->Release(1);
    s.Frames(2);
    // Once the pinch ends, the finger that is left slides 400 pixels. It must not turn into a
    // panning finger just because it took part in a zoom.
    Slide(s, 0, first, {-20.f, 0.f}, 20);
    s.Frames(10);  // resting: the piece catches up
    EXPECT_FLOAT_EQ(Target(s).x, 0.f) << "the lone finger still carries the piece: no pan";
    EXPECT_EQ(piece.State(), State::Dragged);
    // Taking x straight from the ray's origin works only for a view whose rays keep the same x on
    // their way to the ground.
    const glm::vec3 ground = s.camera->ScreenPointToRay(first).origin;
    EXPECT_NEAR(piece.GetTransform().Position().x, ground.x - 0.1f, 0.05f) << "the piece follows its finger";
    s.input->Release(0);
    s.Frames(2);
    EXPECT_EQ(piece.State(), State::Selected);
}

TEST(FingerRouter_Ownership, APinchZoomsUnlessItsFirstFingerCameDownOnTheInterface) {
    struct Case {
        const char* what;
        bool onPiece;     // the first finger comes down on a placed piece
        glm::vec2 firstAt;  // otherwise here
        FingerOwner owner;
        bool zooms;
    };
    const Case cases[] = {
        {"on the ground", false, {540.f, 1200.f}, FingerOwner::Camera, true},
        {"first on the HUD", false, {540.f, 100.f}, FingerOwner::Interface, false},
        {"first on a placed piece", true, {}, FingerOwner::Press, true},
    };
    for (const Case& c : cases) {
        // The HUD is declared before the scene and so destroyed after it, because the engine is
        // given its address.
        FakeHud hud;
        Scene s;
        hud.layer = s.engine.Layers().IndexOf("UI");
        s.engine.GetService<platform::PointerEvents>().SetUiHitProvider(&hud);
        TestPiece& piece = s.Restore(Type::Wheat, 3, 3);
        glm::vec2 first = c.onPiece ? s.ScreenOfTile(3, 3) : c.firstAt;
        glm::vec2 second = first + glm::vec2(0.f, 300.f);
        s.input->Press(0, first);
        s.Frames(1);  // alone for a frame
        s.input->Press(1, second);
        s.Frames(1);
        // The gap shrinks by 11 pixels a frame, from 300 to 190, and closing fingers widen the
        // view beyond 45.
        for (int i = 0; i < 10; ++i) {  // the fingers close
            second.y -= 10.f;
            s.input->MoveTo(1, second);
            first.y += 1.f;
            s.input->MoveTo(0, first);
            s.Frames(1);
        }
        EXPECT_EQ(s.rig->fieldOfView > 45.f, c.zooms) << c.what;
        // The finger on the piece stays Press through the pinch: it helps to zoom without going
        // over to the camera, and the piece is not lifted.
        EXPECT_EQ(OwnerOf(s, 0), c.owner) << c.what;
        EXPECT_FLOAT_EQ(Target(s).x, 0.f) << c.what << ": two fingers never pan";
        EXPECT_EQ(piece.State(), State::Placed) << c.what;
        s.input->Release(0);
        s.input->Release(1);
        s.Frames(2);
    }
}

TEST(FingerRouter_Ownership, ALiftOutsideTheWindowDropsThePieceAndFreesTheCamera) {
    // A cancelled finger must end the drag just as a normal release does, so both endings run
    // through the same checks.
    for (const bool cancelled : {false, true}) {
        Scene s;
        TestPiece& piece = s.Restore(Type::Wheat, 3, 3);
        LiftWithFingerZero(s, piece);
        ASSERT_EQ(piece.State(), State::Dragged);
        s.input->MoveTo(0, {-300.f, -300.f});  // off the screen's left and bottom edges
        s.Frames(3);
        if (cancelled) {
            s.input->Cancel(0);  // the system took the finger
        } else {
            s.input->Release(0);
        }
        s.Frames(2);
        EXPECT_EQ(piece.State(), State::Selected) << cancelled;
        EXPECT_EQ(s.game->CurrentState(), GameState::Selection) << cancelled;
        EXPECT_FALSE(s.inputManager->IsDraggingObject()) << cancelled;
        EXPECT_EQ(OwnerOf(s, 0), FingerOwner::Nobody) << cancelled;
        EXPECT_FLOAT_EQ(Target(s).x, 0.f) << cancelled << ": the jump off the screen carried the piece, no pan";

        // The game is still in Selection here, and a press on bare ground must be able to pan all
        // the same. The finger slides right, so the target moves to a negative x.
        glm::vec2 ground = s.ScreenOf({-20.f, 0.f, -20.f});
        s.input->Press(0, ground);
        s.Seconds(0.12);
        Slide(s, 0, ground, {10.f, 0.f}, 5);
        EXPECT_LT(Target(s).x, 0.f) << cancelled << ": the next slide pans again";
        // Sliding over the ground is not a tap, so the dropped piece keeps its selection.
        EXPECT_EQ(piece.State(), State::Selected) << cancelled;
        s.input->Release(0);
        s.Frames(2);
    }
}
