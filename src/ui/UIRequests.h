// The requests panel: one card per request slot (0 to 3). The request manager adds a card for each request
// it shows and removes the card of a claimed request; the cards hold their requests while shown.
#pragma once

#include "platform/core/Component.h"

#include <cstddef>
#include <functional>
#include <map>
#include <memory>

namespace Agrimo {

class Request;

class UIRequests : public platform::Component {
public:
    // Shows the request in slot `index`; a slot that already has a card keeps it and the request is dropped.
    // completeAction(index) runs once when the card has been claimed.
    void Add(std::shared_ptr<Request> request, int index, std::function<void(int)> completeAction);
    // Takes the card of the slot away; nothing for an empty slot.
    void Remove(int index);
    // Takes every card away.
    void Clear();

    bool Has(int index) const { return _uiItems.count(index) != 0; }
    // The request shown in a slot, or nullptr.
    Request* RequestAt(int index) const;
    std::size_t CardCount() const { return _uiItems.size(); }
    // The completion action of a slot's card, run when the player claims it; false for an empty slot.
    bool Complete(int index);

private:
    struct Card {
        std::shared_ptr<Request> request;
        std::function<void(int)> completeAction;
    };
    std::map<int, Card> _uiItems;
};

}  // namespace Agrimo
