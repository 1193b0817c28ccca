/*
 * Checks how the visible part of a list item travels when its layout slot changes place, using a
 * manual clock to sample each phase. Each test builds its own RowScene, starts a move or a
 * removal, steps time and then looks at the part's parent, its position or scale, and the end
 * callback. The timeline expected of a plain move is a wait of 0.3 s under the panel, then a glide
 * of 0.25 s back onto the slot.
 */
#include "ui/LayoutItemAnimation.h"
#include "ui/UIManager.h"
#include "ui/UIRequests.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <memory>
#include <vector>

using namespace Agrimo;

namespace {

// Checks near the end of a plain move keep about three of these frames (0.05 s) or more away from
// it, so a frame of rounding cannot flip them.
constexpr double Frame = 1.0 / 60.0;

// A row of three 100-unit slots in a layout group, each with a visible part carrying the animation, and the
// requests panel the parts hang under while they glide.
struct RowScene {
    platform::Engine engine{std::make_unique<platform::ManualClock>()};
    platform::SceneObject* panel = nullptr;
    std::vector<platform::SceneObject*> slots;
    std::vector<LayoutItemAnimation*> items;

    RowScene() {
        engine.GetService<platform::UiSystem>();
        auto& canvas = engine.CreateObject("Canvas");
        canvas.AddComponent<platform::Canvas>();
        platform::RectTransform::Of(canvas);
        panel = &engine.CreateObject("Requests", &canvas);
        platform::RectTransform::Of(*panel).SetSize({600.f, 200.f});
        auto& requests = panel->AddComponent<UIRequests>();
        auto& row = engine.CreateObject("Row", panel);
        platform::RectTransform::Of(row).SetSize({600.f, 200.f});
        row.AddComponent<platform::HorizontalLayoutGroup>();
        for (int i = 0; i < 3; ++i) {
            auto& slot = engine.CreateObject("Slot", &row);
            platform::RectTransform::Of(slot).SetSize({100.f, 100.f});
            auto& visible = engine.CreateObject("Visible", &slot);
            platform::RectTransform::Of(visible).SetSize({100.f, 100.f});
            auto& item = visible.AddComponent<LayoutItemAnimation>();
            // Names the slot as the place to return to. The link is needed because the part is not
            // a child of its slot while it glides.
            item.parent = platform::Handle<platform::RectTransform>(&platform::RectTransform::Of(slot));
            slots.push_back(&slot);
            items.push_back(&item);
        }
        UIManager::Authored hud;
        // Registers the panel with the HUD; the tests expect a moving part to be reparented to
        // exactly this object.
        hud.uiRequests = platform::Handle<UIRequests>(&requests);
        canvas.AddComponent<UIManager>(std::move(hud));
        // Runs one frame without passing time, so the row is laid out before a test records its
        // starting positions.
        engine.Step(0.f);
    }

    static glm::vec3 Pos(const platform::SceneObject& o) { return o.GetTransform().Position(); }
    static glm::vec3 Pos(const LayoutItemAnimation& a) { return a.GetTransform().Position(); }
    void Seconds(double s) { engine.StepSeconds(s, Frame); }
};

}  // namespace

TEST(LayoutItemAnimation, LeavesTheLayoutWaitsThenGlidesOntoItsNewSlot) {
    RowScene s;
    LayoutItemAnimation& last = *s.items[2];
    const glm::vec3 before = RowScene::Pos(last);
    int ends = 0;

    // The first slot leaves the row: the last slot jumps one place left, its visible part must not.
    s.slots[0]->SetActive(false);
    // Called before any frame has run since the slot left, so the part has to hold the place it
    // had in the old layout.
    last.Move(false, [&] { ++ends; });
    s.Seconds(0.05);
    EXPECT_EQ(&last.GetSceneObject().GetTransform().Parent()->Owner(), s.panel);
    EXPECT_NEAR(glm::distance(RowScene::Pos(last), before), 0.f, 1e-3f);
    const glm::vec3 goal = RowScene::Pos(*s.slots[2]);
    // Makes sure the slot really moved. Otherwise the checks for standing still would prove
    // nothing and the division below could be by zero.
    ASSERT_GT(glm::distance(goal, before), 50.f);

    s.Seconds(0.2);  // still in the settle wait
    EXPECT_NEAR(glm::distance(RowScene::Pos(last), before), 0.f, 1e-3f);
    // The total is now 0.05 + 0.2 + 0.175 = 0.425 s, which is 0.125 s into the 0.25 s glide. The
    // wide bounds below leave room for easing.
    s.Seconds(0.175);  // half way through the glide
    const float travelled = glm::distance(RowScene::Pos(last), before) / glm::distance(goal, before);
    EXPECT_GT(travelled, 0.2f);
    EXPECT_LT(travelled, 0.8f);
    EXPECT_EQ(ends, 0);

    s.Seconds(0.2);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(&last.GetSceneObject().GetTransform().Parent()->Owner(), s.slots[2]);
    EXPECT_EQ(last.GetTransform().LocalPosition(), glm::vec3(0.f));
    // Runs on well past the end to show that the callback fires once and is not repeated.
    s.Seconds(0.5);
    EXPECT_EQ(ends, 1);
}

