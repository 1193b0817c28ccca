/*
 * Checks how requests for resources are created, saved, shown as cards, claimed and refilled, on
 * an economy scene built anew in each test. Data the start must see, such as a level, a saved
 * record or the tutorial flag, is set before Start(); the tests then act through the panel, the
 * request manager or the tutorial and compare the cards with the saved record. The farm record,
 * progress and save are reached through static functions of the scene, not through an instance.
 * Where a draw matters, its values are scripted in the order the manager consumes them.
 */
#include "EconomyTestScene.h"

#include "economy/Request.h"

#include "platform/core/Transform.h"
#include "platform/log/Log.h"
#include "platform/pool/ObjectPool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using namespace Agrimo;
using Agrimo::test::EconomyScene;

namespace {

// Gives the slots in the order of the saved list, unsorted, so a test can see that a refilled slot
// has moved to the end.
std::vector<int> SavedSlots() {
    std::vector<int> slots;
    for (const auto& e : EconomyScene::FarmRecord().requestsData.createdRequests) slots.push_back(e.index);
    return slots;
}

std::vector<std::string> TargetIds(const Request& r) {
    std::vector<std::string> ids;
    for (const auto& t : r.Targets()) ids.push_back(t.resourceData->ID());
    return ids;
}

}  // namespace

TEST(Requests, FarmLoadedAfterTutorialShowsFourSavedRequestsOfTheOnlyResource) {
    EconomyScene s;
    s.Start();
    ASSERT_EQ(s.panel->CardCount(), 4u);
    EXPECT_EQ(SavedSlots(), (std::vector<int>{0, 1, 2, 3}));
    for (int slot = 0; slot < 4; ++slot) {
        const Request* r = s.panel->RequestAt(slot);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(TargetIds(*r), std::vector<std::string>{"Honey"});
        EXPECT_FALSE(r->Vip());
        // Indexing the list by slot works only because the check above found slot i at position i;
        // after a claim the two differ.
        const auto& saved = EconomyScene::FarmRecord().requestsData.createdRequests[std::size_t(slot)];
        ASSERT_EQ(saved.requests.size(), 1u);
        EXPECT_EQ(saved.requests[0].resourceId, "Honey");
        EXPECT_EQ(saved.requests[0].count, r->Targets()[0].count);
        // 5 to 9 is the regular range for tier 0 at level 0, the case {0, 0, false, 5, 10} of the
        // amount test.
        EXPECT_GE(saved.requests[0].count, 5);
        EXPECT_LT(saved.requests[0].count, 10);
    }
    // Filling the slots leaves the counter at 0; a claim is what raises it, to 1 in the next test.
    EXPECT_EQ(s.requests->NextRequestIndex(), 0);
}

TEST(Requests, ClaimRefillsTheSameSlotAndTheSlotSurvivesARestart) {
    std::string text;
    RequestData newRequest;
    {
        EconomyScene s;
        s.Start();
        // Events of the start are dropped, so the list compared below holds just those of the
        // claim.
        s.events->Clear();
        ASSERT_TRUE(s.panel->Complete(1));
        // The claimed record is removed and its replacement appended with the same slot number: 0,
        // 1, 2, 3 becomes 0, 2, 3 and then 0, 2, 3, 1.
        EXPECT_EQ(SavedSlots(), (std::vector<int>{0, 2, 3, 1}));
        EXPECT_EQ(s.requests->NextRequestIndex(), 1);
        EXPECT_EQ(s.EventNames(), std::vector<std::string>{"Request:-4_Completed"});
        ASSERT_NE(s.panel->RequestAt(1), nullptr);
        // The replacement is the last record because it was appended, although its card is in slot
        // 1.
        newRequest = EconomyScene::FarmRecord().requestsData.createdRequests.back().requests.at(0);
        EXPECT_EQ(s.panel->RequestAt(1)->Targets().at(0).count, newRequest.count);
        text = EconomyScene::Save().ToText();
    }
    EconomyScene restarted;
    platform::ReadErrors errors;
    // The text is loaded after the scene is built but before Start(), so the start finds the four
    // saved requests and rebuilds them instead of drawing new ones.
    ASSERT_TRUE(Corvel::SaveContainer::FromText(text, EconomyScene::Save(), errors)) << errors.Summary();
    restarted.Start();
    EXPECT_EQ(SavedSlots(), (std::vector<int>{0, 2, 3, 1}));
    ASSERT_NE(restarted.panel->RequestAt(1), nullptr);
    EXPECT_EQ(restarted.panel->RequestAt(1)->Targets().at(0).count, newRequest.count);
    EXPECT_EQ(restarted.requests->NextRequestIndex(), 1);
}

