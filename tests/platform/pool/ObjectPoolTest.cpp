/*
 * Exercises the engine's ObjectPool service through spawning, releasing, reuse and destruction,
 * checking which instance comes back, which hooks run and in what order, and what the counters
 * say. The fixture builds two templates whose components append to one shared log, so a test can
 * compare the log with the exact sequence of calls it expects. Tests clear the log or start a
 * capture just before the calls that matter. Destruction is completed by an engine step, so tests
 * that destroy something step before looking.
 */
#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "platform/pool/ObjectPool.h"
#include "platform/pool/Poolable.h"
#include "platform/tween/Tweens.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform;

namespace {

// Logs its hooks with what it sees of its object at that moment.
class Piece : public Poolable {
public:
    Piece(std::vector<std::string>& log, std::string tag) : log_(log), tag_(std::move(tag)) {}
    // Counts OnCreate calls, so a reused instance can be told from a rebuilt one: it stays at 1
    // however often the pool hands the instance out.
    int creations = 0;

protected:
    void OnCreate() override { ++creations; }
    // The base call must stay, since the pool logs a warning for an override that leaves it out.
    void OnSpawn() override {
        Poolable::OnSpawn();
        Note("spawn");
    }
    // Note comes after the base call on purpose: the entry then shows the state the base leaves
    // behind, "root.release active" without "spawned".
    void OnRelease() override {
        Poolable::OnRelease();
        Note("release");
    }
    // Reads both flags during the hook itself, and a false flag leaves its word out. A root that
    // is spawned and switched on gives "root.spawn spawned active".
    void Note(const std::string& what) {
        log_.push_back(tag_ + "." + what + (IsSpawned() ? " spawned" : "") +
                       (GetSceneObject().ActiveInHierarchy() ? " active" : ""));
    }

    // A reference, so components on different objects write into one sequence and their relative
    // order can be compared.
    std::vector<std::string>& log_;
    std::string tag_;
};

// A second level of overriding: each level calls the one below first.
class SpecialPiece : public Piece {
public:
    using Piece::Piece;

protected:
    // Adds a fixed entry without the flags, so one spawn of a lid gives two entries: "lid.spawn
    // spawned active", then "lid.special spawn".
    void OnSpawn() override {
        Piece::OnSpawn();
        log_.push_back(tag_ + ".special spawn");
    }
    void OnRelease() override {
        Piece::OnRelease();
        log_.push_back(tag_ + ".special release");
    }
};

// Leaves the base call out of OnSpawn but inherits OnRelease unchanged, so a spawn and a release
// together should raise exactly one warning.
class Forgetful : public Poolable {
protected:
    void OnSpawn() override {}
};

struct PoolFixture : ::testing::Test {
    std::vector<std::string> log;  // outlives the scene whose components write to it
    Engine engine{std::make_unique<ManualClock>()};
    // Declared after engine because members are initialised in declaration order and the service
    // comes from that engine.
    ObjectPool& pool = engine.GetService<ObjectPool>();
    // Two levels deep: one spawn or one release logs three entries, one from the root's Piece and
    // two from the lid's SpecialPiece. The tests that expect a log size of 3 depend on this.
    TemplateRef crate = MakeTemplate("Crate", [this](SceneObject& root) {
        root.AddComponent<Piece>(log, "root");
        SceneObject& lid = root.GetEngine().CreateObject("Lid", &root);
        lid.AddComponent<SpecialPiece>(log, "lid");
    });
    TemplateRef barrel =
        MakeTemplate("Barrel", [this](SceneObject& root) { root.AddComponent<Piece>(log, "barrel"); });
    const glm::quat quarterTurn = glm::angleAxis(glm::radians(90.f), glm::vec3(0, 1, 0));
};

}  // namespace

