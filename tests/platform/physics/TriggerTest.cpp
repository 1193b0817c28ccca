#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/TriggerListener.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace platform;

namespace {

using Log = std::vector<std::string>;

// Writes "<tag>+<other>" on enter and "<tag>-<other>" on exit. Reading the other collider's name in the exit
// call is what a sanitizer build checks for dangling references.
class Listener : public Component, public TriggerListener {
public:
    Listener(Log& log, std::string tag) : log_(log), tag_(std::move(tag)) {}
    std::function<void(BoxCollider&)> onEnter;

    void OnTriggerEnter(BoxCollider& other) override {
        log_.push_back(tag_ + "+" + other.GetSceneObject().Name());
        if (onEnter) onEnter(other);
    }
    void OnTriggerExit(BoxCollider& other) override {
        log_.push_back(tag_ + "-" + other.GetSceneObject().Name());
    }

private:
    Log& log_;
    std::string tag_;
};

// A small scene of colliders with listeners that log into one list.
struct Scene {
    Log log;  // outlives the engine: its shutdown disables the colliders, which tells the listeners
    Engine engine{std::make_unique<ManualClock>()};

    // The collider comes first and its listener after it, as a component added at run time would.
    BoxCollider& Make(const std::string& name, const glm::vec3& position, const glm::vec3& size,
                      bool trigger) {
        SceneObject& o = engine.CreateObject(name);
        o.GetTransform().SetPosition(position);
        auto& c = o.AddComponent<BoxCollider>(glm::vec3(0.f), size);
        c.SetTrigger(trigger);
        o.AddComponent<Listener>(log, name);
        return c;
    }
    Listener& ListenerOf(BoxCollider& c) { return *c.GetSceneObject().GetComponent<Listener>(); }
    void Step() { engine.Step(0.1); }
};

struct TriggerFixture : ::testing::Test, Scene {};

}  // namespace

TEST_F(TriggerFixture, Trigger_EntersOnceAndExitsWhenMovedAway) {
    Make("zone", {0, 0, 0}, {4, 2, 4}, true);
    BoxCollider& box = Make("box", {1, 0, 0}, {1, 1, 1}, false);
    EXPECT_TRUE(log.empty()) << "overlaps are reported by the physics step";

    Step();
    EXPECT_EQ(log, (Log{"zone+box", "box+zone"}));
    box.GetTransform().SetPosition({-1, 0, 1});  // still inside
    engine.StepFrames(3, 0.1);
    EXPECT_EQ(log.size(), 2u) << "no repeats while the overlap lasts";

    log.clear();
    box.GetTransform().SetPosition({10, 0, 0});
    EXPECT_TRUE(log.empty());
    Step();
    EXPECT_EQ(log, (Log{"zone-box", "box-zone"}));
    Step();
    box.GetTransform().SetPosition({0, 0, 0});
    Step();
    EXPECT_EQ(log, (Log{"zone-box", "box-zone", "zone+box", "box+zone"}));
}

TEST(Trigger, Trigger_ExitAtTheEndOfTheFrameWhenEitherSideIsDestroyed) {
    struct Case {
        const char* what;
        std::function<void(BoxCollider& zone, BoxCollider& box)> destroy;
        Log expected;  // the dying side's own listeners are not told
    };
    const Case cases[] = {
        {"trigger object", [](BoxCollider& z, BoxCollider&) { z.GetSceneObject().Destroy(); }, {"box-zone"}},
        {"other object", [](BoxCollider&, BoxCollider& b) { b.GetSceneObject().Destroy(); }, {"zone-box"}},
        {"other collider alone", [](BoxCollider&, BoxCollider& b) { b.Destroy(); }, {"zone-box", "box-zone"}},
        {"trigger collider alone",
         [](BoxCollider& z, BoxCollider&) { z.Destroy(); },
         {"zone-box", "box-zone"}},
        {"both objects",
         [](BoxCollider& z, BoxCollider& b) {
             z.GetSceneObject().Destroy();
             b.GetSceneObject().Destroy();
         },
         {}},
    };
    for (const Case& c : cases) {
        Scene s;
        BoxCollider& zone = s.Make("zone", {0, 0, 0}, {4, 2, 4}, true);
        BoxCollider& box = s.Make("box", {1, 0, 0}, {1, 1, 1}, false);
        s.Step();
        s.log.clear();

        c.destroy(zone, box);
        s.Step();
        EXPECT_EQ(s.log, c.expected) << c.what;
        s.log.clear();
        s.Step();
        EXPECT_TRUE(s.log.empty()) << c.what << ": nothing more once it is gone";
    }
}

