// The real game scene, headless, from a fresh memory store and driven by scripted touches through the
// pointer events: the whole tutorial with its design events, restarts in the middle of it, the end of a farm
// through the truck, and the survey shown once on the third farm.
#include "scenario/GameSession.h"

#include "analytics/StudioAnalytics.h"
#include "core/GameResources.h"
#include "dioramas/DioramaGroup.h"
#include "economy/Request.h"
#include "economy/RequestManager.h"
#include "economy/Truck.h"
#include "grid/GridExpansion.h"
#include "grid/GridProgression.h"
#include "onboarding/Onboarding.h"
#include "onboarding/OnboardingHand.h"
#include "onboarding/OnboardingStep.h"
#include "ui/UIDioramaCooldown.h"
#include "ui/UIRequest.h"
#include "ui/UIRequests.h"
#include "ui/UISurveyPopup.h"
#include "ui/UITransition.h"

#include "platform/analytics/AnalyticsHub.h"
#include "platform/analytics/RecordingAnalytics.h"
#include "platform/animation/Animator.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <vector>

using namespace Agrimo;
using Corvel::SaveManager;
using scenario::Content;

namespace {

// A design event of the tutorial with the play time that was current around the action that caused it.
struct Seen {
    std::string name;
    double value;
    double earliest;
    double latest;
};

struct SecondHalf : scenario::GameSession {
    UIRequests& Panel() { return *Hud().UIRequests(); }
    platform::RecordingAnalytics& Events() {
        return dynamic_cast<platform::RecordingAnalytics&>(engine->GetService<platform::AnalyticsHub>().Service());
    }
    double PlayTime() { return StudioAnalytics::Instance()->PlayTimeValue(); }
    int Step() { return SaveManager::saveContainer.progression.onBoardingStep; }

    std::vector<Seen> tutorialEvents;
    std::size_t eventsRead = 0;
    // Collects the tutorial's events raised since the last call, with the play time before the action.
    void Collect(double before) {
        const auto& all = Events().Events();
        for (; eventsRead < all.size(); ++eventsRead) {
            if (all[eventsRead].name.rfind("Onboarding:", 0) == 0) {
                tutorialEvents.push_back({all[eventsRead].name, all[eventsRead].value, before, PlayTime()});
            }
        }
    }

    // The tutorial's own steps, played as the player does.
    Diorama* PlaceFirstLand() {
        Diorama* piece = DragFromBar(BarButton(Content().levels.front().unlocks), 3, 3);
        if (piece) TapValidate(*piece);
        return piece;
    }
    // Taps the land until one resource piles up above four (or a generous number of taps has passed).
    void TapUntilAPileOfFive() {
        for (int taps = 0; taps < 400 && Step() == Onboarding::ShowTapToSpeed; ++taps) {
            Tap(ScreenOfTile(3, 3));
            Seconds(0.2);
        }
        Seconds(1.5);
    }
    // A tap on the finished card of slot 0 claims it.
    void ClaimFirstRequest() {
        ASSERT_TRUE(Panel().Has(0));
        ASSERT_TRUE(Panel().RequestAt(0)->Claimable());
        UIRequest* card = Panel().CardAt(0);
        ASSERT_NE(card, nullptr);
        Seconds(1.0);  // a card that is still gliding into its slot cannot be claimed
        Tap(ScreenOf(*card));
        Seconds(1.5);
    }
    // Harvests until the level that opens the first expansion, claiming each level's reward.
    void ReachTheFirstExpansionsLevel() {
        const int level = FirstExpansion().levelToUnlock - 1;
        for (int taps = 0; taps < 600 && Experience().CurrentLevel() < level; ++taps) {
            Tap(ScreenOfTile(3, 3));
            Seconds(0.2);
            CloseLevelUpPopup();
        }
        ASSERT_GE(Experience().CurrentLevel(), level);
        Seconds(1.5);
        CloseLevelUpPopup();
    }
    void TapTheFirstExpansion() {
        Tap(ScreenOf(FirstExpansion().GetTransform().Position()));
        Seconds(3.0);
    }
    std::vector<std::string> TutorialEventNames() {
        std::vector<std::string> names;
        for (const auto& e : Events().Events()) {
            if (e.name.rfind("Onboarding:", 0) == 0) names.push_back(e.name);
        }
        return names;
    }

