/*
 * Binds one request to a card: builds a line per target, keeps the lines and the finished look in
 * step with the stock, and carries a claim from touch to reward. Stock changes arrive through the
 * inventory subscription in Refresh, which ends by asking the request again whether it is covered.
 * A touch takes the resources and books the claim at once, while the completion action, the reward
 * and the card's destruction wait in Claimed until the animator calls back. Initialize has to run
 * first, since it supplies the request, the inventory and the action.
 */
#include "ui/UIRequest.h"

#include "core/GameCues.h"
#include "ui/UiNudge.h"

#include "core/GameManager.h"
#include "core/UnitPrefix.h"
#include "economy/Inventory.h"
#include "economy/Request.h"
#include "onboarding/Onboarding.h"
#include "ui/LayoutItemAnimation.h"
#include "ui/UIRequestItem.h"

#include "platform/core/Engine.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerEventTrigger.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"

namespace Agrimo {

UIRequest::~UIRequest() { StopListening(); }

void UIRequest::Initialize(std::shared_ptr<Request> request, int index, std::function<void(int)> onCompleteAction) {
    StopListening();
    auto* gm = GameManager::Instance();
    Inventory* inventory = gm ? gm->GetInventory() : nullptr;
    if (inventory) {
        _inventory = platform::Handle<Inventory>(inventory);
        refreshSub_ = inventory->ResourceChanged.Subscribe(
            *this, [this](const ResourceData& resource, std::int32_t count) { Refresh(resource, count); });
    }

    _request = std::move(request);
    if (_request && a_.itemTemplate && a_.itemsParent) {
        for (const auto& target : _request->Targets()) {
            auto& line = GetEngine().Instantiate(a_.itemTemplate, a_.itemsParent.Get());
            auto* item = line.GetComponent<UIRequestItem>();
            if (!item) continue;
            item->SetResource(target.resourceData);
            item->SetTarget(target.count);
            // Counts as 0 without an inventory or a resource record. The target is set on the line
            // before the stock, because SetCurrentCount compares against it.
            const std::int32_t stock =
                inventory && target.resourceData ? inventory->ShownResourceCount(target.resourceData->ID()) : 0;
            item->SetCurrentCount(stock);
            _items.push_back(platform::Handle<UIRequestItem>(item));
        }
    }
    if (auto* label = a_.rewardText.Get()) {
        label->SetText("<sprite name=\"Money\">" + UnitPrefix::SetMetricPrefix(_request ? _request->Reward() : 0));
    }
    if (auto* trigger = a_.claimTrigger.Get()) {
        // A subscription left from an earlier Initialize would run OnPointerDown twice for one
        // touch.
        if (pointerSub_) trigger->PointerDown.Unsubscribe(pointerSub_);
        pointerSub_ = trigger->PointerDown.Subscribe(*this, [this](const platform::PointerEventData& e) { OnPointerDown(e); });
    }
    _canCompleteRequest = false;
    _index = index;
    _completeAction = std::move(onCompleteAction);
    Move(true);
    ShowCompletedUI(_request && _request->CheckCompleteRequest());
}

void UIRequest::SetClaimable(bool enabled) {
    if (auto* trigger = a_.claimTrigger.Get()) trigger->SetEnabled(enabled);
}

void UIRequest::Move(bool initialize) {
    auto* animator = a_.animator.Get();
    if (!animator) return;
    SetClaimable(false);
    // The callback holds a handle instead of `this`: the card may be destroyed while it glides,
    // and the handle then yields null.
    animator->Move(initialize, [self = platform::Handle<UIRequest>(this)] {
        if (auto* card = self.Get()) card->SetClaimable(true);
    });
}

void UIRequest::ShowCompletedUI(bool completed) {
    if (auto* image = a_.panelImage.Get()) {
        const bool vip = _request && _request->Vip();
        // VIP wins over the finished look, so a VIP card keeps one panel and only the check mark
        // tells that it is covered.
        image->sprite = vip ? a_.vipPanelIcon : completed ? a_.finishedPanelIcon : a_.unfinishedPanelIcon;
    }
    if (auto* check = a_.checkMark.Get()) check->SetActive(completed);
    _canCompleteRequest = completed;
}

void UIRequest::Refresh(const ResourceData& resource, std::int32_t count) {
    for (const auto& handle : _items) {
        UIRequestItem* item = handle.Get();
        // Lines match by the address of the resource record, not by its ID.
        if (item && item->Resource().get() == &resource) item->SetCurrentCount(count);
    }
    ShowCompletedUI(_request && _request->CheckCompleteRequest());
}

void UIRequest::OnPointerDown(const platform::PointerEventData&) {
    if (!_canCompleteRequest) {
        AnswerUnfinishedTouch();
        return;
    }
    GameCues::Raise(Cue::Claim);
    // Stops further touches before the removals below, each of which can run Refresh.
    SetClaimable(false);
    if (Inventory* inventory = _inventory.Get(); inventory && _request) {
        // Copied: each removal refreshes this card.
        const auto targets = _request->Targets();
        for (const auto& target : targets) {
            if (target.resourceData) inventory->RemoveResource(*target.resourceData, target.count);
        }
    }
    // The resources and the reward change hands in this one step; the card and the coins only show it.
    if (_request) _request->BookClaim();
    // The removals refreshed the card; a stock that covers it twice must not make it claimable again.
    _canCompleteRequest = false;
    if (Onboarding* tutorial = Onboarding::Instance(); tutorial && tutorial->GetCurrentStep() == Onboarding::ShowClearFirstOrder) {
        tutorial->NextStep(false);
    }
    auto* animator = a_.animator.Get();
    if (!animator) {
        // Without an animator the claim ends within this call. Claimed destroys the card, so
        // nothing may follow it here.
        Claimed();
        return;
    }
    animator->Remove([self = platform::Handle<UIRequest>(this)] {
        if (auto* card = self.Get()) card->Claimed();
    });
}

void UIRequest::AnswerUnfinishedTouch() {
    // The card gets half the pulse of its lines. With lines at 30/50 and 20/20, the card and the
    // first line pulse and the second stays still.
    if (auto* animator = a_.animator.Get())
        UiNudge::Pulse(animator->GetSceneObject(), UiNudge::PulseAmount / 2.f);
    for (const auto& line : _items) {
        UIRequestItem* item = line.Get();
        if (item && !item->TargetAchieved()) UiNudge::Pulse(item->GetSceneObject());
    }
    GameCues::Raise(Cue::UnfinishedRequest);
}

void UIRequest::Claimed() {
    // Kept alive here: the completion action drops the panel's reference to the request.
    std::shared_ptr<Request> request = _request;
    // The action is taken out before it runs, so it cannot run again from this card. The reward
    // comes before Clear because it needs the card's transform.
    if (auto action = TakeCompleteAction()) action(_index);
    if (request) request->ClaimReward(GetTransform());
    Clear();
}

std::function<void(int)> UIRequest::TakeCompleteAction() {
    auto action = std::move(_completeAction);
    // A moved-from std::function has an unspecified value, so it is emptied explicitly.
    _completeAction = nullptr;
    return action;
}

void UIRequest::StopListening() {
    // Id 0 means no subscription. Initialize, Clear and the destructor all come through here, so a
    // repeated call has to do nothing.
    if (Inventory* inventory = _inventory.Get(); inventory && refreshSub_) inventory->ResourceChanged.Unsubscribe(refreshSub_);
    refreshSub_ = 0;
    _inventory.Reset();
}

void UIRequest::Clear() {
    StopListening();
    // A visible part that is gliding hangs outside the card and would outlive it.
    if (auto* animator = a_.animator.Get()) animator->GetSceneObject().Destroy();
    GetSceneObject().Destroy();
}

}  // namespace Agrimo
