#include "ui/UIRequests.h"

#include "economy/Request.h"

namespace Agrimo {

void UIRequests::Add(std::shared_ptr<Request> request, int index, std::function<void(int)> completeAction) {
    if (!request || Has(index)) return;
    _uiItems.emplace(index, Card{std::move(request), std::move(completeAction)});
}

void UIRequests::Remove(int index) { _uiItems.erase(index); }

void UIRequests::Clear() { _uiItems.clear(); }

Request* UIRequests::RequestAt(int index) const {
    auto it = _uiItems.find(index);
    return it == _uiItems.end() ? nullptr : it->second.request.get();
}

bool UIRequests::Complete(int index) {
    auto it = _uiItems.find(index);
    if (it == _uiItems.end()) return false;
    // Taken out first: the action removes this card and may add a new one for the same slot.
    std::function<void(int)> action = std::move(it->second.completeAction);
    it->second.completeAction = nullptr;
    if (action) action(index);
    return true;
}

}  // namespace Agrimo