    // The running save with the tutorial finished, play on `farm` one harvest short of `level`, and two
    // lands of the first kind side by side on that farm.
    Corvel::SaveContainer OneHarvestShortOf(int farm, int level) {
        Corvel::SaveContainer c = SaveManager::saveContainer;
        c.progression.onBoardingStep = Onboarding::OnBoardingCompleted;
        c.progression.currentFarmIndex = farm;
        c.progression.experienceData.currentLevel = level - 1;
        c.progression.experienceData.currentXP =
            Content().levels.at(static_cast<std::size_t>(level - 1)).xpTarget - 1;
        auto& grid = c.progression.farmsData.at(static_cast<std::size_t>(farm)).gridData.GridObjectDatas;
        grid = {{2, 2, 0.f, Type::Honey}, {3, 2, 0.f, Type::Honey}};
        return c;
    }
    // Harvests the two lands until the farm's last level, then sends the truck away with a tap on it.
    // whileLeaving: called once the truck was touched, before the switch has run.
    void FinishFarmThroughTheTruck(const std::function<void()>& whileLeaving = {}) {
        const int last = CurrentFarm().MaxLevel() - 1;
        for (int taps = 0; taps < 200 && Experience().CurrentLevel() < last; ++taps) {
            Tap(ScreenOfTile(2, 2));
            Seconds(0.3);
        }
        ASSERT_EQ(Experience().CurrentLevel(), last);
        Seconds(1.5);
        EXPECT_EQ(Game().CurrentState(), GameState::Truck);
        Truck* truck = CurrentFarm().GetSceneObject().GetComponentInChildren<Truck>();
        ASSERT_NE(truck, nullptr);
        ASSERT_NE(truck->hand.Get(), nullptr);
        EXPECT_TRUE(truck->hand.Get()->ActiveSelf()) << "the hand points at the truck";
        auto* hand = truck->hand.Get()->GetComponentInChildren<OnboardingHand>();
        ASSERT_NE(hand, nullptr);
        EXPECT_TRUE(hand->animator.Get()->GetBool(OnboardingHand::Tap()));
        CloseLevelUpPopup();
        Tap(ScreenOf(truck->GetTransform().Position()));
        EXPECT_TRUE(truck->IsLeaving());
        if (whileLeaving) whileLeaving();
        Seconds(8.0);
    }

    GridExpansion& FirstExpansion() { return *CurrentFarm().GetGridProgression()->Expansions().front().Get(); }
    std::set<int> SavedSlots() {
        std::set<int> slots;
        for (const auto& e : CurrentFarm().GetData()->requestsData.createdRequests) {
            EXPECT_TRUE(slots.insert(e.index).second) << "two saved entries for slot " << e.index;
        }
        return slots;
    }
};

}  // namespace

