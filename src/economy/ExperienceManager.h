// The player's experience points and level. Produced items add experience; reaching a level's target levels
// up (popup with a money reward, maybe a land kind unlocked). Each farm caps the level; reaching its last
// level ends the farm.
#pragma once

#include "core/DioramaData.h"
#include "core/ResourceData.h"
#include "core/SaturatingMath.h"
#include "core/SaveRecords.h"

#include "platform/core/Component.h"
#include "platform/events/Event.h"

#include <cstdint>
#include <set>
#include <vector>

namespace Agrimo {

class Farm;

struct ExperienceLevel {
    std::int32_t moneyReward = 0;
    std::int32_t xpTarget = 0;
    DioramaDataRef dioramaUnlocked;  // empty: the level unlocks nothing
};

class ExperienceManager : public platform::Component {
public:
    using Data = ExperienceData;

    ExperienceManager() = default;
    explicit ExperienceManager(std::vector<ExperienceLevel> levels) : levels_(std::move(levels)) {}

    // Books the experience and shows it at once.
    void AddXP(std::int32_t amount);
    // Books experience now (it is in the save from here on; nothing at the farm's last level) and keeps it
    // off the progress bar until the item that carries it arrives and calls ShowXP with the same amount.
    // Levels are reached as the player sees the bar fill: on ShowXP.
    void BookXP(std::int32_t amount);
    void ShowXP(std::int32_t amount);
    bool IsLandUnlocked(const DioramaData& data) const;
    std::int32_t GetLevelToUnlockLand(const DioramaData& data) const;
    std::vector<ResourceDataRef> GetAvailableBaseResources() const;
    std::vector<ResourceDataRef> GetAvailableRareResources() const;
    // Keeps the record (it lives in the save container).
    void LoadData(Data& data) { _data = &data; }
    // The level-up popup's claim action: the current level's reward flies in as money items. The reward was
    // booked when the level was reached; the coins only show it (a reward not booked yet is booked here).
    void GiveReward();
    // The same for the given level (the popup's claim action is bound to the level it shows).
    void GiveReward(std::int32_t level);

    // How a reward flies: five items of a fifth each plus one of the rest, or single units below 10.
    static std::vector<std::int64_t> SplitReward(std::int64_t reward);

    std::int32_t CurrentLevel() const { return _data ? _data->currentLevel : 0; }
    std::int32_t CurrentXP() const { return _data ? _data->currentXP : 0; }
    // What the progress bar shows: the booked experience less what is still on its way.
    std::int32_t ShownXP() const { return CurrentXP() - xpInFlight_; }
    std::int32_t CurrentMaxLevel() const { return currentMaxLevel_; }
    bool IsMaxLevel() const { return CurrentLevel() >= SaturatingSub(currentMaxLevel_, 1); }
    const std::vector<ExperienceLevel>& Levels() const { return levels_; }

    // The level's entry; levels past the table's end use its last entry so that a short table cannot
    // be read out of range.
    const ExperienceLevel& LevelAt(std::int32_t level) const;

    platform::Event<std::int32_t> OnLevelUp;
    platform::Event<const DioramaData&> UnlockedDiorama;
    // For the experience bar and the level-up popup, raised after the state changed:
    // a farm began (cap, level and experience are new);
    platform::Event<> ProgressReset;
    // experience was shown (what the bar shows now, at most the level's target);
    platform::Event<std::int32_t> XPShown;
    // a level was reached (its number), with its reward booked: the popup claims it with GiveReward(level);
    platform::Event<std::int32_t> LevelReached;
    // the farm's last level was reached (its number): no popup, no reward.
    platform::Event<std::int32_t> LastLevelReached;

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void HandleFarmBegin(Farm& farm);
    void SetCurrentLevel(std::int32_t value);
    void LevelUp();
    void SendMoneyItem(std::int64_t amount);
    void BookReward(std::int32_t level);

    std::vector<ExperienceLevel> levels_;
    Data* _data = nullptr;  // not owned: the record lives in the save container
    std::int32_t currentMaxLevel_ = 0;
    // Booked experience not shown yet; never above currentXP.
    std::int32_t xpInFlight_ = 0;
    // Levels whose reward is booked and whose coins have not flown yet.
    std::set<std::int32_t> rewardsBooked_;
    platform::SubscriptionId farmBeginSub_ = 0;
};

}  // namespace Agrimo