// Two conditions make a VIP: the counter must be above 10, and the first draw must be at most
// 0.15. Counter 10 fails even with draw 0.0; at counter 11, 0.15 passes and 0.16 does not.
TEST(Requests, VipOnlyOnceMoreThanTenRequestsWereClaimed) {
    EconomyScene s;
    s.Start();
    struct Case {
        int counter;
        double draw;
        bool vip;
    };
    for (const Case& c : {Case{10, 0.0, false}, Case{11, 0.15, true}, Case{11, 0.16, false}, Case{40, 0.05, true}}) {
        SCOPED_TRACE(testing::Message() << "counter " << c.counter << " draw " << c.draw);
        s.requests->SetNextRequestIndex(c.counter);
        // VIP: index 0 then amount 4; normal: n = 1, pick 0, amount 6.
        if (c.vip) s.engine.GetRandom().Script({c.draw, 0, 4}); else s.engine.GetRandom().Script({c.draw, 1, 0, 6});
        auto info = s.requests->CreateNewRequest(2);
        ASSERT_TRUE(info.has_value());
        EXPECT_EQ(info->IsVip(), c.vip);
        ASSERT_EQ(info->CurrenciesCost().size(), 1u);
        EXPECT_EQ(info->CurrenciesCost()[0].resourceData->ID(), c.vip ? "RoyalJelly" : "Honey");
        EXPECT_EQ(info->CurrenciesCost()[0].count, c.vip ? 4 : 6);
        // CreateNewRequest() also writes the record, at the end of the saved list, so back() is
        // the request just made.
        EXPECT_EQ(EconomyScene::FarmRecord().requestsData.createdRequests.back().isVip, c.vip);
        // An empty script proves the number of draws: three for a VIP, four for a regular request.
        // At counter 10 the VIP draw is consumed too, although it cannot succeed.
        EXPECT_EQ(s.engine.GetRandom().ScriptedLeft(), 0u);
    }
    s.engine.GetRandom().ClearScript();
    s.requests->SetNextRequestIndex(11);
    int vips = 0;
    const int draws = 4000;
    for (int i = 0; i < draws; ++i) vips += s.requests->CreateNewRequest(0)->IsVip() ? 1 : 0;
    // For 4000 draws at 0.15 the standard deviation is about 0.0056, so the tolerance of 0.025 is
    // more than four of them and chance failures are rare.
    EXPECT_NEAR(double(vips) / draws, 0.15, 0.025);
}

TEST(Requests, TargetsAreDistinctWithTiersByPositionInTheShrinkingList) {
    EconomyScene s;
    // The level is set before Start() so that the list of base resources is built for level 3.
    EconomyScene::Progress().experienceData.currentLevel = 3;
    s.Start();
    ASSERT_EQ(s.requests->BaseResources().size(), 3u);  // Honey, Wheat, Apple
    // No VIP; three targets; Apple (tier 2: empty range at level 3, so 5 without a draw), then Honey (tier
    // 0: up to 39), then Wheat, now first in the list (tier 0 again).
    s.engine.GetRandom().Script({0.9, 3, 2, 0, 39, 0, 7});
    // The last resource left is still picked by a draw, the second-last value of the script, even
    // though only index 0 is possible.
    auto info = s.requests->CreateNewRequest(0);
    ASSERT_TRUE(info.has_value());
    std::vector<std::pair<std::string, int>> targets;
    for (const auto& t : info->CurrenciesCost()) targets.emplace_back(t.resourceData->ID(), t.count);
    // The targets keep the order in which they were picked, not the order of the resource list.
    EXPECT_EQ(targets, (std::vector<std::pair<std::string, int>>{{"Apple", 5}, {"Honey", 39}, {"Wheat", 7}}));
    EXPECT_EQ(s.engine.GetRandom().ScriptedLeft(), 0u);

    s.engine.GetRandom().ClearScript();
    std::set<std::size_t> sizes;
    for (int i = 0; i < 300; ++i) {
        auto r = s.requests->CreateNewRequest(0);
        std::set<std::string> ids;
        for (const auto& t : r->CurrenciesCost()) {
            ids.insert(t.resourceData->ID());
            // Regular amounts start at 5 and VIP amounts at 3, so this bound also relies on no VIP
            // appearing in the loop.
            EXPECT_GE(t.count, 5);
            EXPECT_LT(t.count, 40);
        }
        // The set drops repeated ids, so equal sizes mean that no resource is asked for twice in
        // one request.
        EXPECT_EQ(ids.size(), r->CurrenciesCost().size());
        sizes.insert(ids.size());
    }
    EXPECT_EQ(sizes, (std::set<std::size_t>{1, 2, 3}));
}

