/*
 * Keeps the row as a map from slot index to request, card and, for a slot without a card, the
 * completion action. Add fills a slot, Remove forgets it and closes the gap, and Complete runs a
 * slot's action without a touch. Game state changes slide the whole row in or out.
 */
#include "ui/UIRequests.h"

#include "ui/HudSlide.h"

#include "core/GameManager.h"
#include "economy/Request.h"
#include "ui/UIRequest.h"

#include "platform/core/Engine.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/RectTransform.h"

#include <utility>
#include <vector>

namespace Agrimo {

void UIRequests::OnCreate() {
    // Lives as long as the game manager; the owner-bound subscription ends with this panel.
    if (auto* game = GameManager::Instance()) game->StateChanged.Subscribe(*this, [this](GameState s) { GameStateChanged(s); });
}

void UIRequests::Add(std::shared_ptr<Request> request, int index, std::function<void(int)> completeAction) {
    if (!request || Has(index)) return;
    Entry entry{request, {}, {}};
    if (a_.cardTemplate && a_.cardsParent) {
        auto& object = GetEngine().Instantiate(a_.cardTemplate, a_.cardsParent.Get());
        if (auto* card = object.GetComponent<UIRequest>()) {
            object.SetActive(true);
            entry.card = platform::Handle<UIRequest>(card);
            // Stored before Initialize, so the slot already counts as taken while the card sets
            // itself up. The entry holds its own reference to the request, which lets the next
            // line move the other one away.
            _uiItems.emplace(index, std::move(entry));
            card->Initialize(std::move(request), index, std::move(completeAction));
            return;
        }
        // The template made an object without a UIRequest; the slot is still kept below, without a
        // card.
        object.Destroy();
    }
    entry.completeAction = std::move(completeAction);
    _uiItems.emplace(index, std::move(entry));
}

void UIRequests::Remove(int index) {
    // An unknown slot leaves the other cards where they are.
    if (_uiItems.erase(index) == 0) return;
    for (auto& [slot, entry] : _uiItems) {
        if (auto* card = entry.card.Get()) card->Move(false);
    }
}

void UIRequests::Clear() {
    // Taken out first: clearing a card may run code that looks at the row.
    std::map<int, Entry> items;
    items.swap(_uiItems);
    for (auto& [slot, entry] : items) {
        if (auto* card = entry.card.Get()) card->Clear();
    }
}

Request* UIRequests::RequestAt(int index) const {
    auto it = _uiItems.find(index);
    return it == _uiItems.end() ? nullptr : it->second.request.get();
}

UIRequest* UIRequests::CardAt(int index) const {
    auto it = _uiItems.find(index);
    return it == _uiItems.end() ? nullptr : it->second.card.Get();
}

bool UIRequests::Complete(int index) {
    auto it = _uiItems.find(index);
    if (it == _uiItems.end()) return false;
    // Taken out first: the action removes this entry and may add a new one for the same slot.
    platform::Handle<UIRequest> card = it->second.card;
    // The action lives in one place: with the card if there is one, otherwise in the entry. Taking
    // it out of either keeps it from running twice.
    std::function<void(int)> action =
        card ? card.Get()->TakeCompleteAction() : std::exchange(it->second.completeAction, nullptr);
    if (action) action(index);
    // Looked up again, since the action may have destroyed the card.
    if (auto* c = card.Get()) c->Clear();
    return true;
}

void UIRequests::GameStateChanged(GameState obj) {
    auto* row = a_.layout.Get();
    // Dereferences the row, so each use below checks it first.
    auto slide = [&](float y) { return SlideAnchoredY(*row, y, SlideDuration, SlideDelay); };
    switch (obj) {
        case GameState::None:
            return;
        case GameState::Gameplay:
            if (row) slide(ShownY).SetEase(platform::Ease::OutBack);
            return;
        case GameState::Selection:
        case GameState::Truck:
            if (row) slide(HiddenY);
            return;
    }
    // Reached only by a state without a case above.
    throw ArgumentOutOfRange("obj");
}

}  // namespace Agrimo
