#include "UiTestScene.h"

#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/LayoutElement.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace platform;
using namespace platform::test;

// A 1000 x 200 row at the screen's bottom-left corner, padded 10 left and right, 20 top, 40 bottom, with 5
// between children. Children are 100 x 50 with their pivot at the bottom-left corner.
class HorizontalLayoutGroupTest : public UiScene {
protected:
    SceneObject& root = MakeCanvas("hud").GetSceneObject();
    RectTransform& row = MakeRect(root, "row", At({0, 0}, {1000, 200}));
    HorizontalLayoutGroup& group = MakeGroup();

    HorizontalLayoutGroup& MakeGroup() {
        HorizontalLayoutGroup& g = row.GetSceneObject().AddComponent<HorizontalLayoutGroup>();
        g.padding = {10, 10, 20, 40};
        g.spacing = 5;
        return g;
    }
    RectTransform& Add(const std::string& name) {
        return MakeRect(row.GetSceneObject(), name, At({0, 0}, {100, 50}));
    }

    // Name and screen left edge of each child taking part, in row order.
    std::vector<std::pair<std::string, float>> Row() const {
        std::vector<std::pair<std::string, float>> out;
        for (const auto& slot : group.Slots()) {
            out.emplace_back(slot.child->GetSceneObject().Name(), slot.child->ScreenRect().min.x);
        }
        return out;
    }
    using Placed = std::vector<std::pair<std::string, float>>;
};

TEST_F(HorizontalLayoutGroupTest, ChildrenSitSideBySideInSiblingOrder) {
    RectTransform& a = Add("a");
    RectTransform& b = Add("b");
    b.GetSceneObject().AddComponent<LayoutElement>().preferredWidth = 80;  // reserves 80 although 100 wide
    Add("c");
    EXPECT_EQ(Row(), (Placed{{"a", 10}, {"b", 115}, {"c", 200}}));
    // Vertically centred in the padded height: 40 + (140 - 50) / 2.
    EXPECT_FLOAT_EQ(a.ScreenRect().min.y, 85.f);
    EXPECT_FLOAT_EQ(group.PreferredWidth(), 310.f);

    // The slots report the anchored positions the children actually got.
    for (const auto& slot : group.Slots()) EXPECT_EQ(slot.anchoredPosition, slot.child->AnchoredPosition());

    group.childAlignX = HorizontalAlign::Center;  // 290 wide row in 980 of room
    EXPECT_EQ(Row(), (Placed{{"a", 355}, {"b", 460}, {"c", 545}}));
}

TEST_F(HorizontalLayoutGroupTest, RowIsRelaidWhenChildrenComeGoOrMove) {
    RectTransform& a = Add("a");
    RectTransform& b = Add("b");
    Add("c");
    RectTransform& d = Add("d");
    EXPECT_EQ(Row(), (Placed{{"a", 10}, {"b", 115}, {"c", 220}, {"d", 325}}));

    engine.Destroy(b.GetSceneObject());  // leaves the row at once, before it is gone at the end of the frame
    EXPECT_EQ(Row(), (Placed{{"a", 10}, {"c", 115}, {"d", 220}}));
    engine.Step(1.0 / 60.0);

    a.GetSceneObject().SetActive(false);
    EXPECT_EQ(Row(), (Placed{{"c", 10}, {"d", 115}}));
    a.GetSceneObject().SetActive(true);

    d.GetSceneObject().SetSiblingIndex(0);
    EXPECT_EQ(Row(), (Placed{{"d", 10}, {"a", 115}, {"c", 220}}));

    RectTransform& badge = Add("badge");
    badge.GetSceneObject().AddComponent<LayoutElement>().ignoreLayout = true;
    badge.SetAnchoredPosition({700, 150});
    EXPECT_EQ(Row(), (Placed{{"d", 10}, {"a", 115}, {"c", 220}}));
    EXPECT_FLOAT_EQ(badge.ScreenRect().min.x, 700.f);
}

TEST_F(HorizontalLayoutGroupTest, PlainTransformsFollowTheLayoutByTheNextFrame) {
    Add("a");
    RectTransform& b = Add("b");
    EXPECT_FLOAT_EQ(b.GetTransform().Position().x, 115.f);
    b.GetSceneObject().SetSiblingIndex(0);
    engine.Step(1.0 / 60.0);
    // Read without going through the RectTransform, as a glide that follows a slot does.
    EXPECT_FLOAT_EQ(b.GetTransform().Position().x, 10.f);
}

TEST_F(HorizontalLayoutGroupTest, EachFrameLeavesPlainTransformsInTheirSlots) {
    RectTransform& a = Add("a");
    RectTransform& b = Add("b");
    RectTransform& c = Add("c");
    std::vector<RectTransform*> watched{&a, &b, &c};
    auto plainLefts = [&] {
        engine.Step(1.0 / 60.0);
        std::vector<float> out;
        for (RectTransform* rt : watched) out.push_back(rt->GetTransform().Position().x);
        return out;
    };
    EXPECT_EQ(plainLefts(), (std::vector<float>{10, 115, 220}));

    struct Step {
        const char* name;
        std::function<void()> change;
        std::vector<float> lefts;  // of the watched children, in order
    };
    RectTransform* d = nullptr;
    const Step steps[] = {
        {"child resized", [&] { b.SetSizeDelta({50, 50}); }, {10, 115, 170}},
        {"child deactivated",
         [&] {
             a.GetSceneObject().SetActive(false);
             watched = {&b, &c};
         },
         {10, 65}},
        {"child added",
         [&] {
             d = &Add("d");
             watched = {&b, &c, d};
         },
         {10, 65, 170}},
        {"preferred width", [&] { c.GetSceneObject().AddComponent<LayoutElement>().preferredWidth = 20; },
         {10, 65, 90}},
        {"child destroyed",
         [&] {
             engine.Destroy(b.GetSceneObject());
             watched = {&c, d};
         },
         {10, 35}},
        {"spacing", [&] { group.spacing = 25; }, {10, 55}},
        {"group resized and centred",
         [&] {
             row.SetSizeDelta({500, 200});
             group.childAlignX = HorizontalAlign::Center;
         },
         {177.5f, 222.5f}},  // a 145 wide row in 480 of room
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        s.change();
        EXPECT_EQ(plainLefts(), s.lefts);
    }
}