TEST(Requests, AmountRangeByTierAndLevel) {
    EconomyScene s;
    s.Start();
    struct Case {
        int level, tier;
        bool vip;
        int low, high;  // high exclusive
    };
    for (const Case& c : {Case{0, 0, false, 5, 10}, Case{0, 0, true, 3, 5}, Case{3, 0, false, 5, 40},
                          Case{3, 1, false, 5, 20}, Case{3, 1, true, 3, 10}}) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " tier " << c.tier << " vip " << c.vip);
        // Calling the handler directly changes the level the amounts depend on, without going
        // through the experience manager.
        s.requests->OnLevelUp(c.level);
        std::set<int> seen;
        // The widest range, 5 to 39, has 35 values. With even draws, the chance of missing one
        // given end in 400 tries is (34/35)^400, about 1 in 100,000.
        for (int i = 0; i < 400; ++i) seen.insert(s.requests->GetCountByTier(c.tier, c.vip));
        // The set is sorted, so its first and last elements are the smallest and largest amounts
        // seen.
        EXPECT_EQ(*seen.begin(), c.low);
        EXPECT_EQ(*seen.rbegin(), c.high - 1);
    }
    // Empty ranges give the lower bound and leave the random sequence alone.
    s.requests->OnLevelUp(1);
    // The 8 is a probe: if either call below made a draw, it would be used up and ScriptedLeft()
    // would be 0.
    s.engine.GetRandom().Script({8});
    EXPECT_EQ(s.requests->GetCountByTier(1, false), 5);
    EXPECT_EQ(s.requests->GetCountByTier(2, true), 3);
    EXPECT_EQ(s.engine.GetRandom().ScriptedLeft(), 1u);
}

TEST(Requests, LevelUpWidensTheResourcesAskedFor) {
    EconomyScene s;
    s.Start();
    EXPECT_EQ(s.requests->BaseResources(), std::vector<ResourceDataRef>{s.honey});
    // The experience manager's level-up, as it announces it: level 2 unlocks wheat.
    EconomyScene::Progress().experienceData.currentLevel = 2;
    // Raising the event only calls its subscribers, so the level in the progress had to be written
    // by hand first.
    s.xp->OnLevelUp.Raise(2);
    EXPECT_EQ(s.requests->BaseResources(), (std::vector<ResourceDataRef>{s.honey, s.wheat}));
    EXPECT_EQ(s.requests->RareResources(), (std::vector<ResourceDataRef>{s.jelly, s.golden}));
}

TEST(Requests, NothingToAskForLeavesSlotsEmpty) {
    EconomyScene s;
    // With no resource unlocked at level 0, the manager has nothing to pick from: it returns an
    // empty optional and records no slot. Callers must therefore test the result before using it.
    s.unlockAtLevelZero = false;
    s.Start();
    EXPECT_EQ(s.panel->CardCount(), 0u);
    EXPECT_TRUE(EconomyScene::FarmRecord().requestsData.createdRequests.empty());
    EXPECT_FALSE(s.requests->CreateNewRequest(0).has_value());
}

