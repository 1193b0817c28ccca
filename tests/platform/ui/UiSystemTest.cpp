/*
 * Tests the UI system through its two outputs, the hits of a raycast and the draw list, and
 * through the positions that its layout pass leaves in plain Transforms. Scenes are built from
 * canvases, images and rectangles, then changed step by step, with a raycast or a frame after each
 * change to show that nothing stale is kept. Hits come front to back and the draw list back to
 * front, so the same scene reads in opposite orders. Many tables are cumulative: a row starts from
 * the state the rows before it left.
 */
#include "UiTestScene.h"

#include "platform/camera/Camera.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/RectMask.h"
#include "platform/tween/Tweens.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace platform;
using namespace platform::test;

class UiSystemTest : public UiScene {
protected:
    UiSystem& ui = engine.GetService<UiSystem>();

    // Returns the names of the hit objects, frontmost first, and checks on the way that each hit
    // is marked as UI.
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
    // Names in drawing order, so the last one is in front.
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
    // Reaches panel, child and sibling but not the popup image, which hangs under another canvas
    // and gets its own layer next.
    hud.SetLayerRecursively(5);
    popup.GetSceneObject().SetLayer(6);

    // The canvas order decides first: 5, then 0, then -1. Within the hud a child lies in front of
    // its parent and a later sibling in front of an earlier one along with that one's children, so
    // "sibling" beats "child".
    EXPECT_EQ(HitNames({150, 150}), (Names{"popup", "sibling", "child", "panel", "back"}));
    EXPECT_EQ(HitNames({400, 400}), (Names{"panel", "back"}));
    // x = 1500 is to the right of the widest image, which ends at 1000.
    EXPECT_TRUE(HitNames({1500, 400}).empty());
    EXPECT_EQ(DrawNames(), (Names{"back", "panel", "child", "sibling", "popup"}));

    std::vector<PointerHit> hits;
    ui.RaycastAll({150, 150}, hits);
    ASSERT_EQ(hits.size(), 5u);
    EXPECT_EQ(engine.Layers().NameOf(hits[0].layer), "UiDiorama");
    EXPECT_EQ(engine.Layers().NameOf(hits[1].layer), "UI");
    // On an overlay canvas the world point is the screen point with z = 0.
    EXPECT_EQ(hits[0].worldPoint, glm::vec3(150, 150, 0));
}

TEST_F(UiSystemTest, GroupsThatLetRaysThroughMasksAndHiddenElementsRemoveHits) {
    SceneObject& hud = MakeCanvas("hud").GetSceneObject();
    Image& panel = MakeImage(hud, "panel", At({0, 0}, {500, 500}));
    // Sticks out of the panel's top-right corner.
    Image& child = MakeImage(panel.GetSceneObject(), "child", At({400, 400}, {200, 200}));
    Image& sibling = MakeImage(hud, "sibling", At({0, 0}, {200, 200}));

    // Without a mask a parent's rectangle does not limit its children: the panel ends at 500, yet
    // the child is hit at 550.
    EXPECT_EQ(HitNames({550, 550}), (Names{"child"}));
    RectMask& mask = panel.GetSceneObject().AddComponent<RectMask>();
    EXPECT_TRUE(HitNames({550, 550}).empty()) << "clipped by the panel";
    EXPECT_EQ(HitNames({450, 450}), (Names{"child", "panel"}));
    // Off again, so that the checks below depend on the groups alone.
    mask.SetEnabled(false);

    CanvasGroup& group = panel.GetSceneObject().AddComponent<CanvasGroup>();
    group.blocksRaycasts = false;
    // The panel covers this point as well but lets the ray through. The child inherits the same
    // from the group, so 550 hits nothing.
    EXPECT_EQ(HitNames({100, 100}), (Names{"sibling"}));
    EXPECT_TRUE(HitNames({550, 550}).empty());
    // A group below that ignores its parents blocks again for its own subtree.
    CanvasGroup& inner = child.GetSceneObject().AddComponent<CanvasGroup>();
    inner.ignoreParentGroups = true;
    EXPECT_EQ(HitNames({550, 550}), (Names{"child"}));
    // The panel has to block again, as it is the element expected behind the sibling in the checks
    // below.
    group.blocksRaycasts = true;

    sibling.raycastTarget = false;
    EXPECT_EQ(HitNames({100, 100}), (Names{"panel"}));
    sibling.raycastTarget = true;
    sibling.GetSceneObject().SetActive(false);
    EXPECT_EQ(HitNames({100, 100}), (Names{"panel"}));
    sibling.GetSceneObject().SetActive(true);
    // A zero scale leaves no area to hit, although the object is still active and a raycast
    // target.
    sibling.GetTransform().SetLocalScale(glm::vec3(0.f));  // shrunk away by a tween
    EXPECT_EQ(HitNames({100, 100}), (Names{"panel"}));
    // Half of 200 about the bottom-left corner covers 0 to 100, so 50 hits and 150 misses.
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
    // The child's own alpha times that of the group above it: 0.5 * 0.5.
    EXPECT_FLOAT_EQ(items[1].alpha, 0.25f);
    // The item keeps its full rectangle, 400 + 200 = 600. The mask's limit of 500 travels
    // separately in clipRect instead of cutting the rectangle down.
    EXPECT_EQ(items[1].screenRect.max, glm::vec2(600, 600));
    ASSERT_TRUE(items[1].clipped);
    EXPECT_EQ(items[1].clipRect.max, glm::vec2(500, 500));
}

