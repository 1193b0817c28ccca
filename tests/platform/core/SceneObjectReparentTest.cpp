#include "platform/core/Engine.h"
#include "platform/time/Clock.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace platform;

namespace {

std::string Names(const SceneObject& parent) {
    std::string out;
    for (std::size_t i = 0; i < parent.ChildCount(); ++i) out += (i ? "," : "") + parent.Child(i).Name();
    return out;
}

struct Toggles : Component {
    int enables = 0;
    int disables = 0;
    void OnEnable() override { ++enables; }
    void OnDisable() override { ++disables; }
};

class SceneObjectReparent : public ::testing::Test {
protected:
    Engine engine{std::make_unique<ManualClock>()};

    SceneObject& WithChildren(const std::string& name, int count) {
        SceneObject& parent = engine.CreateObject(name);
        for (int i = 0; i < count; ++i) engine.CreateObject(name + std::to_string(i), &parent);
        return parent;
    }
};

TEST_F(SceneObjectReparent, SetParent_KeepsSiblingOrderWhereverTheObjectSits) {
    SceneObject& from = WithChildren("a", 5);
    SceneObject& to = engine.CreateObject("to");
    // First, last and middle child: the search runs from both ends.
    for (const char* name : {"a0", "a4", "a2"}) from.FindChild(name)->SetParent(&to);
    EXPECT_EQ(Names(from), "a1,a3");
    EXPECT_EQ(Names(to), "a0,a4,a2");
}

TEST_F(SceneObjectReparent, AppendChildren_EndsAsSetParentOneByOneWould) {
    SceneObject& a = WithChildren("a", 6);
    SceneObject& b = WithChildren("b", 2);
    SceneObject& loose = engine.CreateObject("loose");
    const std::size_t roots = engine.RootCount();

    // From two lists and the roots; b0 is already a child and moves to the back.
    b.AppendChildren({a.FindChild("a4"), &b.Child(0), a.FindChild("a1"), &loose, a.FindChild("a5")});
    EXPECT_EQ(Names(a), "a0,a2,a3");
    EXPECT_EQ(Names(b), "b1,a4,b0,a1,loose,a5");
    EXPECT_EQ(engine.RootCount(), roots - 1);
    for (std::size_t i = 0; i < b.ChildCount(); ++i) EXPECT_EQ(b.Child(i).Parent(), &b);
}

TEST_F(SceneObjectReparent, AppendChildren_IgnoresNullSelfAncestorsAndTakesTheLastRepeat) {
    SceneObject& top = engine.CreateObject("top");
    SceneObject& mid = engine.CreateObject("mid", &top);
    SceneObject& x = engine.CreateObject("x", &top);
    SceneObject& y = engine.CreateObject("y", &top);

    mid.AppendChildren({nullptr, &top, &mid, &y, &x, &y});
    EXPECT_EQ(Names(mid), "x,y");
    EXPECT_EQ(Names(top), "mid");
    EXPECT_EQ(top.Parent(), nullptr);
}

TEST_F(SceneObjectReparent, AppendChildren_KeepsWorldOrLocalPoseAndFollowsActivity) {
    SceneObject& from = engine.CreateObject("from");
    from.GetTransform().SetPosition({3, 0, 0});
    SceneObject& to = engine.CreateObject("to");
    to.GetTransform().SetPosition({10, 0, 0});
    to.GetTransform().SetLocalEulerAngles({0, 90, 0});
    to.GetTransform().SetLocalScale({2, 2, 2});
    to.SetActive(false);
    SceneObject& kept = engine.CreateObject("kept", &from);
    kept.GetTransform().SetLocalPosition({0, 0, 5});  // world (3, 0, 5)
    auto& toggles = kept.AddComponent<Toggles>();
    SceneObject& local = engine.CreateObject("local", &from);
    local.GetTransform().SetLocalPosition({1, 0, 0});

    to.AppendChildren({&kept});
    to.AppendChildren({&local}, false);
    EXPECT_NEAR(glm::distance(kept.GetTransform().Position(), glm::vec3(3, 0, 5)), 0.f, 1e-4f);
    EXPECT_NEAR(glm::distance(kept.GetTransform().LossyScale(), glm::vec3(1, 1, 1)), 0.f, 1e-4f);
    // Local (1, 0, 0) under a parent at x = 10, turned 90 degrees about y and scaled 2: world (10, 0, -2).
    EXPECT_NEAR(glm::distance(local.GetTransform().Position(), glm::vec3(10, 0, -2)), 0.f, 1e-4f);
    EXPECT_FALSE(kept.ActiveInHierarchy());
    EXPECT_EQ(toggles.disables, 1);

    to.SetActive(true);
    EXPECT_EQ(toggles.enables, 2);  // once when added, once now
}

}  // namespace
