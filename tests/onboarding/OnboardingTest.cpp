// The tutorial's step machine in a small scene stepped frame by frame: what each step shows and when, what
// it records on leaving, how a restart resumes, and the small widgets of its family.
#include "analytics/StudioAnalytics.h"
#include "core/SaveManager.h"
#include "input/InputManager.h"
#include "onboarding/HandTutorialFollow.h"
#include "onboarding/Onboarding.h"
#include "onboarding/OnboardingBlocker.h"
#include "onboarding/OnboardingHand.h"
#include "onboarding/OnboardingStep.h"

#include "platform/analytics/AnalyticsHub.h"
#include "platform/analytics/RecordingAnalytics.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/input/ScriptedInput.h"
#include "platform/input/TouchInput.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace Agrimo;

namespace {

// Time moves in frames of a thirtieth of a second, so the tests keep some frames of margin around
// a delay instead of hitting it exactly.
constexpr double Dt = 1.0 / 30.0;

// Each test gets a new fixture, but the save container is static and would carry one test's step
// into the next, so it is emptied both before and after. A test calls Start to build the tutorial,
// then steps time and compares the overlays, the saved step, the started steps and the recorded
// events.
struct TutorialScene : ::testing::Test {
    platform::Engine engine{std::make_unique<platform::ManualClock>()};
    platform::RecordingAnalytics* events = nullptr;
    Onboarding* tutorial = nullptr;
    OnboardingStep* dragStep = nullptr;
    OnboardingStep* orderStep = nullptr;
    platform::Canvas* orderCanvas = nullptr;
    std::vector<int> started;

    TutorialScene() {
        Corvel::SaveManager::saveContainer = Corvel::SaveContainer{};
        auto recording = std::make_unique<platform::RecordingAnalytics>();
        // The pointer is taken before ownership moves to the hub. It can be used only while the
        // hub keeps this recorder.
        events = recording.get();
        engine.GetService<platform::AnalyticsHub>().SetService(std::move(recording));
        engine.CreateObject("Analytics").AddComponent<StudioAnalytics>();
    }
    ~TutorialScene() override { Corvel::SaveManager::saveContainer = Corvel::SaveContainer{}; }

    // The tutorial with its two overlays (hidden until their steps), starting at the stored step.
    void Start(int storedStep, bool skip = false) {
        // The stored step is written before the tutorial is created, since that is what it resumes
        // from.
        Corvel::SaveManager::saveContainer.progression.onBoardingStep = storedStep;
        auto& root = engine.CreateObject("Onboarding");
        tutorial = &root.AddComponent<Onboarding>();
        tutorial->skipOnboarding = skip;
        auto overlay = [&](const char* name) -> OnboardingStep& {
            auto& o = engine.CreateObject(name, &root);
            auto& step = o.AddComponent<OnboardingStep>();
            step.hand = platform::Handle<OnboardingHand>(&OnboardingHand::Build(engine.CreateObject("Hand", &o)));
            // Both overlays start hidden, so a visible one has been shown by the tutorial itself.
            o.SetActive(false);
            return step;
        };
        dragStep = &overlay("DragLand");
        orderStep = &overlay("ClearFirstOrder");
        orderCanvas = &engine.CreateObject("Requests").AddComponent<platform::Canvas>();
        // The order step brings this canvas to the front while it is shown, and gives the sorting
        // back when it ends.
        orderStep->canvasTarget = platform::Handle<platform::Canvas>(orderCanvas);
        dragStep->Hand()->startPosition = {100.f, 200.f, 0.f};
        dragStep->Hand()->targetPosition = {300.f, 600.f, 0.f};
        tutorial->dragLandStep = platform::Handle<OnboardingStep>(dragStep);
        tutorial->clearFirstOrderStep = platform::Handle<OnboardingStep>(orderStep);
        // The subscription is made before a frame has run, so the start of the first step is
        // recorded too.
        tutorial->OnBoardingStepStarted.Subscribe([this](int s) { started.push_back(s); });
    }
    void Seconds(double s) { engine.StepSeconds(s, Dt); }
    int Stored() const { return Corvel::SaveManager::saveContainer.progression.onBoardingStep; }
    std::vector<std::string> OnboardingEvents() const {
        std::vector<std::string> out;
        for (const auto& n : events->Names()) {
            // Searching backwards from position 0 can match only at the very start, so this keeps
            // the names that begin with the prefix and drops other analytics events.
            if (n.rfind("Onboarding:", 0) == 0) out.push_back(n);
        }
        return out;
    }
    // An overlay under a hidden parent also counts as not shown.
    bool Shown(const OnboardingStep* s) const { return s->GetSceneObject().ActiveInHierarchy(); }
};

}  // namespace

