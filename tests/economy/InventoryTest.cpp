/*
 * Checks the stock of resources and lands, both in the saved record and in what the HUD is told.
 * The fixture loads an Inventory with a record it owns, so a test can look at the stored entries
 * directly next to the inventory's answers. Each ResourceChanged event is kept with its new total,
 * which shows when listeners hear of a change. Resources can also be booked first and shown later;
 * then the record runs ahead of the shown count until ShowResource() catches up.
 */
#include "economy/Inventory.h"
#include "hud/HudPresenter.h"

#include "core/ResourceData.h"
#include "ui/UIInventory.h"
#include "ui/UIManager.h"

#include "platform/core/Engine.h"

#include <gtest/gtest.h>

#include <climits>
#include <utility>
#include <vector>

using namespace Agrimo;

namespace {

struct InventoryFixture : ::testing::Test {
    platform::Engine engine{std::make_unique<platform::ManualClock>()};
    // The inventory changes this object itself, not a copy; tests read it and also write to it to
    // set up a state.
    InventoryData data;
    UIInventory* bar = nullptr;
    Inventory* inventory = nullptr;
    ResourceData honey{{"Honey", 5, 1, "", nullptr}};
    ResourceData egg{{"Egg", 8, 2, "", nullptr}};
    std::vector<std::pair<std::string, int>> events;

    void SetUp() override {
        auto& ui = engine.CreateObject("ui");
        bar = &ui.AddComponent<UIInventory>();
        UIManager::Authored a;
        a.uiInventory = platform::Handle<UIInventory>(bar);
        ui.AddComponent<UIManager>(std::move(a));
        inventory = &engine.CreateObject("inventory").AddComponent<Inventory>();
        HudPresenter::Authored shown;
        shown.inventory = platform::Handle<Inventory>(inventory);
        shown.inventoryBar = platform::Handle<UIInventory>(bar);
        ui.AddComponent<HudPresenter>(shown);
        inventory->LoadData(data);
        // Added after LoadData(), so events starts empty for each test.
        inventory->ResourceChanged.Subscribe(
            [this](const ResourceData& r, std::int32_t count) { events.emplace_back(r.ID(), count); });
    }
};

}  // namespace

TEST_F(InventoryFixture, Inventory_LoadDataBindsTheBarToThisStock) {
    // SetUp() never hands the stock to the bar directly; the link comes about through the
    // presenter when the data is loaded.
    EXPECT_EQ(bar->GetInventory(), inventory);
}

TEST_F(InventoryFixture, Inventory_AddAndRemoveRaiseTheNewTotalAndNeverGoBelowZero) {
    inventory->AddResource(honey, 3);
    inventory->AddResource(honey, 2);
    // Asking for 10 of 5 removes what is there, and the event carries 0, not -5.
    inventory->RemoveResource(honey, 10);
    inventory->RemoveResource(egg, 1);  // never added: nothing, no event
    EXPECT_EQ(events, (std::vector<std::pair<std::string, int>>{{"Honey", 3}, {"Honey", 5}, {"Honey", 0}}));
    // The used-up entry stays in the record with a count of zero.
    ASSERT_EQ(data.resources.size(), 1u);
    EXPECT_EQ(data.resources[0].count, 0);
    EXPECT_EQ(inventory->GetResourceCountById("Egg"), 0);
}

TEST_F(InventoryFixture, Inventory_ClearEmptiesStockAndTheNextAddAppendsFresh) {
    inventory->AddResource(honey, 4);
    inventory->AddResource(egg, 1);
    events.clear();
    // Unlike a removal, clearing deletes the entries themselves and raises no event.
    inventory->ClearResources();
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(inventory->GetResourceCountById("Honey"), 0);
    inventory->AddResource(egg, 2);
    ASSERT_EQ(data.resources.size(), 1u);
    EXPECT_EQ(data.resources[0].id, "Egg");
    EXPECT_EQ(data.resources[0].count, 2);
}

TEST_F(InventoryFixture, Inventory_CountsSaturateAtTheIntLimit) {
    // One below the limit, so adding 5 would overflow a plain int; the count stops at INT_MAX
    // instead.
    inventory->AddResource(honey, INT_MAX - 1);
    inventory->AddResource(honey, 5);
    EXPECT_EQ(inventory->GetResourceCountById("Honey"), INT_MAX);
    // The count is written straight into the record, because AddLandCount() adds a single land per
    // call.
    data.farmObjects.push_back({"HoneyLand", Type::Honey, INT_MAX});
    inventory->AddLandCount("HoneyLand", Type::Honey);
    EXPECT_EQ(inventory->GetLandCountById("HoneyLand"), INT_MAX);
}

TEST_F(InventoryFixture, Inventory_LandStockKeepsEmptyEntriesAndRefusesToGoNegative) {
    inventory->AddLandCount("WheatLand", Type::Wheat);
    // Taken after the add, which may refresh the bar too, so that only the removal is measured.
    const int refreshes = bar->RefreshCount();
    EXPECT_TRUE(inventory->TryRemoveLandFromInventory("WheatLand"));
    EXPECT_EQ(bar->RefreshCount(), refreshes + 1);
    // The entry exists but is at zero, while the next call names a land with no entry; both are
    // refused and the record stays as it is.
    EXPECT_FALSE(inventory->TryRemoveLandFromInventory("WheatLand"));
    EXPECT_FALSE(inventory->TryRemoveLandFromInventory("CowLand"));
    ASSERT_EQ(data.farmObjects.size(), 1u);
    EXPECT_EQ(data.farmObjects[0].type, Type::Wheat);
    EXPECT_EQ(data.farmObjects[0].count, 0);
    EXPECT_EQ(inventory->GetLandCountById("WheatLand"), 0);
}

TEST_F(InventoryFixture, Inventory_BookedResourcesShowAsTheyArriveAndTheShownCountNeverRunsAhead) {
    inventory->BookResource(honey, 5);
    EXPECT_EQ(inventory->GetResourceCountById("Honey"), 5) << "in the record at once";
    EXPECT_EQ(inventory->ShownResourceCount("Honey"), 0);
    EXPECT_TRUE(events.empty()) << "the HUD hears of it on arrival";
    inventory->ShowResource(honey, 3);
    // A claim of 3 taken from what was shown; 2 are still in the air.
    inventory->RemoveResource(honey, 3);
    EXPECT_EQ(inventory->GetResourceCountById("Honey"), 2);
    EXPECT_EQ(inventory->ShownResourceCount("Honey"), 0);
    inventory->ShowResource(honey, 2);
    // Shown counts: 0 + 3 = 3, minus the claim 0, plus the late 2 = 2. In the record they are 5,
    // then 2, and they meet at the end.
    EXPECT_EQ(events, (std::vector<std::pair<std::string, int>>{{"Honey", 3}, {"Honey", 0}, {"Honey", 2}}));
    EXPECT_EQ(inventory->ShownResourceCount("Honey"), 2);

    // Emptied while items fly (a farm switch): their late arrival shows nothing that is not there.
    inventory->BookResource(egg, 4);
    inventory->ClearResources();
    events.clear();
    // The record has no Egg any more, so the four arriving items have nothing to show and no event
    // is raised.
    inventory->ShowResource(egg, 4);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(inventory->ShownResourceCount("Egg"), 0);
    // A plain add shows at once, and the late items have left no trace in the count.
    inventory->AddResource(egg, 1);
    EXPECT_EQ(inventory->ShownResourceCount("Egg"), 1);
}
