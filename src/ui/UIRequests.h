// The requests row: one card per request slot (0 to 3), side by side in the order they were created. The
// request manager adds a card for each request it shows and removes the card of a claimed request; the
// remaining cards glide into the gap. The row slides away while a piece is selected and at a farm's end.
#pragma once

#include "core/Types.h"
#include "economy/RequestBoard.h"

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Template.h"

#include <cstddef>
#include <functional>
#include <map>
#include <memory>

namespace platform {
class RectTransform;
}

namespace Agrimo {

class Request;
class UIRequest;

class UIRequests : public RequestBoard {
public:
    // Anchored Y of the row when shown and when slid away.
    static constexpr float ShownY = -400.f;
    static constexpr float HiddenY = 650.f;
    static constexpr float SlideDuration = 0.25f;
    static constexpr float SlideDelay = 0.2f;

    struct Authored {
        // The row, slid in and out by game state.
        platform::Handle<platform::RectTransform> layout;
        // A card (an object with a UIRequest), created under cardsParent, the layout group of the row.
        platform::TemplateRef cardTemplate;
        platform::Handle<platform::SceneObject> cardsParent;
    };

    UIRequests() = default;
    explicit UIRequests(Authored authored) : a_(std::move(authored)) {}

    // Shows the request in slot `index`; a slot that already has a card keeps it and the request is dropped.
    // completeAction(index) runs once when the card has been claimed.
    void Add(std::shared_ptr<Request> request, int index, std::function<void(int)> completeAction) override;
    // Forgets the slot's card (a claimed card destroys itself) and lets the others glide to their places.
    void Remove(int index) override;
    // Destroys every card.
    void Clear() override;
    void GameStateChanged(GameState obj);

    bool Has(int index) const override { return _uiItems.count(index) != 0; }
    // The request shown in a slot, or nullptr.
    Request* RequestAt(int index) const;
    UIRequest* CardAt(int index) const;
    std::size_t CardCount() const { return _uiItems.size(); }
    // Runs the slot's completion action as a finished claim does, without taking resources, animating or
    // paying: for scenes and tools that do not touch the cards. False for an empty slot.
    bool Complete(int index);

    const Authored& Parts() const { return a_; }

protected:
    void OnCreate() override;

private:
    struct Entry {
        std::shared_ptr<Request> request;
        platform::Handle<UIRequest> card;
        // Held here only while the slot has no card object (a row without a card template).
        std::function<void(int)> completeAction;
    };

    Authored a_;
    std::map<int, Entry> _uiItems;
};

}  // namespace Agrimo