TEST_F(UiSystemTest, SortingOverridePutsANestedCanvasInFront) {
    SceneObject& hud = MakeCanvas("hud", 0).GetSceneObject();
    Canvas& step = MakeCanvas("stepCanvas", 0, RenderMode::ScreenSpaceOverlay, &hud);
    // Stretches the nested canvas over its parent, so the image inside it has the same screen area
    // as it would directly under the hud.
    RectTransform::Of(step.GetSceneObject()).SetAnchors({0, 0}, {1, 1});
    RectTransform::Of(step.GetSceneObject()).SetSizeDelta({0, 0});
    MakeImage(step.GetSceneObject(), "step", At({0, 0}, {300, 300}));
    MakeImage(MakeCanvas("panel", 100).GetSceneObject(), "panel", At({0, 0}, {300, 300}));

    EXPECT_FALSE(step.IsRoot());
    // Without the override the nested canvas sorts with its parent at 0, behind the panel's 100.
    EXPECT_EQ(HitNames({10, 10}), (Names{"panel", "step"}));
    step.overrideSorting = true;
    step.sortingOrder = 150;
    EXPECT_EQ(step.EffectiveSortingOrder(), 150);
    EXPECT_EQ(HitNames({10, 10}), (Names{"step", "panel"}));
    // Clearing the flag is enough: the 150 is still stored in sortingOrder but no longer counts.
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
    // The render mode only breaks ties; a higher order puts the camera canvas in front of the
    // overlay.
    world.sortingOrder = 1;
    EXPECT_EQ(HitNames({10, 10}), (Names{"hud", "overlay"}));

    std::vector<PointerHit> hits;
    ui.RaycastAll({10, 10}, hits);
    // The camera stays at its default pose, so a plane distance of 35 shows up directly as z.
    EXPECT_NEAR(hits[0].worldPoint.z, 35.f, 1e-3f) << "on the camera canvas' plane";
}

