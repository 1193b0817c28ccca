// A land kind that exists only in data: one record in a data folder of its own and an art builder registered
// by name (a stub here). It is bought, placed, merged, upgraded on its own cost step, saved under its number
// and name, and comes back merged after a restart, like a shipped kind.
#include "GameSession.h"

#include "content/art/LandArt.h"
#include "content/art/LandDressing.h"
#include "core/LandKinds.h"
#include "core/Localization.h"
#include "core/ProductionCycle.h"
#include "dioramas/DioramaGroup.h"
#include "economy/UpgradeManager.h"
#include "ui/UIInventory.h"

#include "platform/json/Json.h"
#include "platform/ui/ScrollView.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using namespace scenario;

constexpr Type Pear = static_cast<Type>(8);

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// What the stub builder dressed.
struct Dressed {
    int pieces = 0;
    int bridges = 0;
};
Dressed& StubCalls() {
    static Dressed dressed;
    return dressed;
}

// A plain slab in a colour of its own, counting its calls.
void RegisterStubArt() {
    const LandArt::Builder slab = LandDressing::Slabbed(SlabLook{"TestStub", {0.8f, 0.9f, 0.4f, 1.f}}, nullptr);
    LandArt::Register("TestStub", LandArt::Builder{
                                      [slab](Diorama& piece, platform::SceneObject& rotating,
                                             const std::vector<glm::ivec2>& cells, float tileSize) {
                                          ++StubCalls().pieces;
                                          slab.piece(piece, rotating, cells, tileSize);
                                      },
                                      [slab](DioramaMergePart& part, float tileSize) {
                                          ++StubCalls().bridges;
                                          slab.bridge(part, tileSize);
                                      }});
}

// The shipped data with the lands of the test data folder appended to lands.json.
const GameContent& ContentWithPear() {
    static const GameContent content = [] {
        RegisterStubArt();
        ContentLoader::Texts files;
        for (const auto& entry : std::filesystem::directory_iterator(AGRIMO_DATA_DIR_DEFAULT)) {
            files[entry.path().filename().string()] = ReadFile(entry.path());
        }
        platform::Json lands = *platform::ParseJson(files["lands.json"]).value;
        const platform::Json extra =
            *platform::ParseJson(ReadFile(std::filesystem::path(AGRIMO_TEST_FIXTURES_DIR) / "land-kind/lands.json")).value;
        for (const auto& land : extra) lands.push_back(land);
        files["lands.json"] = platform::DumpJson(lands);
        auto r = ContentLoader::LoadTexts(files);
        if (!r) throw std::runtime_error(r.error);
        return *r.content;
    }();
    return content;
}

struct LandKindFromData : GameSession {
    LandKindFromData() { content = &ContentWithPear(); }

    // The new kind's button follows the shipped ones: a finger swipes the bar along until it shows.
    void ScrollBarToItsEnd() {
        const platform::UiRect view =
            platform::RectTransform::Of(Hud().UIInventory()->scrollRect->GetSceneObject()).ScreenRect();
        const glm::vec2 start = ScreenOf(BarButton("WheatLand"));
        input->Press(0, start);
        Frames(1);
        for (int f = 1; f <= 10; ++f) {
            input->MoveTo(0, start - glm::vec2(0.08f * float(f) * (view.max.x - view.min.x), 0.f));
            Frames(1);
        }
        input->Release(0);
        Seconds(1.5);
        ASSERT_TRUE(view.Contains(ScreenOf(BarButton("PearLand")))) << "the swipe did not bring the button in";
    }
    // The tests after this one play the shipped kinds only.
    ~LandKindFromData() override {
        engine.reset();
        LandKinds::Install(LandKinds::Shipped());
    }
};

