// Expansions and border blocks on a real 8 x 8 grid: tiles locked by trigger overlap, expansions opened by
// presses through the scripted touch source and the pointer event system, the saved open state.
#include "grid/GridProgression.h"

#include "analytics/DesignEventTracker.h"
#include "analytics/StudioAnalytics.h"
#include "animation/PropAnimation.h"
#include "content/FarmLayout.h"
#include "core/Farm.h"
#include "core/GameManager.h"
#include "core/Layer.h"
#include "core/PlayEvents.h"
#include "core/SaveContainer.h"
#include "core/SaveManager.h"
#include "economy/ExperienceManager.h"
#include "grid/Block.h"
#include "grid/GridExpansion.h"
#include "grid/GridManager.h"
#include "onboarding/Onboarding.h"
#include "ui/UIGridExpansion.h"

#include "platform/analytics/AnalyticsHub.h"
#include "platform/analytics/RecordingAnalytics.h"
#include "platform/camera/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/input/PointerEvents.h"
#include "platform/input/ScriptedInput.h"
#include "platform/input/TouchInput.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ShaderProperty.h"
#include "platform/render/TextLabel3D.h"
#include "platform/time/Clock.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace Agrimo;

namespace {

// Each test builds a complete farm scene on a manual clock, acts on it with a scripted finger, and
// reads the result from tiles, signs, save records and recorded analytics. The scene and the
// expected coverage both come from Layout(), so a changed rectangle moves both, while the tapped
// tiles are literals that have to be kept in step. The save container is static and shared, so its
// records must be written after the reset and before the first engine step. Tiles are locked only
// after a further step, which the scene's constructor also takes.
constexpr double Dt = 0.02;
// Used for both ends of the prop's delay range, which makes the wait exact instead of random.
constexpr float PropDelay = 0.1f;

// The three rectangles don't overlap: North covers x 0 to 7 and y 6 to 7, East x 6 to 7 and y 0 to
// 2, the border x 0 to 1 at y 0. The last number of an expansion is its level counted from one.
FarmRecord Layout() {
    FarmRecord f;
    f.columns = 8;
    f.rows = 8;
    f.tileSize = 1.3f;
    f.maxLevel = 10;
    f.expansions = {{"Expansion_North", {0, 6}, {8, 2}, 3}, {"Expansion_East", {6, 0}, {2, 3}, 2}};
    f.borderBlocks = {{"Border_Rocks", {0, 0}, {2, 1}, 0}};
    return f;
}

// Which block of Layout() covers cell (x, y): 0 and 1 the expansions, 2 the border, -1 none.
int BlockAt(int x, int y) {
    const FarmRecord f = Layout();
    // The far edges are excluded: East starts at y 0 with height 3, so (7, 2) is inside and (7, 3)
    // is free.
    auto inside = [&](const BlockRecord& b) {
        return x >= b.cell.x && y >= b.cell.y && x < b.cell.x + b.size.x && y < b.cell.y + b.size.y;
    };
    // The returned numbers index the blocks array in the coverage test, so the two orders have to
    // match.
    if (inside(f.expansions[0])) return 0;
    if (inside(f.expansions[1])) return 1;
    if (inside(f.borderBlocks[0])) return 2;
    return -1;
}

// Empties the shared save container once the scene's engine is gone, so no record reaches later tests.
struct ContainerReset {
    ContainerReset() { Corvel::SaveManager::saveContainer = {}; }
    // Members are destroyed in reverse order of declaration, so this runs after the engine and its
    // objects are gone.
    ~ContainerReset() { Corvel::SaveManager::saveContainer = {}; }
};

// The raw pointers own nothing; they refer to objects held by the engine and are valid only while
// it lives.
struct Scene {
    ContainerReset reset;  // first: outlives the engine
    platform::Engine engine{std::make_unique<platform::ManualClock>()};
    platform::ScriptedInput* input = nullptr;
    platform::Camera* camera = nullptr;
    platform::RecordingAnalytics* analytics = nullptr;
    GameManager* game = nullptr;
    ExperienceManager* experience = nullptr;
    Onboarding* tutorial = nullptr;
    Farm* farm = nullptr;
    GridManager* grid = nullptr;
    GridProgression* progression = nullptr;