TEST_F(TutorialScene, Onboarding_FreshSaveShowsTheDragOverlayAfterOneAndAHalfSeconds) {
    Start(0);
    // 1.4 s stops just short of the delay and the next 0.2 s reaches 1.6 s, so the overlay has to
    // appear between the two checks.
    Seconds(1.4);
    EXPECT_FALSE(Shown(dragStep));
    EXPECT_TRUE(started.empty());
    Seconds(0.2);
    EXPECT_TRUE(Shown(dragStep));
    EXPECT_EQ(started, std::vector<int>{0});
    EXPECT_EQ(OnboardingEvents(), std::vector<std::string>{"Onboarding:1_OnboardingStarted"});
    // Showing a step does not move the saved one; only finishing it does.
    EXPECT_EQ(Stored(), 0);
}

TEST_F(TutorialScene, Onboarding_StepsAdvanceOneAtATimeAndRecordTheStepJustFinished) {
    Start(0);
    // Two seconds get past the opening delay, so step 0 has begun before it is finished.
    Seconds(2.0);
    for (int expected = 1; expected <= 3; ++expected) {
        // The save changes within the call, while the start of the new step is announced a little
        // later, hence the 0.3 s before the second check.
        tutorial->NextStep(false);
        EXPECT_EQ(Stored(), expected);
        Seconds(0.3);
        EXPECT_EQ(started.back(), expected);
    }
    EXPECT_FALSE(Shown(dragStep)) << "hidden when the confirm step begins";
    EXPECT_TRUE(Shown(orderStep));
    EXPECT_TRUE(orderCanvas->overrideSorting);
    EXPECT_EQ(orderCanvas->sortingOrder, OnboardingStep::SortingOrder);
    // On the order overlay the hand taps instead of dragging.
    EXPECT_TRUE(orderStep->Hand()->animator.Get()->GetBool(OnboardingHand::Tap()));
    // This call moves from step 3 to step 4. Step 4 then finishes by itself, so both 4 and 5 are
    // added to the started steps.
    tutorial->NextStep(false);
    Seconds(0.3);
    EXPECT_FALSE(Shown(orderStep));
    EXPECT_FALSE(orderCanvas->overrideSorting);
    // No farm here: the unlock step has no expansion to point at and completes at once.
    EXPECT_EQ(Stored(), Onboarding::OnBoardingCompleted);
    EXPECT_TRUE(tutorial->IsCompleted());
    EXPECT_EQ(started, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(OnboardingEvents(),
              (std::vector<std::string>{"Onboarding:1_OnboardingStarted", "Onboarding:2_DragLand",
                                        "Onboarding:3_LandPlacedOnGrid", "Onboarding:4_TapToSpeed",
                                        "Onboarding:5_ClearOrder", "Onboarding:7_NewLandPlaced",
                                        "Onboarding:7_OnboardingComplete"}));
}

TEST_F(TutorialScene, Onboarding_ARestartResumesAsStored) {
    struct Case {
        int stored;
        int resumedAt;
        double showsAfter;
    };
    // Step 1 falls back to 0 (its land is gone); steps 2 and 3 show again at once.
    for (const Case c : {Case{1, 0, 1.5}, Case{2, 2, 0.0}, Case{3, 3, 0.0}}) {
        SCOPED_TRACE(c.stored);
        // The cases share one fixture, so what the previous one left in both logs is cleared
        // first.
        started.clear();
        events->Clear();
        Start(c.stored);
        // A single frame is enough for the fallback to reach the save: a stored 1 already reads 0
        // here.
        engine.Step(Dt);
        EXPECT_EQ(Stored(), c.resumedAt);
        Seconds(c.showsAfter + 0.1);
        EXPECT_EQ(started, std::vector<int>{c.resumedAt});
        // Falling back to step 0 counts as a new start and sends its event again, while resuming
        // at 2 or 3 stays silent.
        if (c.resumedAt == 0) {
            EXPECT_EQ(OnboardingEvents(), std::vector<std::string>{"Onboarding:1_OnboardingStarted"});
        } else {
            EXPECT_TRUE(OnboardingEvents().empty()) << "a replay records nothing";
        }
        // The tutorial is removed before the next case, so that two of them never run side by
        // side.
        engine.Destroy(tutorial->GetSceneObject());
        engine.Step(Dt);
    }
}

TEST_F(TutorialScene, Onboarding_FinishedOrSkippedTutorialRemovesItself) {
    // The first case has the completed step stored; the second has a fresh save but asks to skip.
    for (const auto& [stored, skip] : {std::pair{5, false}, std::pair{0, true}}) {
        started.clear();
        Start(stored, skip);
        Seconds(2.0);
        // The check goes through Instance because the fixture's own pointer leads to a component
        // that has been removed by now.
        EXPECT_EQ(Onboarding::Instance(), nullptr);
        EXPECT_TRUE(started.empty());
        EXPECT_TRUE(OnboardingEvents().empty());
    }
}

TEST_F(TutorialScene, Onboarding_AResourcePileAboveFourFinishesOnlyTheTapStep) {
    // A stored 1 falls back to 0, so the tutorial stands at step 0 after the wait, and one
    // NextStep brings it to 1.
    Start(1);
    Seconds(2.0);
    tutorial->NextStep(false);  // 0 -> 1
    ResourceData wheat(ResourceData::Authored{"Wheat", 1, 1, "wheat", nullptr});
    tutorial->ResourceChanged(wheat, 9);
    EXPECT_EQ(Stored(), 1) << "ignored outside the tap step";
    tutorial->NextStep(false);  // 1 -> 2
    // Four is not enough and five is: the amount has to be above four, not equal to it.
    tutorial->ResourceChanged(wheat, 4);
    EXPECT_EQ(Stored(), 2);
    tutorial->ResourceChanged(wheat, 5);
    EXPECT_EQ(Stored(), 3);
}

TEST_F(TutorialScene, OnboardingHand_DragGestureGlidesFromStartToTargetAndLoops) {
    Start(0);
    // This brings the test to the moment the drag overlay is due, so the frames sampled below
    // cover the gesture from about its beginning.
    Seconds(1.5);
    OnboardingHand& hand = *dragStep->Hand();
    const auto* image = hand.handImage.Get();
    // Frame by frame over two gestures: the spans in which the dragging sprite shows.
    struct Span {
        float firstY = 0.f, lastY = 0.f;
        bool rising = true;
    };
    std::vector<Span> drags;
    bool dragging = false;
    float alphaWhileDragging = 0.f;
    // 90 frames make three seconds, which must hold the beginning of at least two gestures.
    for (int frame = 0; frame < 90; ++frame) {
        engine.Step(Dt);
        const float y = hand.GetTransform().Position().y;
        const bool now = image->sprite == "hand_drag";
        // A span opens on the frame in which the dragging sprite appears, and the flag kept from
        // the previous frame stops later frames from opening another.
        if (now && !dragging) drags.push_back({y, y, true});
        if (now) {
            // One backward move makes rising false for the rest of the span. The comparison has to
            // come before lastY is overwritten.
            drags.back().rising = drags.back().rising && y >= drags.back().lastY;
            drags.back().lastY = y;
            alphaWhileDragging = image->color.a;
        }
        dragging = now;
    }
    ASSERT_GE(drags.size(), 2u) << "the gesture loops";
    for (const Span& d : drags) {
        // The first frame sampled may already be a little way along the 400 pixel path, so 30
        // pixels of slack are allowed.
        EXPECT_NEAR(d.firstY, 200.f, 30.f) << "starts at the start position";
        EXPECT_TRUE(d.rising);
    }
    // Only the first span is checked for its end, since the sampling may stop in the middle of the
    // last one.
    EXPECT_NEAR(drags.front().lastY, 600.f, 30.f) << "ends at the target";
    EXPECT_NEAR(alphaWhileDragging, 1.f, 1e-3f);
}

TEST_F(TutorialScene, OnboardingBlocker_DisablesTheButtonDuringStepsOneToFour) {
    Start(0);
    auto& button = engine.CreateObject("Button").AddComponent<platform::Image>();
    auto& blocker = engine.CreateObject("Blocker").AddComponent<OnboardingBlocker>();
    // The blocker takes any component, so a plain Image can serve as the button; its enabled flag
    // is what changes.
    blocker.button = platform::Handle<platform::Component>(&button);
    engine.Step(Dt);
    // The steps come out of order on purpose: after 5 enables the button, 2 disables it again, so
    // the result depends on the current step and not on the earlier ones.
    for (const auto& [step, enabled] : {std::pair{1, false}, std::pair{4, false}, std::pair{5, true},
                                        std::pair{2, false}, std::pair{0, true}}) {
        // The event is raised by hand, so the blocker sees each step without the tutorial having
        // to play through it.
        tutorial->OnBoardingStepStarted.Raise(step);
        EXPECT_EQ(button.Enabled(), enabled) << step;
    }
}

TEST_F(TutorialScene, HandTutorialFollow_SitsOffsetFromThePointerAndShowsThePress) {
    auto& input = engine.GetService<platform::TouchInput>().UseSource<platform::ScriptedInput>();
    engine.CreateObject("Input").AddComponent<InputManager>();  // the one reader of the fingers
    auto& object = engine.CreateObject("Follow");
    auto& follow = object.AddComponent<HandTutorialFollow>();
    auto& icon = object.AddComponent<platform::Image>();
    follow.handIcon = platform::Handle<platform::Image>(&icon);
    follow.handIdle = "idle";
    follow.handClicked = "clicked";
    input.Press(0, {400.f, 500.f});
    engine.Step(Dt);
    EXPECT_EQ(icon.sprite, "clicked");
    // The hand sits 20 to the right of the finger and 60 below it: 400 + 20 = 420 and 500 - 60 =
    // 440.
    EXPECT_EQ(object.GetTransform().Position(), glm::vec3(420.f, 440.f, 0.f));
    input.Release(0);
    engine.Step(Dt);
    EXPECT_EQ(icon.sprite, "idle");
}
