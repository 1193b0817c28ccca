/*
 * Keeps experience as a booked total in the save record and a part of it still in flight, which
 * the bar leaves out. BookXP raises both, ShowXP takes the arrived amount out of flight and
 * compares what is shown with the level's target, and LevelUp pays for the level and announces it.
 * Money rewards follow the same split: BookReward pays when the level is reached, and GiveReward
 * later sends coins that show the sum. LoadData has to supply the record and a farm has to begin
 * before experience counts.
 */
#include "economy/ExperienceManager.h"

#include "core/Farm.h"
#include "core/GameCues.h"
#include "core/GameManager.h"
#include "core/GameResources.h"
#include "core/ItemTarget.h"
#include "core/PlayEvents.h"
#include "core/SaturatingMath.h"
#include "core/SaveManager.h"
#include "dioramas/ItemObject.h"
#include "grid/GridManager.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/pool/ObjectPool.h"

#include <algorithm>

namespace Agrimo {

void ExperienceManager::OnCreate() {
    if (auto* gm = GameManager::Instance()) {
        // Until the first farm begins the cap is 0, so at level 0 IsMaxLevel holds (0 >= -1) and
        // added experience is ignored.
        farmBeginSub_ = gm->FarmBegin.Subscribe(*this, [this](Farm& farm) { HandleFarmBegin(farm); });
    }
}

void ExperienceManager::OnDestroy() {
    if (auto* gm = GameManager::Instance(); gm && farmBeginSub_) gm->FarmBegin.Unsubscribe(farmBeginSub_);
}

const ExperienceLevel& ExperienceManager::LevelAt(std::int32_t level) const {
    static const ExperienceLevel none{};
    if (levels_.empty()) return none;
    // With five entries, level 7 reads entry 4 and level -2 reads entry 0. An empty table is
    // handled above, as the upper bound would be -1.
    const auto i = static_cast<std::size_t>(std::clamp<std::int32_t>(level, 0, std::int32_t(levels_.size()) - 1));
    return levels_[i];
}

void ExperienceManager::HandleFarmBegin(Farm& farm) {
    currentMaxLevel_ = farm.MaxLevel();
    // A farm switch drops the items of the old farm in the air: what they carried is booked and shown now.
    xpInFlight_ = 0;
    ProgressReset.Raise();
}

void ExperienceManager::SetCurrentLevel(std::int32_t value) {
    // The level is stored before the event, so handlers that ask for CurrentLevel get the new one.
    _data->currentLevel = value;
    OnLevelUp.Raise(value);
    // The table is checked directly rather than through LevelAt, which would announce the last
    // entry's land again for levels past the end.
    if (value >= 0 && static_cast<std::size_t>(value) < levels_.size() && levels_[std::size_t(value)].dioramaUnlocked) {
        // Copy: a handler may not change the table, but keep the record alive through the raise anyway.
        DioramaDataRef unlocked = levels_[std::size_t(value)].dioramaUnlocked;
        UnlockedDiorama.Raise(*unlocked);
    }
}

void ExperienceManager::AddXP(std::int32_t amount) {
    if (!_data || IsMaxLevel()) return;
    BookXP(amount);
    // A negative amount is shown as 0, which still refreshes the bar after the total has dropped.
    ShowXP(std::max(amount, 0));
}

void ExperienceManager::BookXP(std::int32_t amount) {
    if (!_data || IsMaxLevel()) return;
    const std::int32_t before = _data->currentXP;
    _data->currentXP = std::max(SaturatingAdd(_data->currentXP, amount), 0);
    // A damaged save may start far below zero: the gain is taken in 64 bits.
    const auto gained = static_cast<std::int32_t>(std::max<std::int64_t>(std::int64_t{_data->currentXP} - before, 0));
    // The gain is what the total really rose by, and the flight is capped by that total: from -50,
    // adding 20 gives a total of 0, a gain of 50 and a flight of 0. It also shrinks the flight
    // when a negative amount lowers the total.
    xpInFlight_ = std::clamp(SaturatingAdd(xpInFlight_, gained), 0, _data->currentXP);
    if (_data->currentXP != before) Corvel::SaveManager::Save(false);
}

void ExperienceManager::ShowXP(std::int32_t amount) {
    if (!_data) return;
    if (IsMaxLevel()) {
        xpInFlight_ = 0;
        return;
    }
    if (amount > 0) GameCues::Raise(Cue::StarArrived, amount);
    // With 30 booked and 20 in flight, showing 5 leaves 15 in flight and 15 on the bar.
    xpInFlight_ = std::clamp(xpInFlight_ - std::max(amount, 0), 0, _data->currentXP);
    const std::int32_t shown = ShownXP();
    const std::int32_t target = LevelAt(CurrentLevel()).xpTarget;
    XPShown.Raise(std::min(shown, target));
    // Raised after XPShown, so the bar is reported full before the level changes. The check runs
    // once a call: with a target of 10 and 25 shown, 15 carry over and are compared at the next
    // ShowXP.
    if (shown >= target) LevelUp();
}

void ExperienceManager::LevelUp() {
    const std::int32_t L = CurrentLevel();
    // With a cap of 5, leaving level 3 enters level 4, where IsMaxLevel becomes true.
    if (L >= SaturatingSub(currentMaxLevel_, 2)) {
        // The farm's last level: no popup and no reward; the farm's end starts from OnLevelUp.
        _data->currentXP = 0;
        xpInFlight_ = 0;
        Corvel::SaveManager::Save(false);
        SetCurrentLevel(L + 1);
        LastLevelReached.Raise(L + 1);
        return;
    }
    // The target is that of the level being left, while the reward below is that of the level
    // entered. ShowXP got here with the shown part at or above the target, so the remainder still
    // covers what is in flight.
    _data->currentXP = std::max(SaturatingSub(_data->currentXP, LevelAt(L).xpTarget), 0);
    SetCurrentLevel(L + 1);
    BookReward(L + 1);
    Corvel::SaveManager::Save(false);
    LevelReached.Raise(L + 1);
    PlayEvents::Raise(&PlayEvents::LevelCompleted, L + 1);
}

std::vector<std::int64_t> ExperienceManager::SplitReward(std::int64_t reward) {
    std::vector<std::int64_t> parts;
    if (reward < 1) return parts;
    // 23 gives five items of 4 and one of 3; 10 gives five of 2; 7 has a fifth of 1 and flies as
    // seven single units. The parts add up to the reward.
    const std::int64_t per = std::max<std::int64_t>(reward / 5, 1);
    const std::int64_t n = per == 1 ? reward : 5;
    parts.assign(static_cast<std::size_t>(n), per);
    if (const std::int64_t rest = reward - n * per; rest > 0) parts.push_back(rest);
    return parts;
}

void ExperienceManager::GiveReward() { GiveReward(CurrentLevel()); }

void ExperienceManager::BookReward(std::int32_t level) {
    const std::int32_t reward = LevelAt(level).moneyReward;
    if (reward < 1) return;
    Farm* farm = Farm::Current();
    // Without a farm the level is not marked as booked, so GiveReward tries the booking again.
    if (!farm) return;
    farm->BookMoney(reward);
    rewardsBooked_.insert(level);
}

void ExperienceManager::GiveReward(std::int32_t level) {
    if (rewardsBooked_.count(level) == 0) BookReward(level);
    // The claim uses up the mark, so call this once for each level reached: a further call would
    // book anew.
    rewardsBooked_.erase(level);
    for (std::int64_t amount : SplitReward(LevelAt(level).moneyReward)) SendMoneyItem(amount);
}

void ExperienceManager::SendMoneyItem(std::int64_t amount) {
    // Already booked: the coin shows its share on the farm that is current when it arrives.
    auto book = [amount] {
        if (Farm* farm = Farm::Current()) farm->ShowMoney(amount);
    };
    auto* resources = GameResources::Instance();
    const ResourceData* money = resources ? resources->Money().get() : nullptr;
    const platform::TemplateRef tmpl = money ? money->PoolPrefab() : nullptr;
    auto* gm = GameManager::Instance();
    ItemTarget* counter = gm ? gm->MoneyCounter() : nullptr;
    if (!tmpl || !counter) {
        // Nothing to fly or nowhere to fly to: a scene without a HUD still gets paid.
        book();
        return;
    }
    Farm* farm = Farm::Current();
    GridManager* grid = farm ? farm->GetGridManager() : nullptr;
    const platform::Transform* center = grid ? grid->Center() : nullptr;
    // Coins start from the grid's centre, or from this object when there is no farm, grid or
    // centre.
    const glm::vec3 start = center ? center->Position() : GetTransform().Position();
    auto& pool = GetEngine().GetService<platform::ObjectPool>();
    platform::SceneObject& spawned = pool.Spawn(tmpl, start, glm::quat(1.f, 0.f, 0.f, 0.f));
    auto* item = spawned.GetComponent<ItemObject>();
    // A template without an ItemObject cannot fly: its instance goes back to the pool and the
    // amount is shown at once.
    if (!item) {
        pool.Release(spawned);
        book();
        return;
    }
    item->MoveTo(*counter, std::move(book));
}

bool ExperienceManager::IsLandUnlocked(const DioramaData& data) const {
    // Includes the current level's own entry; the size test stops the loop when the level lies
    // past the table's end.
    for (std::int32_t i = 0; i <= CurrentLevel() && std::size_t(i) < levels_.size(); ++i) {
        if (levels_[std::size_t(i)].dioramaUnlocked.get() == &data) return true;
    }
    return false;
}

std::int32_t ExperienceManager::GetLevelToUnlockLand(const DioramaData& data) const {
    for (std::size_t i = 0; i < levels_.size(); ++i) {
        if (levels_[i].dioramaUnlocked.get() == &data) return static_cast<std::int32_t>(i);
    }
    // A land found in no entry gives 0, the same answer as one unlocked at level 0.
    return 0;
}

std::vector<ResourceDataRef> ExperienceManager::GetAvailableBaseResources() const {
    std::vector<ResourceDataRef> out;
    for (std::int32_t i = 0; i <= CurrentLevel() && std::size_t(i) < levels_.size(); ++i) {
        // Levels that unlock nothing are skipped, and a land listed at two levels adds its
        // resource twice.
        if (const auto& d = levels_[std::size_t(i)].dioramaUnlocked) out.push_back(d->ResourceData());
    }
    return out;
}

std::vector<ResourceDataRef> ExperienceManager::GetAvailableRareResources() const {
    std::vector<ResourceDataRef> out;
    for (std::int32_t i = 0; i <= CurrentLevel() && std::size_t(i) < levels_.size(); ++i) {
        // Uses the same walk and test as the base list, so equal indices in the two lists belong
        // to the same land.
        if (const auto& d = levels_[std::size_t(i)].dioramaUnlocked) out.push_back(d->RareResourceData());
    }
    return out;
}

}  // namespace Agrimo
