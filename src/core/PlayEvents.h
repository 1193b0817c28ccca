// Moments of play that the HUD and the design-event tracking answer, raised by rules whose objects come and
// go (farms, requests, lands, expansions) or whose listeners must not be known to them. Each is raised where
// its listener used to be called, so effects keep their order. A raise without the scene's PlayEvents does
// nothing.
#pragma once

#include "core/Types.h"

#include "platform/core/Component.h"
#include "platform/core/GlobalInstance.h"
#include "platform/events/Event.h"

#include <cstdint>
#include <string>

namespace Agrimo {

class PlayEvents : public platform::Component, public platform::GlobalInstance<PlayEvents> {
public:
    // The current farm's shown money changed (the money counter shows it).
    platform::Event<std::int64_t> MoneyShown;
    // A level other than the farm's last was reached (its number).
    platform::Event<std::int32_t> LevelCompleted;
    // An upgrade of the kind was bought; its new level.
    platform::Event<Type, std::int32_t> UpgradeBought;
    // A request's claim was booked; the count of requests claimed before it, past the tutorial's first ones.
    platform::Event<std::int32_t> RequestClaimed;
    // A land of the inventory bar was bought (its id).
    platform::Event<const std::string&> LandBought;
    // An expansion was opened (its object's name).
    platform::Event<const std::string&> ExpansionOpened;
    // A farm was finished and the next one is loaded (the finished farm's index).
    platform::Event<int> FarmCompleted;

    template <class... Params, class... Args>
    static void Raise(platform::Event<Params...> PlayEvents::*event, Args&&... args) {
        if (auto* events = Instance()) (events->*event).Raise(std::forward<Args>(args)...);
    }

protected:
    void OnCreate() override { SetInstance(this); }
    void OnDestroy() override { ClearInstance(this); }
};

}  // namespace Agrimo
