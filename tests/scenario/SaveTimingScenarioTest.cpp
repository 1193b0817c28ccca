// Quitting or pausing at any moment keeps what the player has: the saved pieces while they wait out their
// load delay, a claim from the frame of the tap on, a harvest whose items are still in the air, a level
// whose popup is still open. Each case restarts the real scene from one store many times and stops it at a
// different frame.
#include "scenario/GameSession.h"

#include "core/GameResources.h"
#include "dioramas/DioramaGroup.h"
#include "economy/Request.h"
#include "ui/UIItem.h"
#include "ui/UIRequest.h"
#include "ui/UIRequests.h"

#include <numeric>
#include <sstream>

using namespace Agrimo;
using Corvel::SaveContainer;
using Corvel::SaveManager;
using scenario::Content;

namespace {

// Stops the running game at chosen frames, by quit or by pause, and reads back what reached the
// store. A typical test builds a save, boots a new engine from exactly that store content,
// advances some frames, stops, and parses the stored text. Repeating this from one snapshot makes
// the stop frame the sole difference between runs. The expectations separate booked values, which
// must be in the save at once, from shown values, which may follow as items land. The last test
// never pauses or quits and relies on the game's own saving.
const LandRecord& FirstLand() {
    // The land of the first level record, so a save at level 0 can already place and harvest it.
    const std::string& id = Content().levels.front().unlocks;
    for (const auto& land : Content().lands) {
        if (land.id == id) return land;
    }
    // Without a matching record there is no land to test with; the exception fails the test at
    // once with the id in its message.
    throw std::runtime_error("no land " + id);
}

struct SaveTiming : scenario::GameSession {
    // A restart over exactly these store contents, stopped before its first frame.
    void BootFrom(const platform::KeyValueStore::Values& values) {
        // The old engine goes first and its store is not copied back, so nothing from the previous
        // run reaches the next one.
        engine.reset();
        persisted = values;
        Boot();
    }
    void StartFrom(const platform::KeyValueStore::Values& values) {
        BootFrom(values);
        // Long enough for the saved pieces to register and the request cards to open before a test
        // taps on them.
        Seconds(3.0);
    }
    static platform::KeyValueStore::Values StoreWith(const SaveContainer& save) {
        return {{std::string(SaveManager::PlayerPrefKey), save.ToText()}};
    }
    // The tutorial done, and pieces of the first land standing on farm 0.
    static SaveContainer WithPieces(std::vector<glm::ivec2> tiles) {
        SaveContainer c = TutorialDone();
        // Leaves exactly one farm record, so index 0 is valid whatever TutorialDone put in the
        // list.
        c.progression.farmsData.resize(1);
        for (const glm::ivec2& t : tiles) {
            // The quarter turn lets the reload check in the first test notice a lost rotation,
            // which a value of 0 could hide.
            c.progression.farmsData[0].gridData.GridObjectDatas.push_back({t.x, t.y, 90.f, FirstLand().type});
        }
        return c;
    }
    // The engine is left in place after the stop, so the store can still be read through
    // StoredSave.
    void Stop(bool quit) {
        if (quit) {
            engine->SendQuit();
        } else {
            engine->SendPause(true);
        }
    }
    // An id that is not in the list counts as 0, so a missing entry and an empty one compare
    // equal.
    static std::int32_t Count(const SaveContainer& c, const std::string& id) {
        for (const auto& r : c.progression.inventoryData.resources) {
            if (r.id == id) return r.count;
        }
        return 0;
    }
    static std::int32_t LandsInStock(const SaveContainer& c) {
        std::int32_t n = 0;
        for (const auto& f : c.progression.inventoryData.farmObjects) n += f.count;
        return n;
    }
    static std::string Where(int frame, bool quit) {
        std::ostringstream s;
        s << (quit ? "quit" : "pause") << " after frame " << frame;
        return s.str();
    }
};

TEST_F(SaveTiming, AQuitOrPauseAtAnyFrameOfTheFirstSecondKeepsEverySavedPiece) {
    const auto saved3 = StoreWith(WithPieces({{2, 2}, {3, 2}, {2, 5}}));
    // The page loads the farm one frame later than the native start: both must keep the pieces.
    for (bool loadAfterFirstFrame : {false, true}) {
        // Frames 0 to 30 are 31 stopping points; with quit and pause and both ways of loading,
        // that makes 124 boots.
        for (int frame = 0; frame <= 30; ++frame) {
            for (bool quit : {true, false}) {
                SCOPED_TRACE(Where(frame, quit) + (loadAfterFirstFrame ? ", farm loaded after the first frame" : ""));
                BootFrom(saved3);
                // Has to be set between the boot and the first frame, since it decides on which
                // side of that frame the farm loads.
                Game().LoadFarmAfterFirstFrame(loadAfterFirstFrame);
                // With 0 no frame has run at all, and the stop must still not replace the saved
                // pieces with an empty grid.
                Frames(frame);
                Stop(quit);
                const SaveContainer saved = StoredSave();
                ASSERT_FALSE(saved.progression.farmsData.empty());
                EXPECT_EQ(saved.progression.farmsData[0].gridData.GridObjectDatas.size(), 3u);
                EXPECT_EQ(LandsInStock(saved), 0) << "no piece went back to stock either";
            }
        }
    }
    // The last of those saves loads every piece where it stood.
    Start();
    for (const glm::ivec2 t : {glm::ivec2{2, 2}, glm::ivec2{3, 2}, glm::ivec2{2, 5}}) {
        Diorama* piece = PieceOn(t.x, t.y);
        ASSERT_NE(piece, nullptr) << t.x << ", " << t.y;
        // PieceOn goes from the tile to the piece; this goes back from the piece to the tile by
        // address, so both directions of the link are restored.
        EXPECT_EQ(piece->CurrentTile(), &T(t.x, t.y));
        EXPECT_FLOAT_EQ(piece->LatestRotation().y, 90.f);
    }
}

TEST_F(SaveTiming, ClearingTheFarmInTheLoadDelaySendsThePiecesStillWaitingToStock) {
    BootFrom(StoreWith(WithPieces({{2, 2}, {3, 2}, {2, 5}})));
    Frames(1);
    ASSERT_NE(Farm::Current(), nullptr);
    // Together with the next line this confirms that the clear below falls inside the load delay;
    // once the pieces had registered, the test would prove nothing about waiting ones.
    ASSERT_EQ(Grid().PendingObjects().size(), 3u) << "the pieces wait out their load delay";
    ASSERT_TRUE(Grid().PlacedObjects().empty());
    CurrentFarm().ClearFarm();
    // Runs past the load delay, so a registration that was still scheduled after the clear would
    // show up in the checks below.
    Seconds(0.5);
    EXPECT_EQ(Stock().GetLandCountById(FirstLand().id), 3);
    EXPECT_TRUE(Grid().PlacedObjects().empty()) << "no piece registers after the clear";
    EXPECT_TRUE(Grid().PendingObjects().empty());
    // The tiles are checked as well as the lists, since a tile could still point to a piece that
    // neither list holds.
    for (int x = 0; x < Grid().Columns(); ++x) {
        for (int y = 0; y < Grid().Rows(); ++y) EXPECT_EQ(PieceOn(x, y), nullptr) << x << ", " << y;
    }
}

TEST_F(SaveTiming, AClaimIsInTheSaveFromTheFrameOfTheTapWithItsResourcesAndItsReward) {
    StartWith(TutorialDone());
    UIRequests& panel = *Hud().UIRequests();
    ASSERT_TRUE(panel.Has(0));
    Request& request = *panel.RequestAt(0);
    // One more than the request needs: for a target of 5 the stock is 6 and a claim leaves 1, so
    // taking the right amount differs from emptying the stock.
    for (const auto& target : request.Targets()) Stock().AddResource(*target.resourceData, target.count + 1);
    // Copied as a number because the restarts below destroy the engine, and the request with it.
    const std::int64_t reward = request.Reward();
    ASSERT_GT(reward, 0);
    Seconds(1.0);
    engine->SendPause(true);
    // The raw store content is the starting point for the restarts; the parsed copy taken next is
    // the baseline for the comparisons.
    const auto snapshot = store->Persisted();
    const SaveContainer before = StoredSave();
    ASSERT_EQ(before.progression.farmsData[0].requestsData.createdRequests.size(), 4u);

    // A claim is all or nothing: money, request index and resources must either all have moved or
    // all be as before, so a save with the reward but without the payment fails.
    auto check = [&](const SaveContainer& saved, bool claimed) {
        const auto& farm = saved.progression.farmsData[0];
        const auto& was = before.progression.farmsData[0];
        EXPECT_EQ(farm.money, was.money + (claimed ? reward : 0));
        EXPECT_EQ(farm.requestsData.nextRequestIndex, was.requestsData.nextRequestIndex + (claimed ? 1 : 0));
        // The amounts come from the earlier save, because after a claim slot 0 already holds the
        // next request with other targets.
        for (const auto& entry : was.requestsData.createdRequests) {
            if (entry.index != 0) continue;
            for (const auto& target : entry.requests) {
                EXPECT_EQ(Count(saved, target.resourceId), Count(before, target.resourceId) - (claimed ? target.count : 0))
                    << target.resourceId;
            }
        }
        EXPECT_EQ(farm.requestsData.createdRequests.size(), 4u) << "slot 0 keeps one saved request";
    };

    // -1: stopped just before the finger lands; from the frame of the tap on, the claim is whole.
    for (int frame = -1; frame <= 50; ++frame) {
        for (bool quit : {true, false}) {
            SCOPED_TRACE(Where(frame, quit));
            StartFrom(snapshot);
            UIRequest* card = Hud().UIRequests()->CardAt(0);
            ASSERT_NE(card, nullptr);
            if (frame >= 0) {
                input->Press(0, ScreenOf(*card));
                Frames(1);
                input->Release(0);
                // For frame 0 nothing runs after the release, and the claim is already expected to
                // be complete.
                Frames(frame);
            }
            Stop(quit);
            check(StoredSave(), frame >= 0);
        }
    }

    // Restarted from a quit in the middle of the card's shrink: paid once, and the slot shows its next request.
    StartFrom(snapshot);
    input->Press(0, ScreenOf(*Hud().UIRequests()->CardAt(0)));
    Frames(1);
    input->Release(0);
    Frames(4);
    Stop(true);
    const SaveContainer mid = StoredSave();
    Start();
    Seconds(3.0);
    EXPECT_EQ(CurrentFarm().Money(), before.progression.farmsData[0].money + reward);
    // After a restart the counter starts at the full amount and does not count the reward up
    // again.
    EXPECT_EQ(CurrentFarm().ShownMoney(), CurrentFarm().Money());
    ASSERT_TRUE(Hud().UIRequests()->Has(0));
    // Looked up by the index stored in the entry, so the test does not depend on the order of the
    // saved list.
    const auto& slot0 = std::find_if(mid.progression.farmsData[0].requestsData.createdRequests.begin(),
                                     mid.progression.farmsData[0].requestsData.createdRequests.end(),
                                     [](const CurrentRequestData& e) { return e.index == 0; });
    ASSERT_NE(slot0, mid.progression.farmsData[0].requestsData.createdRequests.end());
    const auto& shownTargets = Hud().UIRequests()->RequestAt(0)->Targets();
    // Both lists are indexed together below, so their lengths must agree first.
    ASSERT_EQ(shownTargets.size(), slot0->requests.size());
    for (std::size_t i = 0; i < shownTargets.size(); ++i) {
        EXPECT_EQ(shownTargets[i].resourceData->ID(), slot0->requests[i].resourceId);
        EXPECT_EQ(shownTargets[i].count, slot0->requests[i].count);
    }
}

TEST_F(SaveTiming, AHarvestInTheAirAndALevelWithItsPopupOpenAreInTheSave) {
    const LandRecord& land = FirstLand();
    const std::int32_t target = Content().levels[0].xpTarget;
    const std::int64_t reward = Content().levels[1].moneyReward;
    ASSERT_GT(reward, 0);
    SaveContainer save = WithPieces({{2, 2}});
    // One point short of the target, so a single harvest is enough to reach the next level.
    save.progression.experienceData.currentXP = target - 1;
    const auto saved = StoreWith(save);
    // The harvest may yield the common or the rare resource, so the two are added and one piece
    // gives a total of 1 either way.
    auto resources = [&](const SaveContainer& c) { return Count(c, land.resource) + Count(c, land.rareResource); };

    // Stopped at every frame from the harvest tap until the popup is long open.
    for (int frame = 0; frame <= 60; ++frame) {
        for (bool quit : {true, false}) {
            SCOPED_TRACE(Where(frame, quit));
            StartFrom(saved);
            Seconds(land.productionTime + 0.5);
            DioramaGroup* group = PieceOn(2, 2) ? PieceOn(2, 2)->Group() : nullptr;
            ASSERT_TRUE(group && group->CanHarvest());
            Tap(ScreenOfTile(2, 2));
            ASSERT_FALSE(group->CanHarvest());
            Frames(frame);
            Stop(quit);
            const SaveContainer written = StoredSave();
            EXPECT_EQ(resources(written), 1) << "the harvest's resource is booked while it flies";
            const auto& xp = written.progression.experienceData;
            const std::int64_t money = written.progression.farmsData[0].money;
            // Two states are valid, depending on whether the experience item has landed: level 0
            // with enough experience and the old money, or level 1 with the reward. Level 1
            // without its reward would lose the money, since no popup pays it after a restart.
            if (xp.currentLevel == 0) {
                // The experience item is in the air: its experience is booked, the level comes as it lands.
                EXPECT_GE(xp.currentXP, target);
                EXPECT_EQ(money, 50);
            } else {
                EXPECT_EQ(xp.currentLevel, 1);
                EXPECT_EQ(money, 50 + reward) << "the level's reward is booked with the level";
            }
            // Without this the level 0 branch could pass at each stop and the level-up would never
            // be tested.
            if (frame == 60) {
                EXPECT_EQ(xp.currentLevel, 1);
                EXPECT_TRUE(Hud().LevelUpPopup()->IsShown());
            }
        }
    }

    // Restarted from the save written with the popup open: the reward is there once, no popup pays it again.
    Start();
    EXPECT_EQ(Experience().CurrentLevel(), 1);
    EXPECT_FALSE(Hud().LevelUpPopup()->IsShown());
    EXPECT_EQ(CurrentFarm().Money(), 50 + reward);
    EXPECT_EQ(Hud().MoneyItem()->Count(), 50 + reward);
    // Gives a late second payment time to happen before the money is compared again.
    Seconds(3.0);
    EXPECT_EQ(CurrentFarm().Money(), 50 + reward);
}

TEST_F(SaveTiming, ThePlayerStillSeesTheCountersCountUpAsTheItemsArrive) {
    SaveContainer save = WithPieces({{2, 2}, {3, 2}});
    StartFrom(StoreWith(save));
    const LandRecord& land = FirstLand();
    Seconds(land.productionTime + 0.5);
    auto shown = [&] { return Stock().ShownResourceCount(land.resource) + Stock().ShownResourceCount(land.rareResource); };
    auto booked = [&] {
        return Stock().GetResourceCountById(land.resource) + Stock().GetResourceCountById(land.rareResource);
    };
    Tap(ScreenOfTile(2, 2));
    // The two pieces are neighbours, so one tap harvests both: 2 are booked at once while the
    // counter still shows 0.
    EXPECT_EQ(booked(), 2);
    EXPECT_EQ(shown(), 0);
    EXPECT_EQ(Experience().ShownXP(), 0);
    int lastShown = 0;
    for (int f = 0; f < 60; ++f) {
        Frames(1);
        EXPECT_LE(shown(), booked()) << "the counters may lag the stock, never run ahead";
        // Compared with the frame before, so a counter that drops back on its way up is caught,
        // not just one that ends wrong.
        EXPECT_GE(shown(), lastShown);
        lastShown = shown();
    }
    EXPECT_EQ(shown(), 2);
    EXPECT_EQ(Experience().ShownXP(), Experience().CurrentXP());
}

}  // namespace