TEST_F(SecondHalf, WholeTutorialRecordsItsStepsInOrderAndItsSaveRoundTrips) {
    Start();
    Onboarding* tutorial = Onboarding::Instance();
    ASSERT_NE(tutorial, nullptr);
    double before = 0.0;
    Collect(before);
    ASSERT_EQ(Step(), Onboarding::ShowDragLand);
    ASSERT_NE(tutorial->dragLandStep.Get(), nullptr);
    EXPECT_TRUE(tutorial->dragLandStep.Get()->GetSceneObject().ActiveSelf());

    // Step 0: a land pulled out of the bar and let go on the farm.
    const std::string land = Content().levels.front().unlocks;
    InventoryButton& button = BarButton(land);
    before = PlayTime();
    Diorama* piece = DragFromBar(button, 3, 3);
    Collect(before);
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->State(), State::Selected);
    ASSERT_EQ(Step(), Onboarding::ShowValidatePosition);
    EXPECT_FALSE(tutorial->dragLandStep.Get()->GetSceneObject().ActiveSelf());
    UIDioramaSelection* bar = UIDiorama::Of(*piece)->Selection();
    ASSERT_NE(bar, nullptr);
    platform::SceneObject& selectionHand = *bar->handObject.Get();
    EXPECT_TRUE(selectionHand.ActiveInHierarchy()) << "the hand points at the confirm button";
    EXPECT_LT(glm::distance(ScreenOf(selectionHand.GetTransform().Position()),
                            ScreenOf(*bar->validatePositionButton.Get())),
              20.f);

    // Step 1: the confirm button settles the land; the tutorial's first request appears.
    before = PlayTime();
    TapValidate(*piece);
    Collect(before);
    EXPECT_EQ(piece->State(), State::Placed);
    ASSERT_EQ(Step(), Onboarding::ShowTapToSpeed);
    ASSERT_TRUE(Panel().Has(0));
    EXPECT_EQ(Panel().CardCount(), 1u);
    const RequestInfo& first = CurrentFarm().GetRequestManager()->firstRequest;
    ASSERT_EQ(Panel().RequestAt(0)->Targets().size(), first.CurrenciesCost().size());
    EXPECT_EQ(Panel().RequestAt(0)->Targets()[0].count, first.CurrenciesCost()[0].count);
    Seconds(0.3);
    EXPECT_TRUE(selectionHand.ActiveInHierarchy()) << "the hand points at the land, whose bar is gone";
    EXPECT_LT(glm::distance(ScreenOf(selectionHand.GetTransform().Position()), ScreenOfTile(3, 3)), 120.f);

    // Step 2: taps speed the land up and harvest it until one resource piles up above four.
    before = PlayTime();
    TapUntilAPileOfFive();
    Collect(before);
    ASSERT_EQ(Step(), Onboarding::ShowClearFirstOrder);
    EXPECT_TRUE(tutorial->clearFirstOrderStep.Get()->GetSceneObject().ActiveSelf());
    EXPECT_FALSE(selectionHand.ActiveInHierarchy());

    // Step 3: the first request, now covered by the stock, is claimed. The harvest that piled up the fifth
    // resource also reached the first level, so its popup opened too, above the lifted card and its hand:
    // the player closes it first (its reward is paid then, the step stays), then claims the card.
    UILevelUpPopup* popup = Hud().LevelUpPopup();
    ASSERT_TRUE(popup->IsShown());
    const std::int64_t reward = popup->ShownReward();
    ASSERT_GT(reward, 0);
    const std::int64_t moneyBefore = CurrentFarm().ShownMoney();
    EXPECT_EQ(CurrentFarm().Money(), moneyBefore + reward) << "the level's reward is booked with the level";
    CloseLevelUpPopup();
    EXPECT_FALSE(popup->IsShown());
    ASSERT_EQ(Step(), Onboarding::ShowClearFirstOrder) << "closing the popup claimed the card";
    before = PlayTime();
    ClaimFirstRequest();
    Collect(before);
    ASSERT_EQ(Step(), Onboarding::ShowUnlockExpansion);
    EXPECT_FALSE(tutorial->clearFirstOrderStep.Get()->GetSceneObject().ActiveSelf());
    const std::int64_t requestReward = CurrentFarm().ShownMoney() - moneyBefore - reward;
    EXPECT_EQ(requestReward, first.MoneyReward()) << "the request paid on its own";
    EXPECT_EQ(SavedSlots(), std::set<int>{0}) << "the claimed slot got a regular request";
    GridExpansion& expansion = FirstExpansion();
    ASSERT_NE(expansion.handCanvas.Get(), nullptr);
    EXPECT_TRUE(expansion.handCanvas.Get()->ActiveSelf());
    auto* hand = expansion.handCanvas.Get()->GetComponentInChildren<OnboardingHand>();
    ASSERT_NE(hand, nullptr);
    EXPECT_TRUE(hand->animator.Get()->GetBool(OnboardingHand::Tap()));

    // Step 4: once the level that opens it is reached, a tap on the expansion unlocks it.
    ReachTheFirstExpansionsLevel();
    Collect(PlayTime());
    EXPECT_EQ(Step(), Onboarding::ShowUnlockExpansion) << "levelling up does not advance the tutorial";
    before = PlayTime();
    TapTheFirstExpansion();
    Collect(before);
    EXPECT_TRUE(expansion.Unlocked());
    EXPECT_EQ(Step(), Onboarding::OnBoardingCompleted);
    EXPECT_EQ(Onboarding::Instance(), tutorial) << "the tutorial removes itself only at the next start";
    EXPECT_EQ(Panel().CardCount(), 4u);
    EXPECT_EQ(SavedSlots(), (std::set<int>{0, 1, 2, 3}));

    const std::vector<std::string> expected = {
        "Onboarding:1_OnboardingStarted", "Onboarding:2_DragLand",     "Onboarding:3_LandPlacedOnGrid",
        "Onboarding:4_TapToSpeed",        "Onboarding:5_ClearOrder",   "Onboarding:7_NewLandPlaced",
        "Onboarding:7_OnboardingComplete"};
    std::vector<std::string> names;
    for (const auto& e : tutorialEvents) names.push_back(e.name);
    EXPECT_EQ(names, expected);
    double last = 0.0;
    for (const auto& e : tutorialEvents) {
        EXPECT_EQ(e.value, std::floor(e.value)) << e.name << ": whole seconds";
        EXPECT_GE(e.value, std::floor(e.earliest)) << e.name;
        EXPECT_LE(e.value, e.latest) << e.name;
        EXPECT_GE(e.value, last) << e.name;
        last = e.value;
    }
    ASSERT_EQ(tutorialEvents.size(), expected.size());
    EXPECT_GT(tutorialEvents[3].value, tutorialEvents[2].value) << "the harvests took seconds of play";

    // The save: written, reloaded into a new game, written again. The first reload only marks the save as
    // no longer the first launch's; every later round trip gives the very same text.
    engine->SendPause(true);
    std::string written = store->Persisted().at(std::string(SaveManager::PlayerPrefKey));
    const std::string firstLaunch = "\"isFirstLaunch\":true";
    ASSERT_NE(written.find(firstLaunch), std::string::npos);
    written.replace(written.find(firstLaunch), firstLaunch.size(), "\"isFirstLaunch\":false");
    Start();
    EXPECT_EQ(Onboarding::Instance(), nullptr) << "a finished tutorial is gone after a restart";
    EXPECT_EQ(Panel().CardCount(), 4u);
    engine->SendPause(true);
    EXPECT_EQ(store->Persisted().at(std::string(SaveManager::PlayerPrefKey)), written);
    Start();
    engine->SendPause(true);
    EXPECT_EQ(store->Persisted().at(std::string(SaveManager::PlayerPrefKey)), written);
    EXPECT_EQ(log.Count(platform::LogLevel::Error), 0u);
}

