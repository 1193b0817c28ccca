// One request card of the requests row: a line per requested resource with the stock against the need, the
// money reward, and the finished look with a check mark once the stock covers the request. A touch on a
// finished card claims it: the resources are taken, the card shrinks away, the slot is refilled by the
// request manager and the reward flies from the card to the money counter.
#pragma once

#include "core/ResourceData.h"

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Template.h"
#include "platform/events/Event.h"
#include "platform/input/PointerEventData.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {
class Image;
class PointerEventTrigger;
class TextLabel;
}  // namespace platform

namespace Agrimo {

class Inventory;
class LayoutItemAnimation;
class Request;
class UIRequestItem;

class UIRequest : public platform::Component {
public:
    struct Authored {
        // A resource line, created under itemsParent once per target.
        platform::TemplateRef itemTemplate;
        platform::Handle<platform::SceneObject> itemsParent;
        platform::Handle<platform::Image> panelImage;
        std::string unfinishedPanelIcon;
        std::string finishedPanelIcon;
        std::string vipPanelIcon;
        platform::Handle<platform::SceneObject> checkMark;
        platform::Handle<platform::TextLabel> rewardText;
        // Covers the card; disabled while the card moves and once it is claimed.
        platform::Handle<platform::PointerEventTrigger> claimTrigger;
        // The card's visible part, gliding to the card's slot in the row.
        platform::Handle<LayoutItemAnimation> animator;
    };

    UIRequest() = default;
    explicit UIRequest(Authored authored) : a_(std::move(authored)) {}
    ~UIRequest() override;

    // Shows the request in slot `index`; onCompleteAction(index) runs once when the card has been claimed.
    void Initialize(std::shared_ptr<Request> request, int index, std::function<void(int)> onCompleteAction);
    // Glides the card to its slot; it cannot be claimed on the way.
    void Move(bool initialize);
    void ShowCompletedUI(bool completed);
    // The stock of a resource changed.
    void Refresh(const ResourceData& resource, std::int32_t count);
    // The claim: only a finished card, only once.
    void OnPointerDown(const platform::PointerEventData& data);
    // Stops listening to the stock and destroys the card.
    void Clear();
    // Hands over the completion action; the card will not call it any more.
    std::function<void(int)> TakeCompleteAction();

    int Index() const { return _index; }
    bool CanCompleteRequest() const { return _canCompleteRequest; }
    const std::shared_ptr<Request>& GetRequest() const { return _request; }
    const std::vector<platform::Handle<UIRequestItem>>& Items() const { return _items; }
    const Authored& Parts() const { return a_; }

private:
    void Claimed();
    // A touch on a card that cannot be claimed yet: the card nudges and its missing lines pulse.
    void AnswerUnfinishedTouch();
    void StopListening();
    void SetClaimable(bool enabled);

    Authored a_;
    std::vector<platform::Handle<UIRequestItem>> _items;
    int _index = 0;
    bool _canCompleteRequest = false;
    std::function<void(int)> _completeAction;
    platform::Handle<Inventory> _inventory;
    std::shared_ptr<Request> _request;
    platform::SubscriptionId refreshSub_ = 0;
    platform::SubscriptionId pointerSub_ = 0;
};

}  // namespace Agrimo
