// Where the current farm's requests are shown, one slot each: the requests panel of the HUD. The request
// manager puts requests up and takes them down through it and asks which slots show one.
#pragma once

#include "platform/core/Component.h"

#include <functional>
#include <memory>

namespace Agrimo {

class Request;

class RequestBoard : public platform::Component {
public:
    // Shows the request in slot `index`; a slot that already shows one keeps it and the request is dropped.
    // completeAction(index) runs once when the request has been claimed.
    virtual void Add(std::shared_ptr<Request> request, int index, std::function<void(int)> completeAction) = 0;
    // Forgets the slot's request.
    virtual void Remove(int index) = 0;
    // Takes every request down.
    virtual void Clear() = 0;
    virtual bool Has(int index) const = 0;
};

}  // namespace Agrimo
