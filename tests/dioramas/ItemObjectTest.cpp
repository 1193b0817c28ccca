/*
 * Spawns pooled items and sends them off with MoveTo on the simulated clock: a hop, a wait, then a
 * flight to the target. The callback runs once on arrival and the item goes back to the pool.
 * Random draws are scripted before the spawn, so landing point and arrival time can be worked out
 * in advance.
 */
#include "DioramaTestScene.h"

using dioramatest::Scene;

namespace {
Agrimo::ItemObject& SpawnItem(Scene& s, const glm::vec3& at) {
    return *s.Pool().Spawn(s.wheat->PoolPrefab(), at, glm::quat(1.f, 0.f, 0.f, 0.f)).GetComponent<Agrimo::ItemObject>();
}
}  // namespace

TEST(ItemObject_Flight, HopsThenFliesAndBooksOnceOnArrival) {
    Scene s;
    const glm::vec3 start{1.f, 1.f, 1.f};
    // Jump offsets (1, -1), then a flight of the longest duration.
    s.engine.GetRandom().Script({1.0, -1.0, 0.15});
    Agrimo::ItemObject& item = SpawnItem(s, start);
    item.SetCount(3);
    EXPECT_EQ(item.countText->text, "x3");
    EXPECT_TRUE(item.countText->Enabled());
    int arrivals = 0;
    double arrivedAt = -1.0;
    const double t0 = s.engine.GetTime().GameTime();
    item.MoveTo(*s.itemTarget, [&] {
        ++arrivals;
        arrivedAt = s.engine.GetTime().GameTime() - t0;
    });
    s.Seconds(0.5);
    // The hop lands at the start plus the scripted offsets: x is 1 + 1 = 2 and z is 1 - 1 = 0.
    EXPECT_NEAR(item.GetTransform().Position().x, 2.f, 0.05f);
    EXPECT_NEAR(item.GetTransform().Position().z, 0.f, 0.05f);
    EXPECT_FALSE(item.trail->emitting) << "no trail during the hop";
    s.Seconds(0.2);
    EXPECT_TRUE(item.trail->emitting);
    s.Seconds(1.0);
    EXPECT_EQ(arrivals, 1);
    EXPECT_NEAR(arrivedAt, 0.5 + Scene::ItemWait + 0.65, 0.05);
    EXPECT_FALSE(item.IsSpawned());
    EXPECT_FALSE(item.countText->Enabled()) << "the label is hidden at release";

    // Spawned again, the label stays hidden until a count is set; a count of 0 still shows.
    Agrimo::ItemObject& again = SpawnItem(s, start);
    // The pool hands out the same object again, so the checks below see the state its release left
    // behind.
    EXPECT_EQ(&again, &item);
    EXPECT_FALSE(again.countText->Enabled());
    again.SetCount(0);
    EXPECT_EQ(again.countText->text, "x0");
    EXPECT_TRUE(again.countText->Enabled());
}

TEST(ItemObject_Flight, EmptyCallbackOrVanishedTarget) {
    Scene s;
    Agrimo::ItemObject& plain = SpawnItem(s, glm::vec3(0.f));
    plain.MoveTo(*s.itemTarget, nullptr);
    s.Seconds(1.5);
    EXPECT_FALSE(plain.IsSpawned()) << "an item without a callback still flies and is released";

    auto& target = s.engine.CreateObject("Doomed");
    Agrimo::ItemObject& lost = SpawnItem(s, glm::vec3(0.f));
    bool booked = false;
    lost.MoveTo(target, [&] { booked = true; });
    s.Frames(2);
    // The target goes after two frames, while the item is still hopping; the item must be released
    // without running its callback.
    target.Destroy();
    s.Seconds(1.5);
    EXPECT_FALSE(booked);
    EXPECT_FALSE(lost.IsSpawned());
}