TEST_F(LandKindFromData, IsPlacedMergedUpgradedSavedAndRestoredLikeAShippedKind) {
    Corvel::SaveContainer save = TutorialDone();
    save.progression.experienceData.currentLevel = 1;  // the level the record unlocks it at
    save.progression.farmsData.resize(1);
    save.progression.farmsData[0].money = 1000;
    StartWith(save);
    EXPECT_EQ(TypeName(Pear), "Pear");
    EXPECT_EQ(Localization::LandName(Pear), "Pear");

    const int piecesBefore = StubCalls().pieces;
    ScrollBarToItsEnd();
    Diorama* first = DragFromBar("PearLand", 4, 4);
    ASSERT_NE(first, nullptr);
    TapValidate(*first);
    Diorama* second = DragFromBar("PearLand", 5, 4);
    ASSERT_NE(second, nullptr);
    TapValidate(*second);
    ASSERT_EQ(PieceOn(4, 4), first);
    ASSERT_EQ(PieceOn(5, 4), second);
    EXPECT_EQ(first->Type(), Pear);
    EXPECT_EQ(CurrentFarm().Money(), 1000 - 2 * 5) << "two bought at the record's price";
    DioramaGroup* group = first->Group();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(second->Group(), group) << "neighbours of the new kind merge";
    EXPECT_EQ(group->SpawnedParts().size(), 1u) << "one bridge joins the pair";
    EXPECT_GE(StubCalls().pieces - piecesBefore, 2) << "its pieces come from the builder the record names";
    EXPECT_GE(StubCalls().bridges, 1);
    EXPECT_FLOAT_EQ(group->CurrentCenter().y, 2.5f) << "the record's popup height";
    EXPECT_FLOAT_EQ(group->CurrentSpeedProduction(), 4.f);

    // Its own cost step: e = (2.5 x 0.2 + 0.8) x 1 + 3.9 = 5.2; exp(5.2) / 100 = 1.81 rounds to 2, so 200.
    UpgradeManager& upgrades = *Game().GetUpgradeManager();
    EXPECT_EQ(upgrades.GetNextUpgradeCostByType(Pear), 200);
    ASSERT_TRUE(upgrades.CanUpgrade(Pear));
    upgrades.UpgradeByType(Pear);
    EXPECT_EQ(group->CurrentLevel(), 1);
    EXPECT_FLOAT_EQ(group->CurrentSpeedProduction(), ProductionCycle::Seconds(4.f, 1));
    EXPECT_EQ(upgrades.GetCurrentValueByType(Pear, UpgradeManager::UpgradeType::Speed), " 3.6s");

    // Saved as its number on the grid and its name among the upgrades; the pair comes back merged.
    engine->SendPause(true);
    const std::string text = store->Persisted().at(std::string(Corvel::SaveManager::PlayerPrefKey));
    EXPECT_NE(text.find(R"("Y":4,"YRotation":0.0,"Type":8})"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("None":0,"Pear":1})"), std::string::npos) << text;
    Start();
    ASSERT_NE(PieceOn(4, 4), nullptr);
    ASSERT_NE(PieceOn(5, 4), nullptr);
    EXPECT_EQ(PieceOn(4, 4)->Type(), Pear);
    ASSERT_NE(PieceOn(4, 4)->Group(), nullptr);
    EXPECT_EQ(PieceOn(4, 4)->Group(), PieceOn(5, 4)->Group());
    EXPECT_EQ(PieceOn(4, 4)->Group()->CurrentLevel(), 1);
    EXPECT_EQ(log.Count(platform::LogLevel::Error), 0u);
}

// Data that drops a kind again: the pieces and stock of that kind go, the rest of the farm stays, and the
// text as it was is kept aside.
TEST_F(LandKindFromData, ASaveOfAKindTheDataNoLongerHasKeepsTheRestOfTheFarm) {
    Corvel::SaveContainer save = TutorialDone();
    save.progression.experienceData.currentLevel = 1;
    save.progression.farmsData.resize(1);
    save.progression.farmsData[0].money = 1000;
    StartWith(save);
    ScrollBarToItsEnd();
    Diorama* pear = DragFromBar("PearLand", 4, 4);
    ASSERT_NE(pear, nullptr);
    TapValidate(*pear);
    ASSERT_EQ(PieceOn(4, 4), pear);
    Stock().AddLandCount("PearLand", Pear);
    engine->SendPause(true);
    const std::string withPear = store->Persisted().at(std::string(Corvel::SaveManager::PlayerPrefKey));

    content = &Content();
    Start();
    EXPECT_EQ(PieceOn(4, 4), nullptr) << "no piece of a kind the data does not have";
    EXPECT_EQ(Stock().GetLandCountById("PearLand"), 0);
    EXPECT_EQ(CurrentFarm().Money(), 1000 - 5) << "the rest of the progress stays";
    EXPECT_EQ(Experience().CurrentLevel(), 1);
    EXPECT_EQ(store->Get(Corvel::SaveManager::DamagedKey).value_or(""), withPear) << "the text as it was is kept aside";
    engine->SendPause(true);
    const std::string without = store->Persisted().at(std::string(Corvel::SaveManager::PlayerPrefKey));
    EXPECT_EQ(without.find("Pear"), std::string::npos) << without;
}

}  // namespace
