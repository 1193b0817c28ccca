/*
 * Subscribes one handler to each of six PlayEvents events when the component is created and
 * removes them again when it is destroyed. Each handler passes its event on to the StudioAnalytics
 * instance that exists at that moment, so an event raised while there is none is dropped.
 */
#include "analytics/DesignEventTracker.h"

#include "analytics/StudioAnalytics.h"
#include "core/PlayEvents.h"

#include <fmt/format.h>

namespace Agrimo {

namespace {

// The instance is looked up at each event instead of being stored, so this component does not
// depend on being created after the analytics. fn runs before this returns, which is why the
// handlers can capture their arguments by reference.
template <class Fn>
void WithAnalytics(Fn fn) {
    if (auto* analytics = StudioAnalytics::Instance()) fn(*analytics);
}

}  // namespace

void DesignEventTracker::OnCreate() {
    PlayEvents* events = PlayEvents::Instance();
    // There is no later retry: without PlayEvents at this point nothing is subscribed for the
    // component's whole life.
    if (!events) return;
    events_ = platform::Handle<PlayEvents>(events);
    ids_.level = events->LevelCompleted.Subscribe(*this, [](std::int32_t level) {
        WithAnalytics([level](StudioAnalytics& a) { a.TrackDesignEventWithPlaytime(fmt::format("Level:{}_Completed", level)); });
    });
    ids_.upgrade = events->UpgradeBought.Subscribe(*this, [](Type type, std::int32_t level) {
        WithAnalytics([&](StudioAnalytics& a) { a.TrackUpgradeProgression(TypeName(type), level); });
    });
    ids_.request = events->RequestClaimed.Subscribe(*this, [](std::int32_t index) {
        WithAnalytics([index](StudioAnalytics& a) { a.TrackRequestCompleted(index); });
    });
    ids_.land = events->LandBought.Subscribe(*this, [](const std::string& id) {
        WithAnalytics([&id](StudioAnalytics& a) { a.TrackLandBought(id); });
    });
    ids_.expansion = events->ExpansionOpened.Subscribe(*this, [](const std::string& name) {
        WithAnalytics([&name](StudioAnalytics& a) { a.TrackDesignEventWithPlaytime("Expansion:" + name); });
    });
    ids_.farm = events->FarmCompleted.Subscribe(*this, [](int index) {
        WithAnalytics([index](StudioAnalytics& a) { a.TrackFarmCompleted(index); });
    });
}

void DesignEventTracker::OnDestroy() {
    // Null when creation found no PlayEvents or the handle no longer yields one; either way there
    // is nothing to unsubscribe from.
    PlayEvents* events = events_.Get();
    if (!events) return;
    events->LevelCompleted.Unsubscribe(ids_.level);
    events->UpgradeBought.Unsubscribe(ids_.upgrade);
    events->RequestClaimed.Unsubscribe(ids_.request);
    events->LandBought.Unsubscribe(ids_.land);
    events->ExpansionOpened.Unsubscribe(ids_.expansion);
    events->FarmCompleted.Unsubscribe(ids_.farm);
}

}  // namespace Agrimo