// Raycasts reuse what they found until the scene changes: each step below follows a raycast, so a change
// the UI system does not notice leaves the old hits standing.
TEST_F(UiSystemTest, EveryChangeOfStructureOrCanvasFieldsReachesTheNextRaycast) {
    Canvas& hudCanvas = MakeCanvas("hud", 0);
    SceneObject& hud = hudCanvas.GetSceneObject();
    SceneObject& panel = MakeImage(hud, "panel", At({0, 0}, {500, 500})).GetSceneObject();
    Image& a = MakeImage(panel, "a", At({0, 0}, {100, 100}));
    Image& b = MakeImage(panel, "b", At({0, 0}, {100, 100}));
    Canvas& inner = MakeCanvas("inner", 0, RenderMode::ScreenSpaceOverlay, &panel);
    RectTransform::Of(inner.GetSceneObject()).SetAnchors({0, 0}, {1, 1});
    RectTransform::Of(inner.GetSceneObject()).SetSizeDelta({0, 0});
    MakeImage(inner.GetSceneObject(), "n", At({0, 0}, {100, 100}));
    Canvas& top = MakeCanvas("top", 5);
    MakeImage(top.GetSceneObject(), "popup", At({0, 0}, {100, 100}));
    // Set by the step that creates the image. The steps capture this pointer by reference and read
    // it when they run, so creation has to come before the step that destroys the image.
    Image* c = nullptr;

    struct Step {
        const char* change;
        std::function<void()> apply;
        Names hits;
    };
    // Each row builds on the ones before it, so rows cannot be reordered or removed alone. After
    // "b destroyed" no row may use b, as the reference no longer names a live image.
    const std::vector<Step> steps = {
        {"nothing yet", [] {}, {"popup", "n", "b", "a", "panel"}},
        {"a moved behind b", [&] { a.GetSceneObject().SetSiblingIndex(1); }, {"popup", "n", "a", "b", "panel"}},
        {"b deactivated", [&] { b.GetSceneObject().SetActive(false); }, {"popup", "n", "a", "panel"}},
        {"b activated", [&] { b.GetSceneObject().SetActive(true); }, {"popup", "n", "a", "b", "panel"}},
        {"a's image disabled", [&] { a.SetEnabled(false); }, {"popup", "n", "b", "panel"}},
        {"a's image enabled", [&] { a.SetEnabled(true); }, {"popup", "n", "a", "b", "panel"}},
        {"inner sorts on its own",
         [&] {
             // 10 beats the top canvas' 5, so "n" passes "popup". The next row lowers it to 1,
             // which is behind "popup" again but still ahead of the hud's 0.
             inner.overrideSorting = true;
             inner.sortingOrder = 10;
         },
         {"n", "popup", "a", "b", "panel"}},
        {"inner's order lowered", [&] { inner.sortingOrder = 1; }, {"popup", "n", "a", "b", "panel"}},
        {"a moved to the top canvas", [&] { a.GetSceneObject().SetParent(&top.GetSceneObject(), false); },
         {"a", "popup", "n", "b", "panel"}},
        {"top canvas sent to the back", [&] { top.sortingOrder = -1; }, {"n", "b", "panel", "a", "popup"}},
        {"c created under the panel", [&] { c = &MakeImage(panel, "c", At({0, 0}, {100, 100})); },
         {"n", "c", "b", "panel", "a", "popup"}},
        {"b destroyed", [&] { b.GetSceneObject().Destroy(); }, {"n", "c", "panel", "a", "popup"}},
        {"c's image destroyed", [&] { c->Destroy(); }, {"n", "panel", "a", "popup"}},
        {"top canvas disabled", [&] { top.SetEnabled(false); }, {"n", "panel"}},
        {"the hud deactivated", [&] { hud.SetActive(false); }, {}},
    };
    // The point (50, 50) lies inside each image of the scene, so a name goes missing only through
    // a change of structure or state, not through its position. Deactivating the hud takes "n"
    // along even though its canvas sorts on its own.
    for (const Step& step : steps) {
        step.apply();
        EXPECT_EQ(HitNames({50, 50}), step.hits) << "after: " << step.change;
    }
}

// A raycast brings each element it tests up to date once, however many of its children it tests after it;
// changes made between raycasts, and reads after one, must still see every element laid out again.
TEST_F(UiSystemTest, ElementsTestedByARaycastFollowChangesMadeAfterIt) {
    SceneObject& hud = MakeCanvas("hud", 0).GetSceneObject();
    Image& panel = MakeImage(hud, "panel", At({0, 0}, {200, 200}));
    RectTransform& panelRect = panel.Rect();
    // Stretched over the panel less 10 on each side, and two children in its top-right corner.
    RectTransform& box = MakeRect(panel.GetSceneObject(), "box", {{0, 0}, {1, 1}, {0, 0}, {10, 10}, {-20, -20}});
    box.GetSceneObject().AddComponent<Image>();
    for (const char* name : {"dot", "pip"}) {
        MakeImage(box.GetSceneObject(), name, {{1, 1}, {1, 1}, {1, 1}, {0, 0}, {10, 10}});
    }
    // The box spans 10 to 190, so both dots cover 180 to 190. "pip" was created later and is
    // therefore in front.
    EXPECT_EQ(HitNames({185, 185}), (Names{"pip", "dot", "box", "panel"}));

    // The box now spans 10 to 390, which makes it 380 wide and moves the dots to 380 to 390. Its
    // size has to be right with no frame or raycast in between.
    panelRect.SetSizeDelta({400, 400});  // read straight after the raycast
    EXPECT_EQ(box.Size(), glm::vec2(380, 380));
    EXPECT_EQ(HitNames({385, 385}), (Names{"pip", "dot", "box", "panel"}));
    // The dots' old corner now holds just the box and the panel.
    EXPECT_EQ(HitNames({185, 185}), (Names{"box", "panel"}));

    Transform& moved = panel.GetTransform();  // a move on the Transform between raycasts
    // Shifts the panel to 100 to 500 in x and the dots to 480 to 490. The children must follow
    // although no RectTransform setter was called, and (50, 50) falls outside.
    moved.SetLocalPosition(moved.LocalPosition() + glm::vec3(100, 0, 0));
    EXPECT_EQ(HitNames({485, 385}), (Names{"pip", "dot", "box", "panel"}));
    EXPECT_EQ(HitNames({50, 50}), Names{});
}

