/*
 * Runs the production of groups on simulated time. A countdown, set by the land's production time
 * and the upgrade level, fills the ground of the members; a popup opens shortly before the end,
 * and the ready group then waits for a tap. The harvest books resources and experience at once,
 * while the shown amounts follow when the items arrive. Taps also speed up the countdown for a
 * short while. Land data and starting levels are set before the first piece is placed, and a later
 * upgrade reaches groups through OnUpgrade.
 */
#include "DioramaTestScene.h"

using dioramatest::Scene;

TEST(DioramaGroup_Level, CycleAndProductivityFollowTheUpgradeLevel) {
    struct Case {
        float productionTime;
        int level;
        int productivity;
        float cycle;
    };
    // Productivity is the level plus 1. The cycle is the production time less one second per
    // level, but at least 1.5 s: 10 - 3 = 7, while 2 - 5 and 10 - 10 both end at 1.5.
    const Case cases[] = {{10.f, 0, 1, 10.f}, {10.f, 3, 4, 7.f}, {2.f, 5, 6, 1.5f}, {10.f, 10, 11, 1.5f}, {10.f, 12, 13, 1.5f}};
    for (const Case& c : cases) {
        Scene s;
        s.wheatLand = Scene::Land("WheatLand", Agrimo::Type::Wheat, c.productionTime, 100, s.wheat, s.rareWheat);
        s.upgradesData.upgradesData[Agrimo::Type::Wheat] = c.level;
        Agrimo::DioramaGroup* g = s.Wheat(1, 1).Group();
        EXPECT_EQ(g->CurrentProductivity(), c.productivity) << c.level;
        EXPECT_FLOAT_EQ(g->CurrentSpeedProduction(), c.cycle) << c.level;
    }
}

TEST(DioramaGroup_Level, AnUpgradeOfTheKindAppliesToTheNextCyclesOnly) {
    Scene s;
    Agrimo::DioramaGroup* wheat = s.Wheat(1, 1).Group();
    Agrimo::DioramaGroup* apple = s.Place(s.applePiece, 4, 4).Group();
    const float before = wheat->NextProductionCooldown();
    // Level 2 gives 2 + 1 = 3 items and a cycle of 10 - 2 = 8 s. No frame runs between the two
    // readings of the countdown, so it can be compared without allowing for elapsed time.
    s.upgrades->OnUpgrade.Raise(Agrimo::Type::Wheat, 2);
    EXPECT_EQ(wheat->CurrentProductivity(), 3);
    EXPECT_FLOAT_EQ(wheat->CurrentSpeedProduction(), 8.f);
    EXPECT_FLOAT_EQ(wheat->NextProductionCooldown(), before) << "the running countdown is untouched";
    EXPECT_EQ(apple->CurrentProductivity(), 1);
}

TEST(DioramaGroup_Cycle, CountsDownFillsTheGroundAndWaitsForATap) {
    Scene s;
    Diorama& a = s.Wheat(1, 1);
    Diorama& b = s.Wheat(2, 1);
    Agrimo::DioramaGroup* g = a.Group();
    auto* cooldown = g->dioramaCooldown.Get();
    s.Seconds(5.0);
    // Half of the 10 s cycle has passed; the tolerance allows for a few frames.
    EXPECT_NEAR(g->CurrentFill(), 0.5f, 0.03f);
    auto* ground = a.meshProgress->mesh.Get();
    EXPECT_NEAR(ground->EffectiveFloat("_Fill"), g->CurrentFill(), 1e-6f);
    EXPECT_NEAR(g->SpawnedParts()[0]->GetGroundAnimation()->CurrentValue(), g->CurrentFill(), 1e-6f);
    // The range given to one member's ground is that of the whole group, so the fill runs across
    // all pieces as one surface.
    const glm::vec4 clamp = b.meshProgress->mesh->EffectiveVector("_Fill_Clamp");
    EXPECT_FLOAT_EQ(clamp.x, g->CurrentBounds().x);
    EXPECT_FLOAT_EQ(clamp.y, g->CurrentBounds().y);
    EXPECT_LT(clamp.x, clamp.y);

    // Steps frame by frame to catch the moment of opening. The loop also ends when the countdown
    // runs out, so a popup that never opens fails the test instead of hanging it.
    EXPECT_FALSE(cooldown->Shown());
    while (!cooldown->Shown() && g->NextProductionCooldown() > 0.f) s.Frames(1);
    EXPECT_GT(g->NextProductionCooldown(), 0.18f) << "the popup opens 0.2 s before the group is ready";
    EXPECT_LE(g->NextProductionCooldown(), 0.2f);
    EXPECT_FALSE(g->CanHarvest());
    s.Seconds(0.22);
    EXPECT_TRUE(g->CanHarvest());
    s.Seconds(30.0);
    EXPECT_TRUE(g->CanHarvest()) << "a ready group waits for ever";
    EXPECT_EQ(s.Pool().InUseCount(s.wheat->PoolPrefab()), 0u) << "and produces nothing on its own";
}