TEST_F(SecondHalf, RestartsInsideTheTutorialResumeAsStored) {
    Start();
    const std::string land = Content().levels.front().unlocks;

    // Quit at step 1: the land let go but not confirmed is gone and the tutorial shows step 0 again.
    ASSERT_NE(DragFromBar(BarButton(land), 3, 3), nullptr);
    ASSERT_EQ(Step(), Onboarding::ShowValidatePosition);
    engine->SendPause(true);
    Start();
    EXPECT_EQ(Step(), Onboarding::ShowDragLand);
    EXPECT_TRUE(Grid().PlacedObjects().empty());
    EXPECT_EQ(CurrentFarm().Money(), 50);
    ASSERT_NE(Onboarding::Instance(), nullptr);
    EXPECT_TRUE(Onboarding::Instance()->dragLandStep.Get()->GetSceneObject().ActiveSelf());
    EXPECT_EQ(TutorialEventNames(), std::vector<std::string>{"Onboarding:1_OnboardingStarted"});

    // Quit at step 3, before the claim: the overlay and the first request come back at once, the request
    // counter unchanged and no step recorded.
    Diorama* piece = PlaceFirstLand();
    ASSERT_NE(piece, nullptr);
    ASSERT_EQ(Step(), Onboarding::ShowTapToSpeed);
    TapUntilAPileOfFive();
    ASSERT_EQ(Step(), Onboarding::ShowClearFirstOrder);
    const std::int32_t counter = CurrentFarm().GetRequestManager()->NextRequestIndex();
    EXPECT_EQ(counter, 1);
    engine->SendPause(true);
    Start();
    Events().Clear();
    Seconds(0.5);
    EXPECT_EQ(Step(), Onboarding::ShowClearFirstOrder);
    EXPECT_TRUE(Onboarding::Instance()->clearFirstOrderStep.Get()->GetSceneObject().ActiveSelf());
    ASSERT_TRUE(Panel().Has(0));
    EXPECT_EQ(Panel().CardCount(), 1u);
    const RequestInfo& first = CurrentFarm().GetRequestManager()->firstRequest;
    EXPECT_EQ(Panel().RequestAt(0)->Targets()[0].count, first.CurrenciesCost()[0].count);
    EXPECT_EQ(CurrentFarm().GetRequestManager()->NextRequestIndex(), counter);
    EXPECT_TRUE(TutorialEventNames().empty());

    // Quit at step 4: the expansion's hand shows at once and no step is recorded; the request that replaced
    // the claimed one is saved, waits while the tutorial runs, and is back in its slot when the tutorial ends.
    ClaimFirstRequest();
    ASSERT_EQ(Step(), Onboarding::ShowUnlockExpansion);
    EXPECT_EQ(SavedSlots(), std::set<int>{0});
    const CurrentRequestData replacement = CurrentFarm().GetData()->requestsData.createdRequests.front();
    engine->SendPause(true);
    Start();
    Events().Clear();
    Seconds(0.5);
    EXPECT_EQ(Step(), Onboarding::ShowUnlockExpansion);
    EXPECT_TRUE(FirstExpansion().handCanvas.Get()->ActiveSelf());
    EXPECT_TRUE(TutorialEventNames().empty());
    EXPECT_EQ(Panel().CardCount(), 0u) << "saved requests wait for the tutorial's end";

    ReachTheFirstExpansionsLevel();
    TapTheFirstExpansion();
    ASSERT_EQ(Step(), Onboarding::OnBoardingCompleted);
    EXPECT_EQ(TutorialEventNames(),
              (std::vector<std::string>{"Onboarding:7_NewLandPlaced", "Onboarding:7_OnboardingComplete"}));
    EXPECT_EQ(Panel().CardCount(), 4u);
    EXPECT_EQ(SavedSlots(), (std::set<int>{0, 1, 2, 3}));
    ASSERT_TRUE(Panel().Has(0));
    const Request& back = *Panel().RequestAt(0);
    ASSERT_EQ(back.Targets().size(), replacement.requests.size());
    for (std::size_t i = 0; i < back.Targets().size(); ++i) {
        EXPECT_EQ(back.Targets()[i].resourceData->ID(), replacement.requests[i].resourceId);
        EXPECT_EQ(back.Targets()[i].count, replacement.requests[i].count);
    }
    EXPECT_EQ(log.Count(platform::LogLevel::Error), 0u);
}

