/*
 * Checks that a pointer event trigger forwards events to its subscribers while it is enabled and
 * its object active, and stays silent otherwise. A log subscribes to six events and records their
 * names in order of arrival. One test calls the handlers directly, the other drags a scripted
 * finger through the real input path.
 */
#include "UiTestScene.h"

#include "platform/input/ScriptedInput.h"
#include "platform/input/TouchInput.h"
#include "platform/ui/PointerEventTrigger.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform;
using namespace platform::test;

namespace {

// The subscribed handlers keep a pointer to this log, so it must stay at the same address for as
// long as the trigger may fire.
struct TriggerLog {
    std::vector<std::string> events;
    void Attach(PointerEventTrigger& t) {
        auto add = [this](const char* name) {
            // The name is held as a bare pointer, which is fine for the string literals passed
            // below because they live as long as the program.
            return [this, name](const PointerEventData&) { events.push_back(name); };
        };
        t.PointerDown.Subscribe(add("down"));
        t.PointerUp.Subscribe(add("up"));
        t.PointerExit.Subscribe(add("exit"));
        t.BeginDrag.Subscribe(add("begin"));
        t.Drag.Subscribe(add("drag"));
        t.EndDrag.Subscribe(add("end"));
    }
};

// Calls the handlers in a fixed order that a real finger would not produce; the expected list in
// the test follows this order.
void SendAll(PointerEventTrigger& t) {
    PointerEventData e;
    t.OnPointerDown(e);
    t.OnPointerUp(e);
    t.OnPointerExit(e);
    t.OnBeginDrag(e);
    t.OnDrag(e);
    t.OnEndDrag(e);
}

}  // namespace

using PointerEventTriggerTest = UiScene;

TEST_F(PointerEventTriggerTest, DisabledTriggerOrInactiveObjectPassesNothingOn) {
    SceneObject& root = MakeCanvas("hud").GetSceneObject();
    PointerEventTrigger& trigger =
        MakeImage(root, "t", {}).GetSceneObject().AddComponent<PointerEventTrigger>();
    TriggerLog log;
    log.Attach(trigger);

    // The enabled pass comes first to prove that the log is connected; without it, the empty log
    // below would prove nothing.
    SendAll(trigger);
    EXPECT_EQ(log.events, (std::vector<std::string>{"down", "up", "exit", "begin", "drag", "end"}));

    log.events.clear();
    trigger.SetEnabled(false);
    SendAll(trigger);
    trigger.SetEnabled(true);
    // The trigger itself is enabled again here, so the silence has to come from the inactive
    // parent above it.
    root.SetActive(false);
    SendAll(trigger);
    EXPECT_TRUE(log.events.empty());
}

TEST_F(PointerEventTriggerTest, DragThroughPointerEventsReachesTheTriggerUnlessDisabled) {
    ScriptedInput& input = engine.GetService<TouchInput>().UseSource<ScriptedInput>();
    SceneObject& root = MakeCanvas("hud").GetSceneObject();
    PointerEventTrigger& trigger =
        MakeImage(root, "t", At({0, 0}, {300, 300})).GetSceneObject().AddComponent<PointerEventTrigger>();
    TriggerLog log;
    log.Attach(trigger);

    input.Drag({100, 100}, {100, 200}, 4);
    engine.StepFrames(8, 1.0 / 60.0);
    // ASSERT ends the test here, because front() and back() must not be called on an empty vector.
    ASSERT_FALSE(log.events.empty());
    EXPECT_EQ(log.events.front(), "down");
    EXPECT_EQ(log.events[1], "begin");
    // The end of the drag is the last event to arrive, after the release.
    EXPECT_EQ(log.events.back(), "end");

    log.events.clear();
    trigger.SetEnabled(false);
    input.Drag({100, 100}, {100, 200}, 4);
    engine.StepFrames(8, 1.0 / 60.0);
    EXPECT_TRUE(log.events.empty());
}