// Looks held in one pass (a search of many points before a touch) hit what each would hit alone, and the
// pass ends with its holder.
TEST_F(UiSystemTest, RaycastsHeldInOnePassHitAsAloneAndLaterChangesAreSeen) {
    SceneObject& hud = MakeCanvas("hud", 0).GetSceneObject();
    Image& panel = MakeImage(hud, "panel", At({0, 0}, {200, 200}));
    MakeImage(panel.GetSceneObject(), "dot", {{1, 1}, {1, 1}, {1, 1}, {0, 0}, {10, 10}});
    // One point on the dot, one on the panel alone and one outside both, so an empty result is
    // covered as well.
    const glm::vec2 points[] = {{195, 195}, {50, 50}, {250, 250}};
    std::vector<Names> alone;
    for (const glm::vec2& p : points) alone.push_back(HitNames(p));
    {
        // Lives to the end of the block. The resize comes after it, outside the pass.
        const UiSystem::RefreshPass looking(ui);
        for (std::size_t i = 0; i < alone.size(); ++i) EXPECT_EQ(HitNames(points[i]), alone[i]) << i;
    }
    panel.Rect().SetSizeDelta({300, 300});
    // The panel now reaches 300 and the dot 290 to 300, and (250, 250), empty before, hits the
    // panel.
    EXPECT_EQ(HitNames({295, 295}), (Names{"dot", "panel"}));
    EXPECT_EQ(HitNames({250, 250}), Names{"panel"});
}

// A raycast arranges a layout group once for all its members: whatever changed since the last raycast
// (fields, sizes, members) must still move the members before they are hit.
TEST_F(UiSystemTest, LayoutGroupMembersAreHitWhereTheGroupPutsThemAfterEachChange) {
    SceneObject& hud = MakeCanvas("hud", 0).GetSceneObject();
    RectTransform& row = MakeRect(hud, "row", At({0, 0}, {400, 100}));
    auto& group = row.GetSceneObject().AddComponent<HorizontalLayoutGroup>();
    std::vector<Image*> members;
    // The members are made at one and the same place, so finding just one of them at a point shows
    // that the group has spread them out.
    for (const char* name : {"a", "b", "c"}) members.push_back(&MakeImage(row.GetSceneObject(), name, At({0, 0}, {100, 100})));

    struct Step {
        const char* change;
        std::function<void()> apply;
        Names at125;
        Names at225;
    };
    // Changes add up here too. With "a" inactive, "b" takes 0 to 100 and "c" 150 to 250, so 125
    // falls into the gap. In the last row "c" gets 30 to 130 and "b" 180 to 280, from the padding
    // of 30 and spacing of 50 set earlier.
    const std::vector<Step> steps = {
        {"nothing yet", [] {}, {"b"}, {"c"}},  // a 0-100, b 100-200, c 200-300
        {"spacing", [&] { group.spacing = 50.f; }, {}, {"b"}},  // a 0-100, b 150-250, c 300-400
        {"a widened", [&] { members[0]->Rect().SetSizeDelta({150, 100}); }, {"a"}, {"b"}},  // b 200-300
        {"a deactivated", [&] { members[0]->GetSceneObject().SetActive(false); }, {}, {"c"}},  // c 150-250
        {"padding", [&] { group.padding.left = 30.f; }, {"b"}, {"c"}},  // b 30-130, c 180-280
        {"c moved first", [&] { members[2]->GetSceneObject().SetSiblingIndex(0); }, {"c"}, {"b"}},
    };
    for (const Step& step : steps) {
        step.apply();
        // This raycast meets the fresh change; the one after it finds nothing new and must still
        // see the same arrangement.
        EXPECT_EQ(HitNames({125, 50}), step.at125) << "after: " << step.change;
        EXPECT_EQ(HitNames({225, 50}), step.at225) << "after: " << step.change;
    }
}