namespace {

TEST_F(SaveTiming, EveryChangeReachesTheStoreWithinThreeSecondsWithoutAPause) {
    StartWith(TutorialDone());
    const LandRecord& land = FirstLand();
    // Nothing in this test sends a pause or quit, so whatever is read here was written by the game
    // while it ran.
    auto onDisk = [&] { return StoredSave(); };

    // A piece placed and confirmed: bought, standing on its tile.
    Diorama* piece = DragFromBar(land.id, 2, 2);
    ASSERT_NE(piece, nullptr);
    TapValidate(*piece);
    // Just over the three seconds within which a change has to be stored.
    Seconds(3.1);
    SaveContainer saved = onDisk();
    ASSERT_EQ(saved.progression.farmsData[0].gridData.GridObjectDatas.size(), 1u);
    EXPECT_EQ(saved.progression.farmsData[0].gridData.GridObjectDatas[0].X, 2);
    EXPECT_EQ(saved.progression.farmsData[0].money, 50 - land.price);

    // A harvest.
    Seconds(land.productionTime);
    Tap(ScreenOfTile(2, 2));
    Seconds(3.1);
    saved = onDisk();
    EXPECT_EQ(Count(saved, land.resource) + Count(saved, land.rareResource), 1);
    // Level and experience are added because the harvest may complete a level; the sum is above
    // zero even if the experience starts again from 0.
    EXPECT_GT(saved.progression.experienceData.currentXP + saved.progression.experienceData.currentLevel, 0);

    // A piece sent back to stock from its selection bar.
    Lift(2, 2);
    TapSelectionButton(*piece, &UIDioramaSelection::inventoryButton);
    Seconds(3.1);
    saved = onDisk();
    EXPECT_TRUE(saved.progression.farmsData[0].gridData.GridObjectDatas.empty());
    // Together with the empty grid this shows the piece was moved: neither lost nor held in both
    // places.
    EXPECT_EQ(LandsInStock(saved), 1);
}

}  // namespace