TEST(Requests, SavedTargetsOfUnknownResourcesAreDropped) {
    EconomyScene s;
    // A reference to the live list, so the checks at the end see what the start wrote back into
    // it.
    auto& saved = EconomyScene::FarmRecord().requestsData.createdRequests;
    // Slot 0 mixes an unknown and a known target, slot 1 has only an unknown one, slot 2 is intact
    // and slot 3 has no record.
    saved = {{{{"Ghost", 3}, {"Honey", 4}}, false, 0}, {{{"Ghost", 2}}, true, 1}, {{{"Honey", 7}}, false, 2}};
    platform::LogCapture log;
    s.Start();
    EXPECT_EQ(log.Count(platform::LogLevel::Warning), 3u);
    ASSERT_EQ(s.panel->CardCount(), 4u);
    EXPECT_EQ(TargetIds(*s.panel->RequestAt(0)), std::vector<std::string>{"Honey"});
    EXPECT_EQ(s.panel->RequestAt(0)->Targets()[0].count, 4);
    EXPECT_EQ(s.panel->RequestAt(2)->Targets()[0].count, 7);
    // Slot 1 lost its only target, so its record was dropped. Slots 0 and 2 remain, then new
    // requests for the empty slots 1 and 3 are appended.
    EXPECT_EQ(SavedSlots(), (std::vector<int>{0, 2, 1, 3}));
    EXPECT_EQ(saved[0].requests.size(), 1u);
    EXPECT_EQ(saved[0].requests[0].resourceId, "Honey");
}

TEST(Requests, ClaimableFollowsTheStock) {
    EconomyScene s;
    s.Start();
    Request request(RequestInfo{{{s.honey, 3}, {s.wheat, 1}}, false});
    // The request is activated before the stock changes; from then on Claimable() follows
    // additions and removals alike. All targets must be covered at once: 1 wheat with 2 honey is
    // not enough, the third honey completes it.
    request.ActivateMission();
    EXPECT_FALSE(request.Claimable());
    s.inventory->AddResource(*s.wheat, 1);
    s.inventory->AddResource(*s.honey, 2);
    EXPECT_FALSE(request.Claimable());
    s.inventory->AddResource(*s.honey, 1);
    EXPECT_TRUE(request.Claimable());
    s.inventory->RemoveResource(*s.wheat, 1);
    EXPECT_FALSE(request.Claimable());
    // Without targets nothing is missing, so an empty request counts as complete.
    EXPECT_TRUE(Request(RequestInfo{}).CheckCompleteRequest());
}

TEST(Requests, RewardIsBookedAtTheClaimAndFliesAsFiveItemsAndTheRest) {
    EconomyScene s;
    s.Start();
    Request request(RequestInfo{{{s.honey, 3}, {s.wheat, 2}}, false});
    EXPECT_EQ(request.Reward(), 38);
    request.ActivateMission();
    const std::int64_t before = s.farm->Money();
    auto& pool = s.engine.GetService<platform::ObjectPool>();
    // No honey or wheat was put in stock first, so the payment checked here does not depend on the
    // request being claimable.
    request.ClaimReward(s.panel->GetSceneObject().GetTransform());
    EXPECT_EQ(pool.InUseCount(GameResources::Instance()->Money()->PoolPrefab()), 6u);
    EXPECT_EQ(s.farm->Money(), before + 38) << "booked at once";
    EXPECT_EQ(s.farm->ShownMoney(), before) << "shown as the coins arrive";
    // Three seconds let every item arrive: the shown money catches up with the booked money and
    // all six items go back to the pool.
    s.Step(3.f);
    EXPECT_EQ(s.farm->Money(), before + 38);
    EXPECT_EQ(s.farm->ShownMoney(), before + 38);
    EXPECT_EQ(pool.InUseCount(GameResources::Instance()->Money()->PoolPrefab()), 0u);
    // Unsubscribed: stock changes no longer reach it.
    s.inventory->AddResource(*s.honey, 3);
    s.inventory->AddResource(*s.wheat, 2);
    // The stock now covers 3 honey and 2 wheat, so a request still listening would have become
    // claimable.
    EXPECT_FALSE(request.Claimable());
}