TEST_F(SecondHalf, TheTruckOfAFinishedFarmLoadsTheNextWithItsLandsInStock) {
    Start();
    StartWith(OneHarvestShortOf(0, CurrentFarm().MaxLevel() - 1));
    ASSERT_EQ(CurrentFarm().Index(), 0);
    ASSERT_EQ(Grid().PlacedObjects().size(), 2u);
    const std::string land = Content().levels.front().unlocks;
    const std::int32_t inStock = Stock().GetLandCountById(land);

    // Before the last level a touch on the truck does nothing.
    Truck* truck = CurrentFarm().GetSceneObject().GetComponentInChildren<Truck>();
    ASSERT_NE(truck, nullptr);
    Tap(ScreenOf(truck->GetTransform().Position()));
    EXPECT_FALSE(truck->IsLeaving());

    FinishFarmThroughTheTruck();
    ASSERT_EQ(CurrentFarm().Index(), 1);
    EXPECT_EQ(Game().CurrentState(), GameState::Gameplay);
    EXPECT_EQ(CurrentFarm().Money(), 50) << "the next farm keeps its own money";
    EXPECT_EQ(Stock().GetLandCountById(land), inStock + 2) << "the placed lands came along in stock";
    for (const auto& r : Stock().GetData()->resources) EXPECT_EQ(r.count, 0) << r.id;
    EXPECT_TRUE(Grid().PlacedObjects().empty());
    const auto names = Events().Names();
    EXPECT_NE(std::find(names.begin(), names.end(), "Farm:0_Completed"), names.end());
    EXPECT_FALSE(Hud().SurveyPopup()->IsShown()) << "the survey waits for the third farm";
    EXPECT_EQ(log.Count(platform::LogLevel::Error), 0u);
}

