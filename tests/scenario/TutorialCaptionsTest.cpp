// Each tutorial step shows one line beside its hand saying what to do, in the player's language, and no
// other step's line.
#include "GameSession.h"

#include "onboarding/OnboardingCaption.h"

#include "platform/ui/TextLabel.h"
#include "platform/camera/Screen.h"
#include "platform/ui/RectTransform.h"
#include <cstdio>

#include <set>
#include <string>

using namespace scenario;

namespace {

// Steps are reached either by playing (drag, then confirm) or by loading a save that already
// stands at the step. Shown() then gathers the texts of the captions found, and comparing the
// whole set makes a leftover line from another step fail just as a missing one does.
struct TutorialCaptions : GameSession {
    // The texts of the captions on screen now.
    std::set<std::string> Shown() {
        // Being a set, it merges equal texts: two captions with the same words count as one line.
        std::set<std::string> out;
        for (OnboardingCaption* c : engine->FindComponents<OnboardingCaption>()) {
            for (const auto* label : c->GetSceneObject().GetComponentsInChildren<platform::TextLabel>()) {
                out.insert(label->Text());
            }
        }
        return out;
    }
    static Corvel::SaveContainer AtStep(int step) {
        // Fields not set here keep their defaults, so such a save has a step but no played
        // progress behind it.
        Corvel::SaveContainer c;
        c.appVersion = "0.4";
        c.progression.onBoardingStep = step;
        return c;
    }
    InventoryButton& FirstUsable() {
        for (const auto& b : Hud().UIInventory()->buttons) {
            if (b.Get() && b.Get()->IsInteractable()) return *b.Get();
        }
        // Throwing lets the function return a reference, and GoogleTest reports the exception as a
        // failure of the running test.
        throw std::runtime_error("no usable bar button");
    }
};

using Lines = std::set<std::string>;

}  // namespace

TEST_F(TutorialCaptions, EachStepShowsItsOwnLine) {
    Start();
    Seconds(1.0);
    EXPECT_EQ(Shown(), Lines{"Drag a land onto the farm"});
    Diorama* piece = DragFromBar(FirstUsable(), 4, 4);
    ASSERT_NE(piece, nullptr);
    Seconds(0.5);
    EXPECT_EQ(Shown(), Lines{"Tap the check to place it"});
    TapValidate(*piece);
    Seconds(0.5);
    EXPECT_EQ(Shown(), Lines{"Tap the land to speed it up\nuntil 5 are ready"});

    // Steps 3 to 5 are loaded instead of played, which spares the harvests and the claim between
    // them.
    StartWith(AtStep(3));
    EXPECT_EQ(Shown(), Lines{"Tap the order to deliver it"});
    StartWith(AtStep(4));
    EXPECT_EQ(Shown(), Lines{"Tap the sign to open new land"});
    StartWith(AtStep(5));
    EXPECT_EQ(Shown(), Lines{}) << "a finished tutorial says nothing";
}

TEST_F(TutorialCaptions, TheLinesFollowTheLanguage) {
    StartWith(AtStep(4));
    // No frame runs between this call and the check, so the visible caption has to give the new
    // text straight away.
    Localization::Instance()->SetLanguage("zh");
    EXPECT_EQ(Shown(), Lines{"点牌子开辟新土地"});
}

// On a phone's narrow screen a line beside a hand in the world near the screen's edge slides back inside it,
// and keeps its height beside the hand.
TEST_F(TutorialCaptions, LinesInTheWorldStayInsideANarrowScreen) {
    const glm::vec2 screen{390.f, 844.f};
    const auto shownLine = [&]() -> platform::UiRect {
        for (OnboardingCaption* c : engine->FindComponents<OnboardingCaption>()) {
            // faceCamera picks out the lines that stand in the world; the first active one is
            // taken.
            if (c->faceCamera && c->GetSceneObject().ActiveInHierarchy()) {
                return platform::RectTransform::Of(c->GetSceneObject()).ScreenRect();
            }
        }
        // ASSERT macros need a function returning void, so this lambda records the failure and
        // returns an empty rectangle.
        ADD_FAILURE() << "no line in the world is shown";
        return {};
    };
    const auto expectInside = [&](const platform::UiRect& line, const std::string& where) {
        EXPECT_GE(line.min.x, 0.f) << where;
        EXPECT_LE(line.max.x, screen.x) << where;
        EXPECT_GE(line.min.y, 0.f) << where;
        EXPECT_LE(line.max.y, screen.y) << where;
    };
    for (int x : {0, 2, 4, 5}) {
        Start();
        // Set again after each start and before the drag, so that the drag and the measured
        // positions all belong to the 390 by 844 screen.
        engine->GetService<platform::Screen>().SetSize(int(screen.x), int(screen.y));
        Seconds(0.5);
        ASSERT_NE(DragFromBar(FirstUsable(), x, 4), nullptr) << "tile " << x;
        Seconds(0.5);
        const platform::UiRect line = shownLine();
        expectInside(line, "confirm line over tile " + std::to_string(x));
        const glm::vec2 tile = ScreenOfTile(x, 4);
        // Screen y grows upwards here: the line's lower edge must lie higher than the tile's
        // point, so sliding sideways is fine but dropping onto the land is not.
        EXPECT_GT(line.min.y, tile.y) << "the line stays above its land";
    }
    StartWith(AtStep(4));
    engine->GetService<platform::Screen>().SetSize(int(screen.x), int(screen.y));
    Seconds(0.5);
    expectInside(shownLine(), "the sign's line");
}
