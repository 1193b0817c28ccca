/*
 * Checks when a button turns pointer events into clicks. Two tests call the handlers directly, in
 * the order a finger would cause them, to control the button's state between press and click. The
 * last one sends scripted taps through the input service and the UI raycast, so position, sibling
 * order and canvas groups decide who gets the event.
 */
#include "UiTestScene.h"

#include "platform/input/ScriptedInput.h"
#include "platform/input/TouchInput.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace platform::test;

using ButtonTest = UiScene;

TEST_F(ButtonTest, ClickNeedsInteractableAtPressAndAtRelease) {
    struct Case {
        const char* name;
        bool atPress;
        bool atClick;
        bool groupInteractable;
        int clicks;
    };
    // The button's state counts twice: a press made while it is not interactable never becomes a
    // click, even if it is made interactable before the release, and a good press is lost if it is
    // not interactable at the click.
    const Case cases[] = {
        {"interactable", true, true, true, 1},
        {"made interactable during the press", false, true, true, 0},
        {"made non-interactable during the press", true, false, true, 0},
        {"under a non-interactable group", true, true, false, 0},
    };
    SceneObject& root = MakeCanvas("hud").GetSceneObject();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Image& image = MakeImage(root, c.name, {});
        CanvasGroup& group = root.AddComponent<CanvasGroup>();
        group.interactable = c.groupInteractable;
        Button& button = image.GetSceneObject().AddComponent<Button>();
        int clicks = 0;
        button.Clicked.Subscribe([&] { ++clicks; });
        PointerEventData e;

        button.interactable = c.atPress;
        button.OnPointerDown(e);
        EXPECT_EQ(button.IsPressed(), c.atPress && c.groupInteractable);
        button.interactable = c.atClick;
        // The release comes before the click, so IsPressed is already false when OnPointerClick
        // runs. The button must therefore remember the accepted press apart from the pressed
        // state, and use it up with the first click.
        button.OnPointerUp(e);
        EXPECT_FALSE(button.IsPressed());
        button.OnPointerClick(e);
        EXPECT_EQ(clicks, c.clicks);

        // A click without a new press does not fire again.
        button.OnPointerClick(e);
        EXPECT_EQ(clicks, c.clicks);
        // Each pass adds another CanvasGroup to the shared root, so this one is switched off
        // before the next is added.
        group.SetEnabled(false);
    }
}

TEST_F(ButtonTest, DisabledButtonDoesNotClick) {
    Button& button =
        MakeImage(MakeCanvas("hud").GetSceneObject(), "b", {}).GetSceneObject().AddComponent<Button>();
    int clicks = 0;
    button.Clicked.Subscribe([&] { ++clicks; });
    PointerEventData e;
    button.OnPointerDown(e);
    button.SetEnabled(false);
    button.OnPointerClick(e);
    button.SetEnabled(true);
    button.OnPointerClick(e);  // the press was dropped with the disable
    EXPECT_EQ(clicks, 0);
    button.OnPointerDown(e);
    button.OnPointerClick(e);
    // A new press works after the button is enabled again, and the click does not depend on
    // OnPointerUp having been called.
    EXPECT_EQ(clicks, 1);
}

// Taps through the real pointer event system: the UI raycast decides which button the finger lands on.
TEST_F(ButtonTest, TapsReachTheFrontMostButtonUnderTheFinger) {
    ScriptedInput& input = engine.GetService<TouchInput>().UseSource<ScriptedInput>();
    SceneObject& root = MakeCanvas("hud").GetSceneObject();
    Button& button =
        MakeImage(root, "button", At({100, 100}, {200, 100})).GetSceneObject().AddComponent<Button>();
    Image& cover = MakeImage(root, "cover", At({250, 100}, {200, 100}));  // later sibling: in front
    int clicks = 0;
    button.Clicked.Subscribe([&] { ++clicks; });
    auto tap = [&](glm::vec2 p) {
        input.Tap(p);
        // A tap is played out over several frames, so the counter is read after three of them.
        engine.StepFrames(3, 1.0 / 60.0);
    };

    tap({150, 150});
    EXPECT_EQ(clicks, 1);
    tap({600, 600});
    EXPECT_EQ(clicks, 1) << "nothing under the finger";
    // The button spans x 100 to 300 and the cover 250 to 450, so x 275 hits both while 150 hits
    // the button alone. The cover takes the touch even though it does nothing with it.
    tap({275, 150});
    EXPECT_EQ(clicks, 1) << "the cover is in front and has no handler";
    // Taken out of the raycast, the cover is still in front but the same tap now reaches the
    // button.
    cover.raycastTarget = false;
    tap({275, 150});
    EXPECT_EQ(clicks, 2);
    CanvasGroup& group = button.GetSceneObject().AddComponent<CanvasGroup>();
    group.blocksRaycasts = false;
    tap({150, 150});
    EXPECT_EQ(clicks, 2) << "a group that lets rays through hides the button from the finger";
}