TEST_F(SecondHalf, TheCoverFadesOverTheFarmSwitchAndAPauseInTheFadeStillSaves) {
    Start();
    StartWith(OneHarvestShortOf(0, CurrentFarm().MaxLevel() - 1));
    UITransition& cover = *Hud().Transition();
    const platform::CanvasGroup* fade = cover.fade.Get();
    ASSERT_NE(fade, nullptr);
    EXPECT_FALSE(cover.GetSceneObject().ActiveSelf()) << "gone once the first farm is shown";
    const std::string land = Content().levels.front().unlocks;
    const std::int32_t inStock = Stock().GetLandCountById(land);

    FinishFarmThroughTheTruck([&] {
        for (int frame = 0; frame < 600 && !cover.GetSceneObject().ActiveSelf(); ++frame) Frames(1);
        ASSERT_TRUE(cover.GetSceneObject().ActiveSelf()) << "the cover comes once the truck has left";
        Seconds(UITransition::FadeDuration * 0.5f);
        EXPECT_GT(fade->alpha, 0.05f) << "fading in";
        EXPECT_LT(fade->alpha, 0.95f);
        // The application goes to the background half-way through the fade: the game is written as it is.
        const std::size_t flushes = store->FlushCount();
        engine->SendPause(true);
        EXPECT_GT(store->FlushCount(), flushes);
        engine->SendPause(false);
        Seconds(UITransition::Duration - UITransition::FadeDuration * 0.5f);
        EXPECT_FLOAT_EQ(fade->alpha, 1.f) << "covering while the farm is exchanged";
    });
    ASSERT_EQ(CurrentFarm().Index(), 1);
    EXPECT_EQ(Game().CurrentState(), GameState::Gameplay);
    EXPECT_FALSE(cover.GetSceneObject().ActiveSelf()) << "faded out and gone";
    EXPECT_EQ(Stock().GetLandCountById(land), inStock + 2) << "the switch ran on through the pause";
    EXPECT_EQ(log.Count(platform::LogLevel::Error), 0u);
}

