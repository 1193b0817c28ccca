// The aim of a tutorial hand on an overlay canvas scaled from its reference size: screen points in pixels
// become the hand's place (or the ends of its drag), whatever the canvas units, and a point that is gone
// leaves the hand where it was.
#include "onboarding/OnboardingHand.h"
#include "onboarding/OnboardingHandAim.h"

#include "platform/camera/Screen.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <glm/vec2.hpp>

#include <memory>
#include <optional>

using namespace Agrimo;

namespace {

struct HandOnHalfSizeScreen : ::testing::Test {
    platform::Engine engine{std::make_unique<platform::ManualClock>()};
    OnboardingHand* hand = nullptr;
    OnboardingHandAim* aim = nullptr;
    std::optional<glm::vec2> start;
    std::optional<glm::vec2> target;

    HandOnHalfSizeScreen() {
        // Two screen pixels per canvas unit would hide a point taken for canvas units.
        engine.GetService<platform::Screen>().SetSize(540, 960);
        auto& root = engine.CreateObject("Canvas");
        root.AddComponent<platform::Canvas>().renderMode = platform::RenderMode::ScreenSpaceOverlay;
        root.AddComponent<platform::CanvasScaler>().referenceResolution = {1080.f, 1920.f};
        auto& step = engine.CreateObject("Step", &root);
        auto& rect = platform::RectTransform::Of(step);
        rect.SetAnchors({0.f, 0.f}, {1.f, 1.f});
        rect.SetSizeDelta({0.f, 0.f});
        auto& handObject = engine.CreateObject("Hand", &step);
        hand = &OnboardingHand::Build(handObject);
        aim = &handObject.AddComponent<OnboardingHandAim>();
        aim->hand = platform::Handle<OnboardingHand>(hand);
        aim->start = [this] { return start; };
    }
    glm::vec2 HandOnScreen() const {
        return platform::RectTransform::Of(hand->GetSceneObject()).ScreenRect().Center();
    }
    void Frame() { engine.Step(1.0 / 30); }
};

}  // namespace

TEST_F(HandOnHalfSizeScreen, OnboardingHandAim_RestsOnItsScreenPointAndStaysWhenThePointIsGone) {
    start = glm::vec2(100.f, 300.f);
    Frame();
    EXPECT_NEAR(HandOnScreen().x, 100.f, 0.01f);
    EXPECT_NEAR(HandOnScreen().y, 300.f, 0.01f);

    start.reset();
    Frame();
    EXPECT_NEAR(HandOnScreen().x, 100.f, 0.01f);
    EXPECT_NEAR(HandOnScreen().y, 300.f, 0.01f);

    start = glm::vec2(400.f, 800.f);
    Frame();
    EXPECT_NEAR(HandOnScreen().x, 400.f, 0.01f);
    EXPECT_NEAR(HandOnScreen().y, 800.f, 0.01f);
}

TEST_F(HandOnHalfSizeScreen, OnboardingHandAim_GivesTheDragGestureItsEndsFromScreenPoints) {
    start = glm::vec2(70.f, 170.f);
    target = glm::vec2(270.f, 480.f);
    aim->target = [this] { return target; };
    Frame();
    EXPECT_NEAR(hand->startPosition.x, 70.f, 0.01f);
    EXPECT_NEAR(hand->startPosition.y, 170.f, 0.01f);
    EXPECT_NEAR(hand->targetPosition.x, 270.f, 0.01f);
    EXPECT_NEAR(hand->targetPosition.y, 480.f, 0.01f);

    // A target that is gone keeps the last one; the start still follows.
    target.reset();
    start = glm::vec2(90.f, 170.f);
    Frame();
    EXPECT_NEAR(hand->startPosition.x, 90.f, 0.01f);
    EXPECT_NEAR(hand->targetPosition.x, 270.f, 0.01f);
    EXPECT_NEAR(hand->targetPosition.y, 480.f, 0.01f);
}
