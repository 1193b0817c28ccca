// The survey popup: the accept control exists only with a usable address, accepting opens only https pages
// and leaves the popup open, closing scales it away and turns it off.
#include "ui/UISurveyPopup.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace Agrimo;

namespace {

// A popup with a body and an accept button, wired by hand. Its browser only records what it is
// asked to open. The browser callback captures this, so the object must stay where it was
// constructed.
struct Popup {
    platform::Engine engine{std::make_unique<platform::ManualClock>()};
    std::vector<std::string> opened;
    UISurveyPopup* survey = nullptr;
    platform::SceneObject* accept = nullptr;

    explicit Popup(const std::string& url) {
        auto& root = engine.CreateObject("Survey");
        auto& body = engine.CreateObject("Body", &root);
        accept = &engine.CreateObject("Accept", &body);
        auto& button = accept->AddComponent<platform::Button>();
        survey = &root.AddComponent<UISurveyPopup>(platform::Browser([this](const platform::LaunchCommand& c) {
            // Keeps the last launch argument, where the tests expect the address. A command
            // without arguments is stored as an empty string, so the launch itself still shows up
            // in the list.
            opened.push_back(c.arguments.empty() ? std::string() : c.arguments.back());
            return true;
        }));
        survey->popup = body.GetHandle();
        survey->acceptButton = platform::Handle<platform::Button>(&button);
        survey->surveyUrl = url;
        // Starts turned off, as the popup is expected to be until Show.
        root.SetActive(false);
        engine.Step(0.02);
    }
};

}  // namespace

TEST(UISurveyPopup_Accept, HiddenWithoutAnAddressAndOpensOnlyHttpsPages) {
    EXPECT_STREQ(UISurveyPopup::BuildSurveyUrl(), "") << "the build leaves the address empty unless configured";
    struct Case {
        const char* url;
        bool acceptShown;
    };
    // Only the last address uses https. The others are empty, plain http or another scheme, and
    // each must both hide the control and make TakeSurvey refuse.
    const Case cases[] = {{"", false},
                          {"http://survey.example.com/farm", false},
                          {"javascript:alert(1)", false},
                          {"https://survey.example.com/farm?id=3", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        Popup p(c.url);
        p.survey->Show();
        EXPECT_EQ(p.accept->ActiveSelf(), c.acceptShown);
        // Called even when the control is hidden, which shows that the method checks the address
        // itself and does not rely on the button being out of reach.
        EXPECT_EQ(p.survey->TakeSurvey(), c.acceptShown);
        EXPECT_EQ(p.opened, c.acceptShown ? std::vector<std::string>{c.url} : std::vector<std::string>{});
    }
}

TEST(UISurveyPopup_Show, AcceptLeavesItOpenAndHideTurnsItOffAfterScalingAway) {
    Popup p("https://survey.example.com/");
    EXPECT_FALSE(p.survey->IsShown());
    p.survey->Show();
    EXPECT_TRUE(p.survey->IsShown());
    const auto& body = p.survey->popup.Get()->GetTransform();
    EXPECT_EQ(body.LocalScale(), glm::vec3(0.f)) << "the body grows from nothing";
    p.engine.StepSeconds(0.3, 0.02);
    EXPECT_EQ(body.LocalScale(), glm::vec3(1.f));

    EXPECT_TRUE(p.survey->TakeSurvey());
    p.engine.StepSeconds(0.3, 0.02);
    EXPECT_TRUE(p.survey->IsShown()) << "accepting does not close the popup";

    p.survey->Hide();
    // Stops partway through the closing scale. The popup must stay on until the scale ends, or the
    // animation would be cut off.
    p.engine.StepSeconds(0.1, 0.02);
    EXPECT_TRUE(p.survey->IsShown()) << "still scaling away";
    p.engine.StepSeconds(0.3, 0.02);
    EXPECT_FALSE(p.survey->IsShown());
    EXPECT_EQ(body.LocalScale(), glm::vec3(0.f));
}