TEST_F(SecondHalf, TheSurveyShowsOnArrivalAtTheThirdFarmAndNeverAgain) {
    Start();
    StartWith(OneHarvestShortOf(1, Content().farms.at(1).maxLevel - 1));
    ASSERT_EQ(CurrentFarm().Index(), 1);
    EXPECT_FALSE(Hud().SurveyPopup()->IsShown());

    FinishFarmThroughTheTruck();
    ASSERT_EQ(CurrentFarm().Index(), 2);
    UISurveyPopup& survey = *Hud().SurveyPopup();
    EXPECT_TRUE(survey.IsShown());
    EXPECT_TRUE(SaveManager::saveContainer.progression.surveyShown);
    // This build has no survey address: the body thanks the player instead, with an OK under the text in
    // the middle of the body where the accept control would be.
    ASSERT_NE(survey.okButton.Get(), nullptr);
    EXPECT_FALSE(survey.invitation.Get()->ActiveInHierarchy());
    EXPECT_TRUE(survey.thanks.Get()->ActiveInHierarchy());
    Seconds(0.5);
    const platform::UiRect body = platform::RectTransform::Of(*survey.popup.Get()).ScreenRect();
    const platform::UiRect ok = platform::RectTransform::Of(survey.okButton.Get()->GetSceneObject()).ScreenRect();
    EXPECT_NEAR(ok.Center().x, body.Center().x, 1.f);
    EXPECT_LT(ok.Center().y, body.Center().y);
    EXPECT_GT(ok.min.y, body.min.y);
    // Its close control takes the tap over the farm and hides it; so does the OK.
    ASSERT_NE(survey.closeButton.Get(), nullptr);
    Tap(ScreenOf(*survey.closeButton.Get()));
    Seconds(0.5);
    EXPECT_FALSE(survey.IsShown());
    survey.Show();
    Seconds(0.5);
    Tap(ScreenOf(*survey.okButton.Get()));
    Seconds(0.5);
    EXPECT_FALSE(survey.IsShown());

    engine->SendPause(true);
    Start();
    ASSERT_EQ(CurrentFarm().Index(), 2);
    Seconds(2.0);
    EXPECT_FALSE(Hud().SurveyPopup()->IsShown());
    EXPECT_TRUE(SaveManager::saveContainer.progression.surveyShown);
    EXPECT_EQ(log.Count(platform::LogLevel::Error), 0u);
}

TEST_F(SecondHalf, TappingTheHarvestBubbleHarvestsItsGroup) {
    Start();
    StartWith(OneHarvestShortOf(0, 2));
    Diorama* piece = dynamic_cast<Diorama*>(Grid().TileAt(2, 2)->GridObject());
    ASSERT_NE(piece, nullptr);
    DioramaGroup* group = piece->Group();
    ASSERT_NE(group, nullptr);
    Seconds(piece->landData->ProductionTime() + 0.5);
    ASSERT_TRUE(group->CanHarvest());
    UIDioramaCooldown* bubble = dynamic_cast<UIDioramaCooldown*>(group->dioramaCooldown.Get());
    ASSERT_NE(bubble, nullptr);
    ASSERT_TRUE(bubble->Shown());
    platform::Button* button = bubble->button.Get();
    ASSERT_NE(button, nullptr);

    const std::string normal = piece->landData->ResourceData()->ID();
    const std::string rare = piece->landData->RareResourceData()->ID();
    const std::int32_t before = Stock().GetResourceCountById(normal) + Stock().GetResourceCountById(rare);
    input->Press(0, ScreenOf(*button));
    Frames(1);
    EXPECT_TRUE(button->IsPressed()) << "the press lands on the bubble, not on the land below";
    input->Release(0);
    Frames(2);
    EXPECT_FALSE(group->CanHarvest());
    Seconds(1.5);
    EXPECT_EQ(Stock().GetResourceCountById(normal) + Stock().GetResourceCountById(rare), before + 2);
}