// The frame's layout pass, seen through plain Transforms (read without asking the RectTransform, as the
// renderer and world-space followers do): after one frame every element sits where its anchors put it.
class UiSystemLayoutTest : public UiScene {
protected:
    // Yields the place of the element's pivot: the bottom-left corner for the box, the top-right
    // corner for the dot.
    static glm::vec2 Where(const RectTransform& rt) { return glm::vec2(rt.GetTransform().Position()); }
    void Frame() { engine.Step(1.0 / 60.0); }
    static void ExpectNear(const glm::vec2& actual, const glm::vec2& expected) {
        EXPECT_NEAR(actual.x, expected.x, 1e-3f);
        EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    }
    // A box stretched over `parent` less 10 on each side, and a 10 x 10 dot at the box's top-right corner.
    RectTransform& BoxWithDot(RectTransform& parent, RectTransform** box = nullptr) {
        // The braces hold the lower and upper anchors, the pivot, the anchored position and the
        // size delta. With stretched anchors the delta adds to the parent's size, so a parent 400
        // wide gives a box 380 wide starting 10 in.
        RectTransform& b = MakeRect(parent.GetSceneObject(), "box", {{0, 0}, {1, 1}, {0, 0}, {10, 10}, {-20, -20}});
        if (box) *box = &b;
        return MakeRect(b.GetSceneObject(), "dot", {{1, 1}, {1, 1}, {1, 1}, {0, 0}, {10, 10}});
    }
};

TEST_F(UiSystemLayoutTest, AChangeHighInTheTreeMovesEverythingBelowIt) {
    struct Case {
        const char* name;
        std::function<void(RectTransform&)> change;
        glm::vec2 dot;
    };
    // The panel's right edge less 10 is the dot's x. A centred pivot makes the panel span -100 to
    // 300, hence 290. Centred anchors on the 1080 x 1920 screen move its left edge to 540 + 100 =
    // 640, hence 640 + 400 - 10 = 1030.
    const Case cases[] = {
        {"size", [](RectTransform& p) { p.SetSizeDelta({600, 300}); }, {690, 390}},
        {"pivot", [](RectTransform& p) { p.SetPivot({0.5f, 0.5f}); }, {290, 190}},
        {"anchors", [](RectTransform& p) { p.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f}); }, {1030, 1250}},
        {"position", [](RectTransform& p) { p.SetAnchoredPosition({0, 0}); }, {390, 190}},
        {"moved transform", [](RectTransform& p) { p.GetTransform().SetPosition({0, 0, 0}); }, {390, 190}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A canvas of its own per case, so one case's change does not carry over to the next.
        SceneObject& root = MakeCanvas(c.name).GetSceneObject();
        RectTransform& panel = MakeRect(root, "panel", At({100, 100}, {400, 200}));
        RectTransform& dot = BoxWithDot(panel);
        // Settles the first layout, so the change below acts on a tree already laid out and has to
        // cause a new pass.
        Frame();
        EXPECT_EQ(Where(dot), glm::vec2(490, 290));
        c.change(panel);
        Frame();
        EXPECT_EQ(Where(dot), c.dot);
    }
}

TEST_F(UiSystemLayoutTest, AReparentedElementIsLaidOutAgainstItsNewParent) {
    SceneObject& root = MakeCanvas("hud").GetSceneObject();
    RectTransform& a = MakeRect(root, "a", At({0, 0}, {400, 200}));
    RectTransform& b = MakeRect(root, "b", At({500, 500}, {200, 100}));
    RectTransform* box = nullptr;
    RectTransform& dot = BoxWithDot(a, &box);
    Frame();
    EXPECT_EQ(Where(dot), glm::vec2(390, 190));

    // Local values kept: the same insets inside the smaller rectangle.
    box->GetSceneObject().SetParent(&b.GetSceneObject(), false);
    Frame();
    EXPECT_EQ(Where(*box), glm::vec2(510, 510));
    // b spans 500 to 700 by 500 to 600, less the inset of 10 on each axis.
    EXPECT_EQ(Where(dot), glm::vec2(690, 590));

    // World position kept: the corner stays, the size follows the new parent.
    box->GetSceneObject().SetParent(&a.GetSceneObject(), true);
    Frame();
    EXPECT_EQ(Where(*box), glm::vec2(510, 510));
    // The box is 400 - 20 = 380 by 200 - 20 = 180 again, measured from the corner kept at 510: 890
    // and 690.
    EXPECT_EQ(Where(dot), glm::vec2(890, 690));
}

