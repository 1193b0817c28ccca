#include "UiTestScene.h"

#include "platform/camera/Camera.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectMask.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform;
using namespace platform::test;

class UiSystemTest : public UiScene {
protected:
    UiSystem& ui = engine.GetService<UiSystem>();

    std::vector<std::string> HitNames(glm::vec2 point) const {
        std::vector<PointerHit> hits;
        ui.RaycastAll(point, hits);
        std::vector<std::string> names;
        for (const PointerHit& h : hits) {
            EXPECT_TRUE(h.isUi);
            names.push_back(h.object->Name());
        }
        return names;
    }
    std::vector<std::string> DrawNames() const {
        std::vector<std::string> names;
        for (const auto& item : ui.DrawList()) names.push_back(item.graphic->GetSceneObject().Name());
        return names;
    }
    using Names = std::vector<std::string>;
};

TEST_F(UiSystemTest, HitsComeFrontToBackBySortingOrderThenDrawOrder) {
    engine.Layers().Define(5, "UI");
    engine.Layers().Define(6, "UiDiorama");
    SceneObject& hud = MakeCanvas("hud", 0).GetSceneObject();
    Image& panel = MakeImage(hud, "panel", At({0, 0}, {500, 500}));
    MakeImage(panel.GetSceneObject(), "child", At({100, 100}, {100, 100}));
    MakeImage(hud, "sibling", At({50, 50}, {200, 200}));
    Image& popup = MakeImage(MakeCanvas("popup", 5).GetSceneObject(), "popup", At({0, 0}, {300, 300}));
    MakeImage(MakeCanvas("back", -1).GetSceneObject(), "back", At({0, 0}, {1000, 1000}));
    hud.SetLayerRecursively(5);
    popup.GetSceneObject().SetLayer(6);

    EXPECT_EQ(HitNames({150, 150}), (Names{"popup", "sibling", "child", "panel", "back"}));
    EXPECT_EQ(HitNames({400, 400}), (Names{"panel", "back"}));
    EXPECT_TRUE(HitNames({1500, 400}).empty());
    EXPECT_EQ(DrawNames(), (Names{"back", "panel", "child", "sibling", "popup"}));

    std::vector<PointerHit> hits;
    ui.RaycastAll({150, 150}, hits);
    ASSERT_EQ(hits.size(), 5u);
    EXPECT_EQ(engine.Layers().NameOf(hits[0].layer), "UiDiorama");
    EXPECT_EQ(engine.Layers().NameOf(hits[1].layer), "UI");
    EXPECT_EQ(hits[0].worldPoint, glm::vec3(150, 150, 0));
}

TEST_F(UiSystemTest, GroupsThatLetRaysThroughMasksAndHiddenElementsRemoveHits) {
    SceneObject& hud = MakeCanvas("hud").GetSceneObject();
    Image& panel = MakeImage(hud, "panel", At({0, 0}, {500, 500}));
    // Sticks out of the panel's top-right corner.
    Image& child = MakeImage(panel.GetSceneObject(), "child", At({400, 400}, {200, 200}));
    Image& sibling = MakeImage(hud, "sibling", At({0, 0}, {200, 200}));

    EXPECT_EQ(HitNames({550, 550}), (Names{"child"}));
    RectMask& mask = panel.GetSceneObject().AddComponent<RectMask>();
    EXPECT_TRUE(HitNames({550, 550}).empty()) << "clipped by the panel";
    EXPECT_EQ(HitNames({450, 450}), (Names{"child", "panel"}));
    mask.SetEnabled(false);

    CanvasGroup& group = panel.GetSceneObject().AddComponent<CanvasGroup>();
    group.blocksRaycasts = false;
    EXPECT_EQ(HitNames({100, 100}), (Names{"sibling"}));
    EXPECT_TRUE(HitNames({550, 550}).empty());
    // A group below that ignores its parents blocks again for its own subtree.
    CanvasGroup& inner = child.GetSceneObject().AddComponent<CanvasGroup>();
    inner.ignoreParentGroups = true;
    EXPECT_EQ(HitNames({550, 550}), (Names{"child"}));
    group.blocksRaycasts = true;

    sibling.raycastTarget = false;
    EXPECT_EQ(HitNames({100, 100}), (Names{"panel"}));
    sibling.raycastTarget = true;
    sibling.GetSceneObject().SetActive(false);
    EXPECT_EQ(HitNames({100, 100}), (Names{"panel"}));
    sibling.GetSceneObject().SetActive(true);
    sibling.GetTransform().SetLocalScale(glm::vec3(0.f));  // shrunk away by a tween
    EXPECT_EQ(HitNames({100, 100}), (Names{"panel"}));
    sibling.GetTransform().SetLocalScale(glm::vec3(0.5f));  // about its bottom-left pivot
    EXPECT_EQ(HitNames({50, 50}), (Names{"sibling", "panel"}));
    EXPECT_EQ(HitNames({150, 150}), (Names{"panel"}));
}

