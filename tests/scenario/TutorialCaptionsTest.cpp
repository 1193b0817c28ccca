// Each tutorial step shows one line beside its hand saying what to do, in the player's language, and no
// other step's line.
#include "GameSession.h"

#include "onboarding/OnboardingCaption.h"

#include "platform/ui/TextLabel.h"

#include <set>
#include <string>

using namespace scenario;

namespace {

struct TutorialCaptions : GameSession {
    // The texts of the captions on screen now.
    std::set<std::string> Shown() {
        std::set<std::string> out;
        for (OnboardingCaption* c : engine->FindComponents<OnboardingCaption>()) {
            for (const auto* label : c->GetSceneObject().GetComponentsInChildren<platform::TextLabel>()) {
                out.insert(label->Text());
            }
        }
        return out;
    }
    static Corvel::SaveContainer AtStep(int step) {
        Corvel::SaveContainer c;
        c.appVersion = "0.4";
        c.progression.onBoardingStep = step;
        return c;
    }
    InventoryButton& FirstUsable() {
        for (const auto& b : Hud().UIInventory()->buttons) {
            if (b.Get() && b.Get()->IsInteractable()) return *b.Get();
        }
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

    StartWith(AtStep(3));
    EXPECT_EQ(Shown(), Lines{"Tap the order to deliver it"});
    StartWith(AtStep(4));
    EXPECT_EQ(Shown(), Lines{"Tap the sign to open new land"});
    StartWith(AtStep(5));
    EXPECT_EQ(Shown(), Lines{}) << "a finished tutorial says nothing";
}

TEST_F(TutorialCaptions, TheLinesFollowTheLanguage) {
    StartWith(AtStep(4));
    Localization::Instance()->SetLanguage("zh");
    EXPECT_EQ(Shown(), Lines{"点牌子开辟新土地"});
}
