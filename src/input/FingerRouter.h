// The fingers of the frame, read once, and who owns each of them until it lifts: a press on a piece, a
// lifted piece, a card of the inventory bar, the camera or the interface. It turns the lone finger and the
// pair of fingers that nobody else holds into the camera's gestures (pan, pinch, the tap that validates the
// selected piece, the tap on bare ground) and hands every other owner its own finger.
#pragma once

#include "core/Types.h"
#include "platform/core/Handle.h"
#include "platform/input/Touch.h"

#include <glm/vec2.hpp>

#include <vector>

namespace platform {
class TouchInput;
}

namespace Agrimo {

class GridObject;

enum class FingerOwner {
    Nobody,
    Interface,  // came down alone over the interface: the camera gets nothing until every finger is up
    Press,      // came down on a piece that has not been lifted yet
    Piece,      // carries a lifted piece (or one pulled out of the bar)
    Card,       // scrolls the inventory bar
    Camera,     // pans the camera
};

// What the router asks of the scene, and the camera gestures it decides.
class GestureSink {
public:
    virtual ~GestureSink() = default;
    // What lies under the primary pointer: the interface; else bare ground (nothing there answers a press),
    // or something that does. One question, so that one raycast answers both.
    enum class Under { Interface, BareGround, Answering };
    virtual Under WhatIsUnder() = 0;
    virtual void Pan(const platform::Touch& touch) = 0;
    virtual void Zoom(bool zoomOut) = 0;
    virtual void ValidateSelection() = 0;
    virtual void TapGround(const platform::Touch& touch) = 0;
};

class FingerRouter {
public:
    // Stands for "the primary pointer, whichever finger it is" where a finger id is asked for.
    static constexpr int PrimaryPointer = -1;
    static constexpr float MinPanDelta = 5.f;   // pixels a finger must move in a frame to pan
    static constexpr float MinHoldTime = 0.1f;  // seconds of touch before a slide pans, and the tap limit

    struct Pointer {
        glm::vec2 position{0.f};
        int id = PrimaryPointer;
        bool held = false;
        bool released = false;  // its press ended this frame
    };

    // --- Reading, once a frame before anything uses the fingers
    void Read(const platform::TouchInput& input);
    const std::vector<platform::Touch>& Touches() const { return touches_; }
    const platform::Touch* Find(int finger) const;
    const Pointer& PrimaryPointerState() const { return pointer_; }
    // A concrete finger id: PrimaryPointer becomes the finger of the press in progress, if any.
    int Resolve(int finger) const;
    // Where the finger is this frame; a finger that is not down (or PrimaryPointer) gives the primary
    // pointer's position, which stays where it was last seen.
    glm::vec2 PositionOf(int finger) const;
    bool ReleasedThisFrame(int finger) const;

    // --- Ownership, kept until the finger lifts
    FingerOwner OwnerOf(int finger) const;
    // A press began on a placed or selected piece: the piece holds it until it lifts, or until the camera
    // takes the finger in Gameplay.
    void PressPiece(int finger, GridObject& piece);
    // A piece was lifted (or pulled out of the bar) under the finger. From then until every finger is up the
    // camera does not pan, and the bar's cards pull nothing more.
    void LiftPiece(int finger);
    // The bar scrolls with the finger.
    void ScrollCard(int finger);
    // A piece was lifted during the current gesture (from the lift to the first frame with no finger down).
    bool PieceHolds() const { return pieceHolds_; }
    // The piece the last accepted press began on, until the camera or a cancel takes it away.
    GridObject* PressedPiece() const { return pressed_.Get(); }

    // --- The camera's gestures, once a frame (after the pointer events reached the pieces and the bar)
    void Route(GameState state, float dt, GestureSink& sink);

private:
    struct Claim {
        int finger;
        FingerOwner owner;
    };

    void Give(int finger, FingerOwner owner);
    void DropLiftedFingers();
    void RouteOne(const platform::Touch& touch, GameState state, float dt, GestureSink& sink);
    void RouteSlide(const platform::Touch& touch, GameState state, float dt, GestureSink& sink);
    void RouteLift(const platform::Touch& touch, GameState state, GestureSink& sink);
    void RoutePinch(const platform::Touch& first, const platform::Touch& second, GestureSink& sink);
    void EndGesture();

    std::vector<platform::Touch> touches_;
    Pointer pointer_;
    std::vector<Claim> claims_;

    bool interfaceHolds_ = false;
    bool pieceHolds_ = false;
    platform::Handle<GridObject> pressed_;
    float holdTime_ = 0.f;  // seconds the lone finger has been moving or resting
    float lastPinchDistance_ = 0.f;
    bool beganOnBareGround_ = false;
    bool panned_ = false;
};

}  // namespace Agrimo