TEST(DioramaGroup_Cycle, APieceThatLeavesKeepsTheFillAndRangeItShowedWhileTheGroupGoesOn) {
    Scene s;
    Diorama& a = s.Wheat(1, 1);
    Diorama& b = s.Wheat(2, 1);
    s.Wheat(3, 1);
    Agrimo::DioramaGroup* g = b.Group();
    s.Seconds(3.0);
    // Read before the lift, while the range still belongs to the group the piece is about to
    // leave.
    const glm::vec2 rangeWhenLeaving = g->CurrentBounds();
    s.Lift(1, 1);
    ASSERT_EQ(a.Group(), nullptr);
    const auto* left = a.meshProgress->mesh.Get();
    const float shown = left->EffectiveFloat("_Fill");
    EXPECT_GT(shown, 0.25f) << "it showed the group's fill until it left";
    s.Seconds(2.0);
    EXPECT_FLOAT_EQ(left->EffectiveFloat("_Fill"), shown);
    EXPECT_FLOAT_EQ(a.meshProgress->CurrentValue(), shown);
    EXPECT_FLOAT_EQ(left->EffectiveVector("_Fill_Clamp").x, rangeWhenLeaving.x);
    EXPECT_FLOAT_EQ(left->EffectiveVector("_Fill_Clamp").y, rangeWhenLeaving.y);
    ASSERT_EQ(b.Group(), g);
    // Two more seconds of a 10 s cycle add about 0.2 to the fill, well above the 0.1 asked for.
    EXPECT_GT(g->CurrentFill(), shown + 0.1f) << "the group counts on";
    EXPECT_FLOAT_EQ(b.meshProgress->mesh->EffectiveFloat("_Fill"), g->CurrentFill());
}

TEST(DioramaGroup_Cycle, PopupStaysHiddenDuringSelectionAndReturnsWithGameplay) {
    Scene s;
    Agrimo::DioramaGroup* g = s.Place(s.applePiece, 1, 1).Group();
    EXPECT_FLOAT_EQ(g->CurrentCenter().y, 3.f) << "apple trees are taller";
    s.game->SetCurrentState(Agrimo::GameState::Selection);
    s.Seconds(5.0);
    EXPECT_TRUE(g->CanHarvest());
    EXPECT_FALSE(g->dioramaCooldown->Shown());
    // The popup must return with the state change itself; no frame is run before the check.
    s.game->SetCurrentState(Agrimo::GameState::Gameplay);
    EXPECT_TRUE(g->dioramaCooldown->Shown());
}