    // farm lives in the save container, like the game's records.
    explicit Scene(int level, std::vector<GridExpansionData> saved = {}) {
        // Every name gets a layer index from 8 upwards before Layer::Load reads the table.
        int index = 8;
        for (const char* name : Layer::Names) engine.Layers().Define(index++, name);
        Layer::Load(engine.Layers());
        auto recording = std::make_unique<platform::RecordingAnalytics>();
        // The pointer has to be taken before the move, which leaves the unique_ptr empty.
        analytics = recording.get();
        engine.GetService<platform::AnalyticsHub>().SetService(std::move(recording));
        input = &engine.GetService<platform::TouchInput>().UseSource<platform::ScriptedInput>();
        engine.GetService<platform::PointerEvents>();

        auto& cam = engine.CreateObject("MainCamera");
        cam.GetTransform().SetPosition({0.f, 20.f, 0.f});
        cam.GetTransform().SetEulerAngles({90.f, 0.f, 0.f});
        camera = &cam.AddComponent<platform::Camera>();
        camera->isMain = true;
        camera->orthographic = true;
        camera->orthographicSize = 10.f;

        // Levels 0..9 need 10 XP each.
        std::vector<ExperienceLevel> levels(10, ExperienceLevel{0, 10, nullptr});
        auto& managers = engine.CreateObject("Managers");
        // The game manager first: the experience manager subscribes to it when it is created.
        game = &managers.AddComponent<GameManager>();
        // Ten levels of 10 XP each match the farm's maxLevel of 10 and the step size in LevelUpTo.
        experience = &managers.AddComponent<ExperienceManager>(levels);
        GameManager::Authored gm;
        gm.experienceManager = platform::Handle<ExperienceManager>(experience);
        game->SetAuthored(gm);
        tutorial = &managers.AddComponent<Onboarding>();
        managers.AddComponent<StudioAnalytics>();
        managers.AddComponent<PlayEvents>();
        managers.AddComponent<DesignEventTracker>();

        const FarmRecord record = Layout();
        // The record is captured by value, so the template keeps its own copy of the layout.
        auto tmpl = platform::MakeTemplate("Farm", [record](platform::SceneObject& root) {
            Farm::Authored a;
            a.maxLevel = record.maxLevel;
            root.AddComponent<Farm>(a);
            root.AddComponent<GridProgression>();
            auto& g = root.AddComponent<GridManager>();
            g.numberOfColumns = record.columns;
            g.numberOfRows = record.rows;
            g.tileSize = record.tileSize;
            // Fills gridExpansions from the record; the at(0) below would throw if it ran earlier.
            FarmLayout::Build(root, record);
            // One decoration on the north expansion's locked ground.
            GridExpansion& north = *root.GetComponent<GridProgression>()->gridExpansions.at(0).Get();
            // Parented to the locked ground, so hiding that ground hides the prop too, whatever
            // the prop's own active flag says.
            auto& prop = root.GetEngine().CreateObject("Prop", north.objectToHide.Get());
            prop.AddComponent<PropAnimation>().delay = {PropDelay, PropDelay};
        });
        auto& object = engine.Instantiate(tmpl);
        farm = object.GetComponent<Farm>();
        grid = object.GetComponent<GridManager>();
        progression = object.GetComponent<GridProgression>();
        grid->gridProgression = platform::Handle<GridProgression>(progression);
        // The game manager hands the managers and this farm (placed by hand) their records before the first
        // frame.
        auto& progress = Corvel::SaveManager::saveContainer.progression;
        // Counted from zero: Scene(1) is a player at displayed level 2, enough for East but not
        // for North.
        progress.experienceData.currentLevel = level;
        progress.farmsData.emplace_back();
        // Must come before the first step. An empty list stands for a new game, and the missing
        // records are then added as locked ones.
        progress.farmsData[0].gridData.gridProgressionData.gridExpansionsData = std::move(saved);
        engine.Step(Dt);
        game->FarmBegin.Raise(*farm);  // gives the experience manager the farm's level cap
        game->SetCurrentState(GameState::Gameplay);
        engine.Step(Dt);  // the trigger pass locks the tiles
    }