TEST_F(PoolFixture, Spawn_ReusesTheReleasedInstanceAndPlacesIt) {
    SceneObject& shelf = engine.CreateObject("shelf");
    shelf.GetTransform().SetPosition({0, 10, 0});
    SceneObject& first = pool.Spawn(crate, {1, 2, 3}, quarterTurn);
    EXPECT_EQ(pool.StateOf(first), PoolState::InUse);
    EXPECT_EQ(pool.InUseCount(crate), 1u);
    EXPECT_NEAR(glm::distance(first.GetTransform().Position(), glm::vec3(1, 2, 3)), 0.f, 1e-5f);

    pool.Release(first);
    EXPECT_EQ(pool.StateOf(first), PoolState::Released);
    EXPECT_FALSE(first.ActiveInHierarchy());
    // Releasing moves the instance under the pool's own root, so a later spawn has to set the
    // parent again.
    EXPECT_EQ(first.Parent(), &pool.Root());
    EXPECT_EQ(pool.InUseCount(), 0u);
    EXPECT_EQ(pool.ReleasedCount(crate), 1u);

    SceneObject& again = pool.Spawn(crate, {4, 5, 6}, glm::quat(1, 0, 0, 0), &shelf);
    EXPECT_EQ(&again, &first) << "the released instance comes back";
    EXPECT_EQ(again.Parent(), &shelf);
    EXPECT_TRUE(again.ActiveInHierarchy());
    EXPECT_NEAR(glm::distance(again.GetTransform().Position(), glm::vec3(4, 5, 6)), 0.f, 1e-5f);
    // Spawn takes a world position even when a parent is given: y 5 under a shelf at y 10 becomes
    // a local y of 5 - 10 = -5.
    EXPECT_NEAR(glm::distance(again.GetTransform().LocalPosition(), glm::vec3(4, -5, 6)), 0.f, 1e-5f);
    EXPECT_EQ(again.GetComponent<Piece>()->creations, 1) << "reused, not built again";
    EXPECT_EQ(pool.InUseCount(crate), 1u);
    EXPECT_EQ(pool.ReleasedCount(crate), 0u);

    SceneObject& second = pool.Spawn(crate, {0, 0, 0}, glm::quat(1, 0, 0, 0));
    EXPECT_NE(&second, &first) << "none free: a new instance";
    EXPECT_EQ(pool.InUseCount(crate), 2u);
}

// Comparing the whole log fixes two orders at once: root before lid, and Piece before SpecialPiece
// within the lid.
TEST_F(PoolFixture, Hooks_RunBaseFirstParentsBeforeChildrenWhileInPlace) {
    SceneObject& c = pool.Spawn(crate, {0, 0, 0}, glm::quat(1, 0, 0, 0));
    EXPECT_EQ(log, (std::vector<std::string>{"root.spawn spawned active", "lid.spawn spawned active",
                                             "lid.special spawn"}));
    log.clear();
    pool.Release(c);
    EXPECT_EQ(log,
              (std::vector<std::string>{"root.release active", "lid.release active", "lid.special release"}))
        << "released hooks see the object still switched on; IsSpawned is already false after the base call";
    log.clear();
    pool.Spawn(crate, {0, 0, 0}, glm::quat(1, 0, 0, 0));
    EXPECT_EQ(log.size(), 3u) << "hooks run on every spawn, also of a reused instance";
}

TEST_F(PoolFixture, Hooks_SkipAnotherPooledInstanceBelow) {
    SceneObject& c = pool.Spawn(crate, {0, 0, 0}, glm::quat(1, 0, 0, 0));
    // The barrel now lies in the subtree of the crate that is released. If the crate's hooks
    // reached it, a "barrel.release" entry would show up in the log.
    SceneObject& inside = pool.Spawn(barrel, {0, 0, 0}, glm::quat(1, 0, 0, 0), &c);
    log.clear();
    pool.Release(c);
    EXPECT_EQ(log,
              (std::vector<std::string>{"root.release active", "lid.release active", "lid.special release"}));
    EXPECT_EQ(pool.StateOf(inside), PoolState::InUse) << "the barrel has its own release";
}

TEST_F(PoolFixture, Hooks_AnOverrideWithoutTheBaseCallIsWarnedAbout) {
    TemplateRef odd = MakeTemplate("Odd", [](SceneObject& root) { root.AddComponent<Forgetful>(); });
    LogCapture capture;
    SceneObject& o = pool.Spawn(odd, {0, 0, 0}, glm::quat(1, 0, 0, 0));
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "overrides OnSpawn without calling the Poolable base"));
    // The spawned state does not depend on the base hook: it is set although this OnSpawn is
    // empty.
    EXPECT_TRUE(o.GetComponent<Forgetful>()->IsSpawned());
    pool.Release(o);
    EXPECT_EQ(capture.Count(LogLevel::Warning), 1u) << "its release hook is the base one: no warning";

    pool.Spawn(crate, {0, 0, 0}, glm::quat(1, 0, 0, 0));
    EXPECT_EQ(capture.Count(LogLevel::Warning), 1u);
}

