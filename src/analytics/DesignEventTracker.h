// Turns the rules' moments of play into design events: levels, upgrades, request claims, lands bought,
// expansions opened and farms finished go to the studio analytics as they are raised. It needs the scene's
// PlayEvents at creation; its subscriptions end with it.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/events/Event.h"

namespace Agrimo {

class PlayEvents;

class DesignEventTracker : public platform::Component {
protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    platform::Handle<PlayEvents> events_;
    struct Ids {
        platform::SubscriptionId level = 0, upgrade = 0, request = 0, land = 0, expansion = 0, farm = 0;
    } ids_;
};

}  // namespace Agrimo