    GridExpansion& Expansion(std::size_t i) const { return *progression->Expansions().at(i).Get(); }
    platform::SceneObject& Prop() const { return *Expansion(0).objectToHide->FindChild("Prop"); }
    UIGridExpansion& Sign(std::size_t i) const { return *Expansion(i).GetSceneObject().GetComponentInChildren<UIGridExpansion>(true); }
    GridProgressionData& Saved() const {
        return Corvel::SaveManager::saveContainer.progression.farmsData[0].gridData.gridProgressionData;
    }
    // Any attached block counts, whether expansion or border.
    bool Locked(int x, int y) const { return grid->TileAt(x, y)->Block() != nullptr; }
    std::vector<std::string> Events() const {
        std::vector<std::string> names;
        for (const auto& e : analytics->Events()) {
            // Searching backwards from position 0 can match only at the start of the name, so this
            // is a prefix test that drops unrelated events.
            if (e.name.rfind("Expansion:", 0) == 0) names.push_back(e.name);
        }
        return names;
    }

    // A short press over tile (x, y), seen from the top-down camera.
    void Tap(int x, int y) {
        const auto& tile = *grid->TileAt(x, y);
        // Projects the tile's centre, not its origin, so the press doesn't fall on the edge
        // between two tiles.
        const glm::vec3 s = camera->WorldToScreenPoint(tile.GetTransform().Position() + tile.GetTileCenter());
        input->Press(0, {s.x, s.y});
        // Press and release need a frame each to be seen, so a tap takes 0.04 s of scene time.
        engine.Step(Dt);
        input->Release(0);
        engine.Step(Dt);
    }
    void Seconds(double s) { engine.StepSeconds(s, Dt); }
    void LevelUpTo(int level) {
        // One pass adds the 10 XP of one level, so going from 1 to 2 takes a single pass. The
        // limit of 100 keeps a level that never rises from hanging the test.
        for (int i = 0; i < 100 && experience->CurrentLevel() < level; ++i) experience->AddXP(10);
        // A fatal assertion in a helper leaves only the helper; the calling test carries on.
        ASSERT_EQ(experience->CurrentLevel(), level);
    }
};

}  // namespace

TEST(GridProgression, BlocksAndExpansionsLockExactlyTheTilesTheyCover) {
    Scene scene(0);
    ASSERT_EQ(scene.progression->Expansions().size(), 2u);
    ASSERT_NE(scene.progression->LoadedData(), nullptr);
    // Same order as the numbers from BlockAt().
    const Block* blocks[] = {&scene.Expansion(0), &scene.Expansion(1), scene.progression->outBorderBlocks[0].Get()};
    for (int x = 0; x < 8; ++x) {
        for (int y = 0; y < 8; ++y) {
            const int b = BlockAt(x, y);
            const auto& tile = *scene.grid->TileAt(x, y);
            // Of the 64 tiles, 16 belong to North, 6 to East and 2 to the border, which leaves 40
            // that must have no block.
            EXPECT_EQ(tile.Block(), b < 0 ? nullptr : blocks[b]) << "tile " << x << ", " << y;
            EXPECT_EQ(tile.IsAvailable(nullptr), b < 0) << "tile " << x << ", " << y;
        }
    }
    EXPECT_EQ(scene.Expansion(0).GetSceneObject().Name(), "Expansion_North");
    EXPECT_EQ(scene.Sign(0).levelText->text, "3");
    EXPECT_EQ(scene.Sign(1).levelText->text, "2");
}

TEST(GridProgression, SavedRecordsArePaddedWithLockedOnesAndExtraRecordsAreKept) {
    {
        // Each scene has its own scope, because a second one alive at the same time would clear
        // the container the first still uses.
        Scene scene(0);
        ASSERT_EQ(scene.Saved().gridExpansionsData.size(), 2u);
        EXPECT_FALSE(scene.Saved().gridExpansionsData[0].isUnlocked);
        EXPECT_FALSE(scene.Saved().gridExpansionsData[1].isUnlocked);
    }
    {
        // The third record has no expansion in the layout. It must be kept as saved and must not
        // open either of the two real ones.
        Scene scene(0, {{false}, {false}, {true}});
        ASSERT_EQ(scene.Saved().gridExpansionsData.size(), 3u);
        EXPECT_TRUE(scene.Saved().gridExpansionsData[2].isUnlocked);
        EXPECT_TRUE(scene.Locked(0, 7));
    }
}