TEST_F(UiSystemLayoutTest, ScreenAndScalerChangesReachPlainTransformsByTheNextFrame) {
    Canvas& canvas = MakeCanvas("hud");
    CanvasScaler& scaler = canvas.GetSceneObject().AddComponent<CanvasScaler>();  // 1080 x 1920, match width
    // Pivot at the top-right corner, 20 from the right edge and 30 from the top.
    RectTransform& badge =
        MakeRect(canvas.GetSceneObject(), "badge", {{1, 1}, {1, 1}, {1, 1}, {-20, -30}, {200, 100}});
    RectTransform& dot = MakeRect(badge.GetSceneObject(), "dot", {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {10, 10}});
    struct Case {
        const char* name;
        std::function<void()> change;
        glm::vec2 badge, dot;
    };
    // Badge and dot are the top-right and bottom-left corners of one 200 x 100 rectangle. Half the
    // width gives scale 0.5, so 540 - 20 * 0.5 = 530. The taller screen keeps scale 1 because only
    // the width counts. The last row still has that 1080 x 2400 screen, and factor 2 gives 1080 -
    // 40 = 1040 and 1040 - 400 = 640.
    const Case cases[] = {
        {"reference size", [] {}, {1060, 1890}, {860, 1790}},
        {"half the pixels", [&] { screen.SetSize(540, 960); }, {530, 945}, {430, 895}},
        {"taller", [&] { screen.SetSize(1080, 2400); }, {1060, 2370}, {860, 2270}},
        {"constant factor 2",
         [&] {
             scaler.scaleMode = CanvasScaler::ScaleMode::ConstantPixelSize;
             scaler.scaleFactor = 2.f;
         },
         {1040, 2340}, {640, 2140}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        Frame();
        EXPECT_EQ(Where(badge), c.badge);
        EXPECT_EQ(Where(dot), c.dot);
    }
}

TEST_F(UiSystemLayoutTest, AnAnchorTweenIsSeenInTheFrameItMoves) {
    SceneObject& root = MakeCanvas("hud").GetSceneObject();
    RectTransform& panel = MakeRect(root, "panel", At({0, 0}, {400, 200}));
    Image& dot = MakeImage(panel.GetSceneObject(), "dot", {{1, 1}, {1, 1}, {1, 1}, {0, 0}, {10, 10}});
    Handle<RectTransform> target(panel);
    Property<glm::vec2> anchored{[target] { return target->AnchoredPosition(); },
                                 [target](const glm::vec2& p) { target->SetAnchoredPosition(p); }};
    // Half a second is about 30 frames, so the 40 frames below also cover the time after the tween
    // has ended.
    engine.GetService<Tweens>().AnchorMove(panel.GetSceneObject(), anchored, {600, 300}, 0.5f);
    UiSystem& ui = engine.GetService<UiSystem>();
    glm::vec2 last = Where(dot.Rect());
    for (int frame = 0; frame < 40; ++frame) {
        Frame();
        // The dot sits at the panel's top-right corner, its position plus 400 x 200. Had the
        // layout run before the tween in the frame, the dot would trail by one step.
        const glm::vec2 expected = panel.AnchoredPosition() + glm::vec2(400, 200);
        SCOPED_TRACE(testing::Message() << "frame " << frame);
        ExpectNear(Where(dot.Rect()), expected);
        const auto items = ui.DrawList();
        // The panel is a bare rectangle without a graphic, so the dot is the single item.
        ASSERT_EQ(items.size(), 1u);
        ExpectNear(items[0].screenRect.max, expected);
        // A frame in the middle of the tween. Without this check the test would also pass if the
        // panel never moved.
        if (frame == 10) {
            EXPECT_NE(expected, last) << "the tween moves";
        }
        last = expected;
    }
    EXPECT_EQ(Where(dot.Rect()), glm::vec2(1000, 500));
}