TEST_F(PoolFixture, Release_TwiceOrOfAForeignObjectIsHarmless) {
    SceneObject& c = pool.Spawn(crate, {0, 0, 0}, glm::quat(1, 0, 0, 0));
    LogCapture capture;
    // Drops the three spawn entries, so a size of 3 after both releases means one set of release
    // hooks.
    log.clear();
    pool.Release(c);
    pool.Release(c);
    EXPECT_EQ(log.size(), 3u) << "hooks ran once";
    EXPECT_EQ(pool.ReleasedCount(), 1u);
    // One instance is free, so the first spawn takes it and the second has to build another. Had
    // the second release listed it again, both references would name the same object.
    SceneObject& a = pool.Spawn(crate, {0, 0, 0}, glm::quat(1, 0, 0, 0));
    SceneObject& b = pool.Spawn(crate, {0, 0, 0}, glm::quat(1, 0, 0, 0));
    EXPECT_NE(&a, &b) << "a double release must not hand one instance out twice";

    SceneObject& foreign = engine.CreateObject("foreign");
    // The handle can still be asked after the object is gone, when the reference would dangle.
    Handle<SceneObject> handle(foreign);
    pool.Release(foreign);
    EXPECT_EQ(pool.StateOf(foreign), PoolState::NotPooled);
    EXPECT_EQ(pool.ReleasedCount(), 0u);
    engine.Step(0.1);
    EXPECT_FALSE(handle.IsAlive()) << "an object that is not pooled is destroyed";
    EXPECT_EQ(capture.Count(LogLevel::Warning), 0u);
}

TEST_F(PoolFixture, Templates_DoNotShareInstances) {
    SceneObject& c = pool.Spawn(crate, {0, 0, 0}, glm::quat(1, 0, 0, 0));
    pool.Release(c);
    // A free crate is waiting at this point, and a spawn of another template must leave it there.
    SceneObject& b = pool.Spawn(barrel, {0, 0, 0}, glm::quat(1, 0, 0, 0));
    EXPECT_NE(&b, &c);
    EXPECT_EQ(b.Name(), "Barrel");
    EXPECT_EQ(pool.ReleasedCount(crate), 1u);
    EXPECT_EQ(pool.InUseCount(barrel), 1u);
    EXPECT_EQ(pool.InUseCount(crate), 0u);
}

TEST_F(PoolFixture, Release_KillsTheTweensOfTheWholeInstance) {
    Tweens& tweens = engine.GetService<Tweens>();
    SceneObject& c = pool.Spawn(crate, {0, 0, 0}, glm::quat(1, 0, 0, 0));
    SceneObject& lid = *c.FindChild("Lid");
    int completes = 0;
    // One tween on the root and one on its child, to show that a release reaches below the root.
    tweens.Move(c, {5, 0, 0}, 1.f).OnComplete([&] { ++completes; });
    tweens.Scale(lid, 3.f, 1.f).OnComplete([&] { ++completes; });
    engine.StepSeconds(0.5, 0.0625);
    pool.Release(c);
    EXPECT_FALSE(tweens.IsTweening(c));
    EXPECT_FALSE(tweens.IsTweening(lid));

    SceneObject& again = pool.Spawn(crate, {-1, 0, 0}, glm::quat(1, 0, 0, 0));
    // Taken after the respawn and not assumed to be 1, because the tween was cut off part-way.
    // What counts is that the scale no longer changes from here on.
    const glm::vec3 lidScale = lid.GetTransform().LocalScale();
    engine.StepSeconds(1.0, 0.0625);
    EXPECT_EQ(completes, 0);
    EXPECT_NEAR(glm::distance(again.GetTransform().Position(), glm::vec3(-1, 0, 0)), 0.f, 1e-5f)
        << "an old tween does not move the reused instance";
    EXPECT_EQ(lid.GetTransform().LocalScale(), lidScale);
}

TEST_F(PoolFixture, InstanceDestroyedWithItsParentIsForgotten) {
    SceneObject& shelf = engine.CreateObject("shelf");
    SceneObject& c = pool.Spawn(crate, {0, 0, 0}, glm::quat(1, 0, 0, 0), &shelf);
    Handle<SceneObject> handle(c);
    // The crate goes down with its parent without passing through Release, so the pool must drop
    // it from the in-use count and not offer it as free.
    shelf.Destroy();
    engine.Step(0.1);
    EXPECT_FALSE(handle.IsAlive());
    EXPECT_EQ(pool.InUseCount(), 0u);
    EXPECT_EQ(pool.ReleasedCount(), 0u);
    SceneObject& next = pool.Spawn(crate, {0, 0, 0}, glm::quat(1, 0, 0, 0));
    EXPECT_EQ(pool.StateOf(next), PoolState::InUse);
    EXPECT_EQ(next.GetComponent<Piece>()->creations, 1);
}