TEST(GridExpansion, APressBeforeTheLevelShakesTheSignAndOpensNothing) {
    Scene scene(1);  // North needs level 3, that is zero-based 2
    EXPECT_FALSE(scene.Sign(0).IsPunching());
    EXPECT_TRUE(scene.Sign(0).lockImages->ActiveSelf());
    EXPECT_FALSE(scene.Sign(0).unlockImages->ActiveSelf());
    scene.Tap(3, 7);
    EXPECT_TRUE(scene.Sign(0).IsShaking());
    // Longer than a whole reveal, so one started by mistake would have opened the tiles by now.
    scene.Seconds(1.0);
    EXPECT_FALSE(scene.Expansion(0).Unlocked());
    EXPECT_FALSE(scene.Expansion(0).IsUnlocking());
    EXPECT_TRUE(scene.Locked(3, 7));
    EXPECT_TRUE(scene.Events().empty());
}

TEST(GridExpansion, ReachingTheLevelMakesTheSignPunchAndAPressOpensTheTilesAfterTheReveal) {
    Scene scene(1);
    // Refused at this level; it starts the shake that reaching the level must then stop.
    scene.Tap(3, 7);
    scene.LevelUpTo(2);
    EXPECT_TRUE(scene.Sign(0).IsPunching());
    EXPECT_FALSE(scene.Sign(0).IsShaking());  // showing the openable look stops a refusal
    EXPECT_FALSE(scene.Sign(0).lockImages->ActiveSelf());
    EXPECT_TRUE(scene.Sign(0).unlockImages->ActiveSelf());

    scene.Tap(3, 7);
    // The press sets and saves the open state at once, while the tiles stay locked until the
    // reveal ends.
    EXPECT_TRUE(scene.Expansion(0).Unlocked());
    EXPECT_TRUE(scene.Saved().gridExpansionsData[0].isUnlocked);
    EXPECT_TRUE(scene.Expansion(0).IsUnlocking());
    scene.Tap(2, 6);  // the second press during the reveal is ignored
    EXPECT_TRUE(scene.Locked(3, 7));
    scene.Seconds(0.5);
    // About 0.58 s after the opening press, counting both taps.
    EXPECT_TRUE(scene.Locked(3, 7));
    EXPECT_EQ(scene.Events(), std::vector<std::string>{"Expansion:Expansion_North"});

    // Brings the time since the press to about 0.98 s, by which the reveal must be over.
    scene.Seconds(0.4);
    for (int x = 0; x < 8; ++x) {
        for (int y = 6; y < 8; ++y) EXPECT_TRUE(scene.grid->TileAt(x, y)->IsAvailable(nullptr)) << x << ", " << y;
    }
    EXPECT_TRUE(scene.Locked(7, 2));  // the other expansion is untouched
    GridExpansion& north = scene.Expansion(0);
    EXPECT_FALSE(north.colliderGo);
    EXPECT_FALSE(north.objectToHide->ActiveSelf());
    EXPECT_TRUE(north.confettiFX->ActiveSelf());
    EXPECT_FALSE(scene.Sign(0).IsPunching());
    EXPECT_FLOAT_EQ(north.ground->GetTransform().LocalPosition().y, GridExpansion::GroundPositionY);
    platform::MaterialPropertyBlock block;
    // The unlocked colour is set as a per-renderer override, so it is read from the property block
    // and not from the material.
    north.ground->GetPropertyBlock(block);
    EXPECT_EQ(block.GetColor(GridExpansion::Emission()), north.groundUnlockedColor);
    // Neither the ignored press nor the end of the reveal may add a second event.
    EXPECT_EQ(scene.Events().size(), 1u);
}