TEST_F(TriggerFixture, Trigger_EnableInsideEntersAtNextStepAndDisableExitsAtOnce) {
    BoxCollider& zone = Make("zone", {0, 0, 0}, {4, 2, 4}, true);
    BoxCollider& box = Make("box", {1, 0, 0}, {1, 1, 1}, false);
    box.SetEnabled(false);
    Step();
    EXPECT_TRUE(log.empty()) << "a disabled collider triggers nothing";

    box.SetEnabled(true);
    EXPECT_TRUE(log.empty());
    Step();
    EXPECT_EQ(log, (Log{"zone+box", "box+zone"}));

    log.clear();
    box.SetEnabled(false);
    EXPECT_EQ(log, (Log{"zone-box", "box-zone"})) << "told during the disabling, without waiting for a step";

    log.clear();
    box.SetEnabled(true);
    Step();
    box.GetSceneObject().SetActive(false);
    EXPECT_EQ(log, (Log{"zone+box", "box+zone", "zone-box"}))
        << "an inactive object's listeners are not told";

    log.clear();
    box.GetSceneObject().SetActive(true);
    Step();
    zone.SetTrigger(false);
    EXPECT_EQ(log, (Log{"zone+box", "box+zone"}));
    Step();
    EXPECT_EQ(log, (Log{"zone+box", "box+zone", "zone-box", "box-zone"})) << "no longer a trigger";
}

TEST_F(TriggerFixture, Trigger_TwoTriggersMakeOnePairAndSameObjectIsIgnored) {
    Make("a", {0, 0, 0}, {2, 2, 2}, true);
    BoxCollider& b = Make("b", {1, 0, 0}, {2, 2, 2}, true);
    // A second, solid collider on b's own object overlaps b but is not b's partner.
    b.GetSceneObject().AddComponent<BoxCollider>(glm::vec3(0.f), glm::vec3(1.f));
    Step();
    EXPECT_EQ(log, (Log{"a+b", "b+a", "a+b", "b+a"})) << "a meets b's trigger and b's solid box once each";
    Step();
    EXPECT_EQ(log.size(), 4u);
}

TEST_F(TriggerFixture, Trigger_VolumeLocksWhatLiesUnderItButNotItsNeighbours) {
    // Flat tiles of edge 1.3 in a row; the volume covers the first two exactly, face to face with the third.
    const float edge = 1.3f;
    Make("volume", {edge, 0, 0.5f * edge}, {2 * edge, 2, edge}, true);
    for (int x = 0; x < 3; ++x) {
        Make("tile" + std::to_string(x), {(static_cast<float>(x) + 0.5f) * edge, 0, 0.5f * edge},
             {edge, 0, edge}, false);
    }
    Step();
    EXPECT_EQ(log, (Log{"volume+tile0", "tile0+volume", "volume+tile1", "tile1+volume"}));
}

TEST_F(TriggerFixture, Trigger_ListenerThatDisablesItsPartnerKeepsEntersAndExitsPaired) {
    BoxCollider& zone = Make("zone", {0, 0, 0}, {4, 2, 4}, true);
    Make("a", {1, 0, 0}, {1, 1, 1}, false);
    Make("b", {-1, 0, 0}, {1, 1, 1}, false);
    ListenerOf(zone).onEnter = [](BoxCollider& other) {
        if (other.GetSceneObject().Name() == "a") other.SetEnabled(false);
    };
    Step();
    // a's own listener never heard the enter, so it hears no exit either.
    EXPECT_EQ(log, (Log{"zone+a", "zone-a", "zone+b", "b+zone"}));
    EXPECT_EQ(engine.GetService<Physics>().ColliderCount(), 2u);
    log.clear();
    Step();
    EXPECT_TRUE(log.empty());
}