TEST(Requests, TutorialShowsTheFirstRequestThenFillsTheRest) {
    EconomyScene s;
    s.withTutorial = true;
    s.Start();
    EXPECT_EQ(s.panel->CardCount(), 0u);
    EXPECT_TRUE(EconomyScene::FarmRecord().requestsData.createdRequests.empty());

    // Each step starts through the tutorial's short delayed call, so time passes after every advance.
    s.tutorial->NextStep(false);  // 1
    s.Step(0.5f);
    s.tutorial->NextStep(false);  // 2: the first request
    s.Step(0.5f);
    ASSERT_NE(s.panel->RequestAt(0), nullptr);
    EXPECT_EQ(s.panel->RequestAt(0)->Targets()[0].resourceData, s.honey);
    EXPECT_EQ(s.panel->RequestAt(0)->Targets()[0].count, 3);
    EXPECT_EQ(s.requests->NextRequestIndex(), 1);
    // The first request raises the counter but is not recorded, so after a restart it has to come
    // from the tutorial step, not from the save.
    EXPECT_TRUE(EconomyScene::FarmRecord().requestsData.createdRequests.empty());

    s.tutorial->NextStep(false);  // 3: waits for the claim
    s.Step(0.5f);
    ASSERT_TRUE(s.panel->Complete(0));
    // The claim records a replacement for slot 0, which is the first saved request of this run.
    EXPECT_EQ(SavedSlots(), std::vector<int>{0});
    EXPECT_EQ(s.requests->NextRequestIndex(), 2);

    s.tutorial->NextStep(false);  // 4
    s.Step(0.5f);
    s.tutorial->NextStep(false);  // 5: regular requests
    s.Step(0.5f);
    EXPECT_EQ(s.panel->CardCount(), 4u);
    // Slot 0 keeps the record made at the claim; the regular fill adds just 1, 2 and 3 and leaves
    // the counter at 2.
    EXPECT_EQ(SavedSlots(), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(s.requests->NextRequestIndex(), 2);
}

TEST(Requests, RestartWhileWaitingForTheFirstClaimShowsTheFirstRequestAgain) {
    EconomyScene s;
    s.withTutorial = true;
    EconomyScene::Progress().onBoardingStep = Onboarding::ShowClearFirstOrder;
    // Together with the empty request list, this is the state left once the first request has been
    // shown: counted, but not saved.
    EconomyScene::FarmRecord().requestsData.nextRequestIndex = 1;
    s.Start();
    // The tutorial replays its saved step at start, which brings the first request back.
    s.Step(0.5f);
    ASSERT_NE(s.panel->RequestAt(0), nullptr);
    EXPECT_EQ(s.panel->RequestAt(0)->Targets()[0].count, 3);
    EXPECT_EQ(s.panel->CardCount(), 1u);
    // Replaying the step must not count the first request a second time, or the counter would be
    // 2.
    EXPECT_EQ(s.requests->NextRequestIndex(), 1);
}

TEST(Requests, TutorialEndRebuildsTheSavedRequestOfASlotThatShowsNoCard) {
    // A restart in the tutorial's last step: the request that replaced the claimed first one is saved in
    // slot 0 but not shown while the tutorial runs. Without an expansion to open, the step completes at once.
    EconomyScene s;
    s.withTutorial = true;
    EconomyScene::Progress().onBoardingStep = Onboarding::ShowUnlockExpansion;
    auto& record = EconomyScene::FarmRecord().requestsData;
    // 2 is the value the counter has after the first request was shown and claimed, as in the
    // tutorial test above.
    record.nextRequestIndex = 2;
    CurrentRequestData saved;
    saved.requests = {{"Honey", 7}};
    saved.index = 0;
    record.createdRequests = {saved};
    s.Start();
    s.Step(0.5f);
    EXPECT_EQ(EconomyScene::Progress().onBoardingStep, Onboarding::OnBoardingCompleted);
    ASSERT_EQ(s.panel->CardCount(), 4u);
    ASSERT_NE(s.panel->RequestAt(0), nullptr);
    // The saved amount of 7 shows that the card was rebuilt from the record; the other three slots
    // had none and get new requests.
    EXPECT_EQ(s.panel->RequestAt(0)->Targets().at(0).count, 7);
    EXPECT_EQ(SavedSlots(), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(s.requests->NextRequestIndex(), 2);
}
