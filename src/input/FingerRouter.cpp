#include "input/FingerRouter.h"

#include "grid/GridObject.h"
#include "platform/input/TouchInput.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <initializer_list>

namespace Agrimo {

// --- Reading

void FingerRouter::Read(const platform::TouchInput& input) {
    touches_ = input.Touches();
    pointer_.position = input.PointerPosition();
    pointer_.id = input.PointerId();
    pointer_.held = input.PointerHeld();
    pointer_.released = input.PointerReleasedThisFrame();
    DropLiftedFingers();
}

void FingerRouter::DropLiftedFingers() {
    claims_.erase(std::remove_if(claims_.begin(), claims_.end(), [this](const Claim& c) { return !Find(c.finger); }),
                  claims_.end());
}

const platform::Touch* FingerRouter::Find(int finger) const {
    for (const auto& t : touches_) {
        if (t.id == finger) return &t;
    }
    return nullptr;
}

int FingerRouter::Resolve(int finger) const {
    if (finger != PrimaryPointer) return finger;
    return pointer_.held || pointer_.released ? pointer_.id : PrimaryPointer;
}

glm::vec2 FingerRouter::PositionOf(int finger) const {
    const platform::Touch* t = finger == PrimaryPointer ? nullptr : Find(finger);
    return t ? t->position : pointer_.position;
}

bool FingerRouter::ReleasedThisFrame(int finger) const {
    if (finger == PrimaryPointer) return pointer_.released;
    const platform::Touch* t = Find(finger);
    return t && t->IsLifting();
}

// --- Ownership

FingerOwner FingerRouter::OwnerOf(int finger) const {
    for (const auto& c : claims_) {
        if (c.finger == finger) return c.owner;
    }
    return FingerOwner::Nobody;
}

void FingerRouter::Give(int finger, FingerOwner owner) {
    finger = Resolve(finger);
    if (!Find(finger)) return;
    for (auto& c : claims_) {
        if (c.finger != finger) continue;
        // A lifted piece and the camera keep their finger until it lifts.
        if (c.owner == FingerOwner::Piece || c.owner == FingerOwner::Camera) return;
        c.owner = owner;
        return;
    }
    claims_.push_back({finger, owner});
}

void FingerRouter::PressPiece(int finger, GridObject& piece) {
    pressed_ = platform::Handle<GridObject>(&piece);
    Give(finger, FingerOwner::Press);
}

void FingerRouter::LiftPiece(int finger) {
    pieceHolds_ = true;
    Give(finger, FingerOwner::Piece);
}

void FingerRouter::ScrollCard(int finger) { Give(finger, FingerOwner::Card); }

// --- The camera's gestures

void FingerRouter::Route(GameState state, float dt, GestureSink& sink) {
    const std::size_t n = touches_.size();
    if (n == 0) {
        EndGesture();
        return;
    }
    if (n == 2) {
        // Two fingers pinch, even while one of them carries a lifted piece, unless the gesture began on the
        // interface.
        if (!interfaceHolds_) RoutePinch(touches_[0], touches_[1], sink);
        return;
    }
    if (n == 1) RouteOne(touches_[0], state, dt, sink);
    // Three fingers or more: nothing.
}

void FingerRouter::EndGesture() {
    interfaceHolds_ = false;
    pieceHolds_ = false;
    holdTime_ = 0.f;
}

void FingerRouter::RouteOne(const platform::Touch& touch, GameState state, float dt, GestureSink& sink) {
    switch (touch.phase) {
        case platform::TouchPhase::Began: {
            const GestureSink::Under under = sink.WhatIsUnder();
            if (under == GestureSink::Under::Interface) {
                interfaceHolds_ = true;
                Give(touch.id, FingerOwner::Interface);
            }
            beganOnBareGround_ = !interfaceHolds_ && under == GestureSink::Under::BareGround;
            panned_ = false;
            break;
        }
        case platform::TouchPhase::Moved:
            RouteSlide(touch, state, dt, sink);
            break;
        case platform::TouchPhase::Stationary:
            holdTime_ += dt;
            break;
        case platform::TouchPhase::Ended:
            RouteLift(touch, state, sink);
            break;
        case platform::TouchPhase::Canceled:
            pressed_.Reset();
            holdTime_ = 0.f;
            break;
    }
}

void FingerRouter::RouteSlide(const platform::Touch& touch, GameState state, float dt, GestureSink& sink) {
    if (interfaceHolds_) return;
    holdTime_ += dt;
    if (glm::length(touch.delta) < MinPanDelta || holdTime_ < MinHoldTime) return;
    panned_ = true;
    // A lifted piece keeps the camera still until every finger is up.
    if (!pieceHolds_) sink.Pan(touch);
    // In Gameplay the slide takes the finger from a press on a placed piece, which then neither lifts nor
    // taps. In the other states such a press runs on beside the pan (and may still lift its piece).
    if (state == GameState::Gameplay) {
        if (GridObject* piece = pressed_.Get()) {
            piece->CancelTouch();
            pressed_.Reset();
        }
    }
    if (!pieceHolds_ && (state == GameState::Gameplay || OwnerOf(touch.id) != FingerOwner::Press)) {
        Give(touch.id, FingerOwner::Camera);
    }
}

void FingerRouter::RouteLift(const platform::Touch& touch, GameState state, GestureSink& sink) {
    // Before the first selection the state is still None; the view is the gameplay view all the same.
    if ((state == GameState::Gameplay || state == GameState::None) && beganOnBareGround_ && !panned_ &&
        holdTime_ < MinHoldTime) {
        sink.TapGround(touch);
    }
    if (state != GameState::Selection) return;
    if (holdTime_ < MinHoldTime && !interfaceHolds_) sink.ValidateSelection();
    holdTime_ = 0.f;
}

void FingerRouter::RoutePinch(const platform::Touch& first, const platform::Touch& second, GestureSink& sink) {
    using platform::TouchPhase;
    if (first.phase == TouchPhase::Began || second.phase == TouchPhase::Began) {
        lastPinchDistance_ = glm::distance(first.position, second.position);
    }
    if (first.phase == TouchPhase::Moved && second.phase == TouchPhase::Moved) {
        const float d = glm::distance(first.position, second.position);
        sink.Zoom(d < lastPinchDistance_);
        lastPinchDistance_ = d;
        // The pinch takes the fingers nobody holds; a press or a lifted piece keeps its finger all the same.
        for (const platform::Touch* t : {&first, &second}) {
            if (OwnerOf(t->id) == FingerOwner::Nobody) Give(t->id, FingerOwner::Camera);
        }
    }
}

}  // namespace Agrimo
