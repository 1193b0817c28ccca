// The hint at a farm's end: when the player reaches the farm's last level (on a farm that is not the last)
// the camera turns to the truck, the truck's hand shows and the game enters its truck state.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/events/Event.h"

#include <cstdint>

namespace Agrimo {

class ExperienceManager;
class Truck;

class OnboardingShowNextLevel : public platform::Component {
public:
    // --- Authored: the farm's truck (found under this object when empty).
    platform::Handle<Truck> target;

    // Handler of the experience manager's level-up; level is zero-based.
    void LevelUp(std::int32_t level);
    std::int32_t MaxLevel() const { return _maxLevel; }

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    std::int32_t _maxLevel = 0;
    platform::Handle<ExperienceManager> experience_;
    platform::SubscriptionId levelSub_ = 0;
};

}  // namespace Agrimo