TEST_F(UiSystemTest, DrawListCarriesAlphaAndClipping) {
    SceneObject& hud = MakeCanvas("hud").GetSceneObject();
    Image& panel = MakeImage(hud, "panel", At({0, 0}, {500, 500}));
    Image& child = MakeImage(panel.GetSceneObject(), "child", At({400, 400}, {200, 200}));
    panel.GetSceneObject().AddComponent<CanvasGroup>().alpha = 0.5f;
    panel.GetSceneObject().AddComponent<RectMask>();
    child.color.a = 0.5f;

    const auto items = ui.DrawList();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_FLOAT_EQ(items[1].alpha, 0.25f);
    EXPECT_EQ(items[1].screenRect.max, glm::vec2(600, 600));
    ASSERT_TRUE(items[1].clipped);
    EXPECT_EQ(items[1].clipRect.max, glm::vec2(500, 500));
}

TEST_F(UiSystemTest, SortingOverridePutsANestedCanvasInFront) {
    SceneObject& hud = MakeCanvas("hud", 0).GetSceneObject();
    Canvas& step = MakeCanvas("stepCanvas", 0, RenderMode::ScreenSpaceOverlay, &hud);
    RectTransform::Of(step.GetSceneObject()).SetAnchors({0, 0}, {1, 1});
    RectTransform::Of(step.GetSceneObject()).SetSizeDelta({0, 0});
    MakeImage(step.GetSceneObject(), "step", At({0, 0}, {300, 300}));
    MakeImage(MakeCanvas("panel", 100).GetSceneObject(), "panel", At({0, 0}, {300, 300}));

    EXPECT_FALSE(step.IsRoot());
    EXPECT_EQ(HitNames({10, 10}), (Names{"panel", "step"}));
    step.overrideSorting = true;
    step.sortingOrder = 150;
    EXPECT_EQ(step.EffectiveSortingOrder(), 150);
    EXPECT_EQ(HitNames({10, 10}), (Names{"step", "panel"}));
    step.overrideSorting = false;
    EXPECT_EQ(HitNames({10, 10}), (Names{"panel", "step"}));
}

TEST_F(UiSystemTest, OverlayIsInFrontOfCameraCanvasAtEqualOrder) {
    SceneObject& camObject = engine.CreateObject("uiCamera");
    Camera& cam = camObject.AddComponent<Camera>();
    MakeImage(MakeCanvas("overlay", 0).GetSceneObject(), "overlay", At({0, 0}, {300, 300}));
    Canvas& world = MakeCanvas("hud", 0, RenderMode::ScreenSpaceCamera);
    world.worldCamera = Handle<Camera>(&cam);
    world.planeDistance = 35.f;
    MakeImage(world.GetSceneObject(), "hud", At({0, 0}, {300, 300}));

    EXPECT_EQ(HitNames({10, 10}), (Names{"overlay", "hud"}));
    world.sortingOrder = 1;
    EXPECT_EQ(HitNames({10, 10}), (Names{"hud", "overlay"}));

    std::vector<PointerHit> hits;
    ui.RaycastAll({10, 10}, hits);
    EXPECT_NEAR(hits[0].worldPoint.z, 35.f, 1e-3f) << "on the camera canvas' plane";
}
