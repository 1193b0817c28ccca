/*
 * Covers the list that keeps one counter per resource, and the canvas that holds on to a camera.
 * For the list, a scene supplies an initially hidden parent and a template, and the tests add,
 * look up and remove resources while watching the parent's children. For the canvas, one test
 * destroys the main camera and checks what is left.
 */
#include "ui/UIItem.h"
#include "ui/UIItemObjectCanvas.h"
#include "ui/UIItems.h"

#include "platform/camera/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Image.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Agrimo;

namespace {

// Builds a new record on each call, so two calls with one ID give distinct objects that are equal
// only by ID.
ResourceDataRef Resource(const char* id) {
    return std::make_shared<const ResourceData>(ResourceData::Authored{id, 1, 1, std::string(id) + "Icon", nullptr});
}

// Member order matters: the engine must be constructed first, and the parent must exist before the
// list that takes its handle.
struct ItemsScene {
    platform::Engine engine{std::make_unique<platform::ManualClock>()};
    platform::SceneObject& parent = engine.CreateObject("Items");
    UIItems& items = engine.CreateObject("List").AddComponent<UIItems>(UIItems::Authored{
        parent.GetHandle(), platform::MakeTemplate("Counter", [](platform::SceneObject& o) {
            auto& icon = o.GetEngine().CreateObject("Icon", &o).AddComponent<platform::Image>();
            o.AddComponent<UIItem>().icon = platform::Handle<platform::Image>(&icon);
        })});
};

}  // namespace

TEST(UIItems, CountersAreMadeOnDemandOnePerResourceAndShowTheirParent) {
    ItemsScene s;
    EXPECT_FALSE(s.parent.ActiveSelf());
    const ResourceDataRef wheat = Resource("Wheat"), honey = Resource("Honey");

    UIItem* got = s.items.Get(wheat);
    ASSERT_NE(got, nullptr);
    EXPECT_TRUE(s.parent.ActiveSelf());
    EXPECT_TRUE(got->GetSceneObject().ActiveInHierarchy());
    EXPECT_EQ(&got->GetTransform().Parent()->Owner(), &s.parent);
    EXPECT_EQ(got->Count(), 0);
    EXPECT_EQ(got->IconSprite(), "WheatIcon");

    // Same ID, another record object: the same counter.
    EXPECT_EQ(s.items.Add(Resource("Wheat"), 5), got);
    // 5 from the other record plus 2 from this one gives 7, which proves both reached one counter.
    EXPECT_EQ(s.items.Add(wheat, 2)->Count(), 7);
    UIItem* other = s.items.Add(honey, 3);
    EXPECT_NE(other, got);
    EXPECT_EQ(s.items.Count(), 2u);
    EXPECT_EQ(s.parent.ChildCount(), 2u);
}

TEST(UIItems, RemoveLowersAnExistingCounterAndIgnoresOthers) {
    ItemsScene s;
    const ResourceDataRef wheat = Resource("Wheat");
    UIItem* counter = s.items.Add(wheat, 4);
    s.items.Remove(*wheat, 4);
    EXPECT_EQ(counter->Count(), 0);
    EXPECT_EQ(s.items.Get(wheat), counter);  // a counter at zero stays
    // Honey has no counter, and removing it must not create one.
    s.items.Remove(*Resource("Honey"), 1);
    EXPECT_EQ(s.items.Count(), 1u);
    EXPECT_EQ(s.parent.ChildCount(), 1u);
}

TEST(UIItemObjectCanvas, KeepsTheMainCameraFoundAtCreation) {
    platform::Engine engine{std::make_unique<platform::ManualClock>()};
    auto& camera = engine.CreateObject("Main").AddComponent<platform::Camera>();
    camera.isMain = true;
    engine.CreateObject("Other").AddComponent<platform::Camera>();
    auto& canvas = engine.CreateObject("ItemCanvas").AddComponent<UIItemObjectCanvas>();
    EXPECT_EQ(canvas.GetCamera(), &camera);
    camera.GetSceneObject().Destroy();
    // The canvas is read only after a step has followed the destruction. The second camera is
    // still there, so null shows that the canvas does not look for a replacement.
    engine.Step(0.f);
    EXPECT_EQ(canvas.GetCamera(), nullptr);
}