TEST(DioramaGroup_Harvest, TapOnReadyGroupBooksAtOnceAndSendsItemsPerMemberThatShowOnArrival) {
    Scene s;
    s.upgradesData.upgradesData[Agrimo::Type::Wheat] = 1;  // productivity 2
    Diorama& a = s.Wheat(1, 1);
    s.Wheat(2, 1);
    Agrimo::DioramaGroup* g = a.Group();
    EXPECT_FLOAT_EQ(g->CurrentCenter().y, 2.f);
    // At level 1 the cycle is 10 - 1 = 9 s, so the group has just become ready.
    s.Seconds(9.1);
    ASSERT_TRUE(g->CanHarvest());

    // The first member draws exactly the rare limit (normal), the second just below it (rare).
    s.engine.GetRandom().Script({0.05, 0.5, 0.5, 0.5, 0.5, 0.0499, 0.5, 0.5, 0.5, 0.5});
    s.TapTile(1, 1);
    EXPECT_FALSE(g->CanHarvest());
    // The tap that harvests also starts a boost for the new cycle.
    EXPECT_TRUE(g->IsBoosted());
    EXPECT_NEAR(g->NextProductionCooldown(), g->CurrentSpeedProduction(), 0.2f);
    // Each member sends one resource item and one experience item, however many units they stand
    // for; here an item carries 2.
    EXPECT_EQ(s.Pool().InUseCount(s.wheat->PoolPrefab()), 1u);
    EXPECT_EQ(s.Pool().InUseCount(s.rareWheat->PoolPrefab()), 1u);
    EXPECT_EQ(s.Pool().InUseCount(s.xp->PoolPrefab()), 2u);
    EXPECT_EQ(s.inventory->GetResourceCountById("Wheat"), 2) << "booked at the harvest";
    // Two units of wheat at 2 points and two of the rare kind at 10 give 4 + 20 = 24.
    EXPECT_EQ(s.experience->CurrentXP(), 2 * 2 + 2 * 10);
    EXPECT_EQ(s.inventory->ShownResourceCount("Wheat"), 0) << "nothing is shown before the items arrive";
    EXPECT_EQ(s.experience->ShownXP(), 0);

    s.Seconds(1.5);
    EXPECT_EQ(s.inventory->ShownResourceCount("Wheat"), 2);
    EXPECT_EQ(s.inventory->ShownResourceCount("GoldenWheat"), 2);
    EXPECT_EQ(s.experience->ShownXP(), 2 * 2 + 2 * 10);
    EXPECT_EQ(s.inventory->GetResourceCountById("Wheat"), 2);
    EXPECT_EQ(s.inventory->GetResourceCountById("GoldenWheat"), 2);
    EXPECT_EQ(s.experience->CurrentXP(), 2 * 2 + 2 * 10) << "the experience follows the resource drawn";
    for (const auto* r : {&s.wheat, &s.rareWheat, &s.xp}) {
        EXPECT_EQ(s.Pool().InUseCount((*r)->PoolPrefab()), 0u) << (*r)->ID() << " items go back to the pool";
    }
}

TEST(DioramaGroup_Boost, TapsKeepTheCountdownThreeTimesAsFast) {
    Scene s;
    // A tripled countdown over 3 s uses up about 9 s, so a 30 s cycle keeps the group from
    // becoming ready during the test.
    s.wheatLand = Scene::Land("WheatLand", Agrimo::Type::Wheat, 30.f, 100, s.wheat, s.rareWheat);
    Agrimo::DioramaGroup* g = s.Wheat(3, 3).Group();
    const float start = g->NextProductionCooldown();
    // A tap every 0.3 s for 3 s: the boost never lapses.
    for (int i = 0; i < 10; ++i) {
        s.input->Press(0, s.ScreenOfTile(3, 3));
        s.Frames(2);
        s.input->Release(0);
        s.Seconds(0.26);
        EXPECT_TRUE(g->IsBoosted()) << i;
    }
    const float spent = start - g->NextProductionCooldown();
    // 3 s at three times the speed make 9 s; the limits of 10 percent are 8.1 and 9.9.
    EXPECT_GT(spent, 3.f * 3.f * 0.9f);
    EXPECT_LT(spent, 3.f * 3.f * 1.1f);
    s.Seconds(0.5);
    EXPECT_FALSE(g->IsBoosted()) << "a boost ends about 0.4 s after the last tap";
    const float at = g->NextProductionCooldown();
    s.Seconds(1.0);
    // With the boost over, one second of game time takes one second off the countdown again.
    EXPECT_NEAR(at - g->NextProductionCooldown(), 1.f, 0.03f);
}