TEST(GridExpansion, TheLockedGroundsPropsShrinkAwayDuringTheReveal) {
    Scene scene(5);
    platform::SceneObject& prop = scene.Prop();
    scene.Tap(3, 7);  // the press, then one frame
    // Only 0.04 s have passed, less than the 0.1 s delay, so the scale is untouched.
    EXPECT_FLOAT_EQ(prop.GetTransform().LocalScale().x, 1.f) << "waits for its delay";
    // Together with the tap's 0.04 s this lands shortly after the middle of the shrink, where the
    // scale must lie strictly between 1 and 0.
    scene.Seconds(PropDelay + 0.5 * PropAnimation::HideDuration);
    const float midway = prop.GetTransform().LocalScale().x;
    EXPECT_GT(midway, 0.f);
    EXPECT_LT(midway, 1.f);
    EXPECT_TRUE(prop.ActiveSelf());
    scene.Seconds(0.5 * PropAnimation::HideDuration + 0.05);
    EXPECT_FALSE(prop.ActiveSelf()) << "gone before the tiles open";
    // The parent is still active, so the prop was switched off by its own animation.
    EXPECT_TRUE(scene.Expansion(0).objectToHide->ActiveSelf());
    EXPECT_TRUE(scene.Locked(3, 7));
}

TEST(GridExpansion, ExpansionsOpenInAnyOrderAndNotDuringSelection) {
    Scene scene(1);  // East (level 2) is openable, North is not
    EXPECT_TRUE(scene.Sign(1).IsPunching());
    scene.game->SetCurrentState(GameState::Selection);
    // Tile (7, 1) belongs to East, whose level is already reached, so only the Selection state can
    // refuse this press.
    scene.Tap(7, 1);
    EXPECT_FALSE(scene.Expansion(1).Unlocked());
    scene.game->SetCurrentState(GameState::Gameplay);
    scene.Tap(7, 1);
    scene.Seconds(1.0);
    EXPECT_FALSE(scene.Locked(7, 1));
    EXPECT_TRUE(scene.Locked(3, 7));
    EXPECT_TRUE(scene.Locked(0, 0));  // border blocks never open
}

TEST(GridExpansion, OpeningAdvancesTheTutorialOnlyAtItsExpansionStep) {
    struct Case {
        int step;
        int after;
    };
    // The first case is the expansion step, which has to move on; the second is another step,
    // which has to stay.
    for (const Case c : {Case{Onboarding::ShowUnlockExpansion, Onboarding::OnBoardingCompleted},
                         Case{Onboarding::ShowClearFirstOrder, Onboarding::ShowClearFirstOrder}}) {
        Scene scene(5);
        scene.tutorial->SetCurrentStep(c.step);
        scene.Tap(3, 7);
        // Checked two frames after the press, so the step advances with the press and not at the
        // end of the reveal.
        EXPECT_EQ(scene.tutorial->GetCurrentStep(), c.after) << "step " << c.step;
    }
}

TEST(GridExpansion, AnOpenStateSurvivesTheSaveTextAndComesBackWithoutAnyShow) {
    std::string text;
    {
        Scene scene(5);
        scene.Tap(3, 7);
        scene.Seconds(1.0);
        // The text has to be taken inside the scope, since the scene's end clears the container.
        text = Corvel::SaveManager::saveContainer.ToText();
    }
    // Read into a separate container, because the next scene clears the shared one before it
    // stores its records.
    Corvel::SaveContainer restored;
    platform::ReadErrors errors;
    ASSERT_TRUE(Corvel::SaveContainer::FromText(text, restored, errors));
    Scene scene(5, restored.progression.farmsData.at(0).gridData.gridProgressionData.gridExpansionsData);
    EXPECT_TRUE(scene.Expansion(0).Unlocked());
    EXPECT_FALSE(scene.Expansion(1).Unlocked());
    EXPECT_FALSE(scene.Locked(3, 7));
    EXPECT_TRUE(scene.Locked(7, 1));
    EXPECT_FALSE(scene.Expansion(0).objectToHide->ActiveSelf());
    EXPECT_FALSE(scene.Expansion(0).confettiFX->ActiveSelf());
    // Well past the prop's 0.1 s delay, so an animation started by loading would show in the
    // scale.
    scene.Seconds(0.5);
    EXPECT_FLOAT_EQ(scene.Prop().GetTransform().LocalScale().x, 1.f) << "props of an open record are not animated";
    EXPECT_FLOAT_EQ(scene.Expansion(0).ground->GetTransform().LocalPosition().y, GridExpansion::GroundPositionY);
    // Each scene has its own recorder, so this sees only what loading raised, not the event of the
    // original opening.
    EXPECT_TRUE(scene.Events().empty());
}