TEST(LayoutItemAnimation, FollowsASlotThatMovesAgainDuringTheGlide) {
    RowScene s;
    LayoutItemAnimation& last = *s.items[2];
    const glm::vec3 before = RowScene::Pos(last);
    s.slots[0]->SetActive(false);
    bool ended = false;
    last.Move(false, [&] { ended = true; });
    s.Seconds(0.3 + 0.1);
    s.slots[1]->SetActive(false);  // the slot moves again, now to the first place
    // Forces the layout now, so that goal is the slot's new place and not the one it had before
    // the second slot left.
    platform::RectTransform::Of(*s.slots[2]).Refresh();
    const glm::vec3 goal = RowScene::Pos(*s.slots[2]);
    s.Seconds(0.1);
    EXPECT_FALSE(ended);
    s.Seconds(0.1);
    ASSERT_TRUE(ended);
    EXPECT_NEAR(glm::distance(RowScene::Pos(last), goal), 0.f, 1e-3f);
    // Two places of 100 units lie between start and goal; more than 150 rules out an item that
    // stopped at the slot's first new place.
    EXPECT_GT(glm::distance(goal, before), 150.f);
}

TEST(LayoutItemAnimation, FirstMoveWaitsForTheLayoutBeforeLeavingIt) {
    RowScene s;
    LayoutItemAnimation& item = *s.items[1];
    bool ended = false;
    item.Move(true, [&] { ended = true; });
    // A first move has an extra short wait in front: the part is still in its slot at 0.05 s and
    // under the panel by 0.15 s.
    s.Seconds(0.05);
    EXPECT_EQ(&item.GetSceneObject().GetTransform().Parent()->Owner(), s.slots[1]);
    s.Seconds(0.1);
    EXPECT_EQ(&item.GetSceneObject().GetTransform().Parent()->Owner(), s.panel);
    s.Seconds(0.3 + 0.25 + 0.05);
    EXPECT_TRUE(ended);
    EXPECT_EQ(&item.GetSceneObject().GetTransform().Parent()->Owner(), s.slots[1]);
}

TEST(LayoutItemAnimation, MovesRunningTogetherEachEndOnTheSlot) {
    RowScene s;
    LayoutItemAnimation& last = *s.items[2];
    int ends = 0;
    last.Move(false, [&] { ++ends; });
    s.Seconds(0.2);
    s.slots[0]->SetActive(false);
    // Starts 0.2 s after the first move, so the ends fall near 0.55 s and 0.75 s. The checks at
    // 0.6 s and 1.0 s see one callback, then both: the second move does not cancel the first.
    last.Move(false, [&] { ++ends; });
    s.Seconds(0.4);
    EXPECT_EQ(ends, 1);
    s.Seconds(0.4);
    EXPECT_EQ(ends, 2);
    EXPECT_EQ(&last.GetSceneObject().GetTransform().Parent()->Owner(), s.slots[2]);
    EXPECT_NEAR(glm::distance(RowScene::Pos(last), RowScene::Pos(*s.slots[2])), 0.f, 1e-3f);
}

TEST(LayoutItemAnimation, RemoveShrinksAwayAndStopsLaterMoves) {
    RowScene s;
    LayoutItemAnimation& item = *s.items[1];
    const glm::vec3 before = RowScene::Pos(item);
    int removed = 0, moved = 0;
    item.Remove([&] { ++removed; });
    EXPECT_TRUE(item.IsRemoving());
    s.Seconds(0.2);
    EXPECT_EQ(removed, 0);
    s.Seconds(0.1);
    EXPECT_EQ(removed, 1);
    EXPECT_EQ(item.GetTransform().LocalScale(), glm::vec3(0.f));

    s.slots[0]->SetActive(false);
    // After a removal a move is ignored altogether: its callback stays silent for longer than a
    // whole move takes, and the part never leaves its slot.
    item.Move(false, [&] { ++moved; });
    s.Seconds(1.0);
    EXPECT_EQ(moved, 0);
    EXPECT_EQ(&item.GetSceneObject().GetTransform().Parent()->Owner(), s.slots[1]);
    EXPECT_NEAR(glm::distance(RowScene::Pos(item), before), 100.f, 1e-3f);  // carried by its slot, not glided
}

TEST(LayoutItemAnimation, ItemGlidingOutsideItsSlotGoesWithTheSlot) {
    RowScene s;
    LayoutItemAnimation& item = *s.items[2];
    // The item is destroyed along with its slot, so afterwards only this handle may be asked about
    // it; the plain reference would dangle.
    auto handle = platform::Handle<LayoutItemAnimation>(&item);
    bool ended = false;
    item.Move(false, [&] { ended = true; });
    s.Seconds(0.1);
    ASSERT_EQ(&item.GetSceneObject().GetTransform().Parent()->Owner(), s.panel);
    // The part hangs under the panel at this point, so destroying the slot does not reach it
    // through the object tree.
    s.slots[2]->Destroy();
    // Brings the total to 0.6 s, past the 0.55 s at which the callback would have fired had the
    // move lived on.
    s.Seconds(0.5);
    EXPECT_EQ(handle.Get(), nullptr);
    EXPECT_FALSE(ended);
}
