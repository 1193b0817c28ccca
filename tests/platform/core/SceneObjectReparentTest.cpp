#include "platform/core/Engine.h"
#include "platform/time/Clock.h"

#include <gtest/gtest.h>

#include <algorithm>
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

// The children in order as a walk sees them (a walk never packs the list, so empty slots may remain).
std::string WalkNames(const SceneObject& parent) {
    std::string out;
    parent.ForEachChild([&out](SceneObject& c) { out += (out.empty() ? "" : ",") + c.Name(); });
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

struct CountingListener : TransformListener {
    int changes = 0;
    void OnTransformChanged(Transform& /*transform*/) override { ++changes; }
};

TEST_F(SceneObjectReparent, MovesUnderAParentOfTheSamePoseMarkNothingOtherwiseTheSubtreeFollows) {
    SceneObject& a = engine.CreateObject("a");
    SceneObject& b = engine.CreateObject("b");
    SceneObject& moved = engine.CreateObject("moved", &a);
    moved.GetTransform().SetLocalPosition({1, 0, 2});
    SceneObject& child = engine.CreateObject("child", &moved);
    child.GetTransform().SetLocalPosition({0, 0, 1});
    for (SceneObject* o : {&a, &b}) {
        o->GetTransform().SetPosition({4, 0, 0});
        o->GetTransform().SetLocalEulerAngles({0, 30, 0});
    }
    const glm::vec3 world = child.GetTransform().Position();
    CountingListener heard;
    child.GetTransform().SetListener(&heard);

    // Same pose (one way and the other, each way of moving, keeping world or local values): nothing to mark.
    moved.SetParent(&b);
    b.AppendChildren({&moved}, false);
    a.AppendChildren({&moved});
    moved.SetParent(&b, false);
    EXPECT_EQ(heard.changes, 0);
    EXPECT_EQ(moved.Parent(), &b);
    EXPECT_EQ(child.GetTransform().Position(), world);

    // Another pose: the child hears of it and keeps its world position, or moves with its local one.
    a.GetTransform().SetPosition({0, 0, 7});
    a.AppendChildren({&moved});
    EXPECT_EQ(heard.changes, 1);
    EXPECT_LT(glm::distance(child.GetTransform().Position(), world), 1e-4f);
    moved.SetParent(&b, false);
    EXPECT_EQ(heard.changes, 2);
    EXPECT_GT(glm::distance(child.GetTransform().Position(), world), 1.f);
    child.GetTransform().SetListener(nullptr);
}

}  // namespace

// A long mixed run of moves between parents, moves to a sibling index, batch appends and destructions, from
// the front, the back and the middle of lists, against a plain model of every list: each object's remembered
// place in its list may go stale, and the order must come out as a search from scratch would have it.
TEST_F(SceneObjectReparent, ChildOrderFollowsAModelThroughLongMoveSequences) {
    std::vector<SceneObject*> parents;
    std::vector<std::vector<SceneObject*>> model(4);
    std::vector<SceneObject*> all;
    for (int p = 0; p < 4; ++p) {
        parents.push_back(&engine.CreateObject("p" + std::to_string(p)));
        for (int i = 0; i < 30; ++i) {
            all.push_back(&engine.CreateObject("o" + std::to_string(all.size()), parents[p]));
            model[p].push_back(all.back());
        }
    }
    auto parentIndex = [&](SceneObject& o) {
        for (std::size_t p = 0; p < parents.size(); ++p) {
            if (o.Parent() == parents[p]) return p;
        }
        return parents.size();
    };
    auto take = [&](SceneObject& o) {
        auto& list = model[parentIndex(o)];
        list.erase(std::find(list.begin(), list.end(), &o));
    };
    std::uint32_t seed = 7;
    auto next = [&](std::uint32_t n) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % n;
    };
    for (int step = 0; step < 600; ++step) {
        const std::size_t to = next(4);
        auto& source = model[next(4)];
        if (source.empty()) continue;
        // Mostly the front or the back of a list, as objects tend to leave, sometimes the middle.
        const std::uint32_t where = next(4);
        const std::size_t k = where == 0 ? 0 : where == 1 ? source.size() - 1 : next(static_cast<std::uint32_t>(source.size()));
        SceneObject& o = *source[k];
        switch (next(5)) {
            case 0: {  // to a place among its siblings
                const std::size_t index = next(static_cast<std::uint32_t>(source.size()));
                source.erase(source.begin() + static_cast<std::ptrdiff_t>(k));
                source.insert(source.begin() + static_cast<std::ptrdiff_t>(index), &o);
                o.SetSiblingIndex(index);
                break;
            }
            case 1: {  // a run of neighbours at once
                const std::size_t end = std::min(source.size(), k + 1 + next(6));
                std::vector<SceneObject*> run(source.begin() + static_cast<std::ptrdiff_t>(k),
                                              source.begin() + static_cast<std::ptrdiff_t>(end));
                for (SceneObject* r : run) take(*r);
                for (SceneObject* r : run) model[to].push_back(r);
                parents[to]->AppendChildren(run);
                break;
            }
            default:
                if (o.Parent() == parents[to]) break;
                take(o);
                model[to].push_back(&o);
                o.SetParent(parents[to]);
                break;
        }
        if (step % 100 == 99) {  // a destruction in the middle of some list
            auto& list = model[next(4)];
            if (!list.empty()) {
                SceneObject* doomed = list[list.size() / 2];
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(list.size() / 2));
                doomed->Destroy();
                engine.Step(1.0 / 60);
            }
        }
        for (std::size_t p = 0; p < parents.size(); ++p) {
            ASSERT_EQ(parents[p]->ChildCount(), model[p].size()) << "step " << step;
            for (std::size_t i = 0; i < model[p].size(); ++i) {
                ASSERT_EQ(&parents[p]->Child(i), model[p][i]) << "step " << step << " list " << p << " at " << i;
                ASSERT_EQ(model[p][i]->SiblingIndex(), i);
            }
        }
    }
}

TEST_F(SceneObjectReparent, ObjectsLeavingKeepTheOthersInOrderBeforeAndAfterPacking) {
    SceneObject& from = WithChildren("a", 8);
    SceneObject& to = engine.CreateObject("b");
    // Fewer than half leave: their slots stay empty until an indexed read.
    for (const char* n : {"a1", "a4", "a0"}) from.FindChild(n)->SetParent(&to);
    EXPECT_EQ(from.ChildCount(), 5u);
    EXPECT_EQ(WalkNames(from), "a2,a3,a5,a6,a7");
    EXPECT_EQ(from.FindChild("a6")->SiblingIndex(), 3u);
    EXPECT_EQ(Names(from), "a2,a3,a5,a6,a7");
    // More leave than stay, one of them destroyed, then a place change and moves back.
    from.FindChild("a6")->SetParent(&to);
    from.FindChild("a2")->Destroy();
    engine.Step(1.0 / 60);
    from.FindChild("a7")->SetParent(&to);
    EXPECT_EQ(from.ChildCount(), 2u);
    EXPECT_EQ(WalkNames(from), "a3,a5");
    from.FindChild("a5")->SetSiblingIndex(0);
    EXPECT_EQ(Names(from), "a5,a3");
    EXPECT_EQ(from.FindChild("a3")->SiblingIndex(), 1u);
    to.FindChild("a4")->SetParent(&from);
    to.FindChild("a0")->SetParent(&from);
    EXPECT_EQ(WalkNames(to), "a1,a6,a7");
    EXPECT_EQ(Names(to), "a1,a6,a7");
    EXPECT_EQ(Names(from), "a5,a3,a4,a0");
    EXPECT_EQ(to.FindChild("a7")->SiblingIndex(), 2u);
}

TEST_F(SceneObjectReparent, RootsLeavingKeepTheOtherRootsInOrder) {
    for (int i = 0; i < 6; ++i) engine.CreateObject("r" + std::to_string(i));
    SceneObject& r0 = *engine.Find("r0");
    for (const char* n : {"r1", "r3", "r4"}) engine.Find(n)->SetParent(&r0);
    ASSERT_EQ(engine.RootCount(), 3u);
    std::string roots;
    for (std::size_t i = 0; i < engine.RootCount(); ++i) roots += engine.Root(i).Name();
    EXPECT_EQ(roots, "r0r2r5");
    EXPECT_EQ(engine.Find("r5")->SiblingIndex(), 2u);
    r0.FindChild("r3")->SetParent(nullptr);
    EXPECT_EQ(engine.Root(engine.RootCount() - 1).Name(), "r3");
    EXPECT_EQ(Names(r0), "r1,r4");
}

TEST_F(SceneObjectReparent, AWalkOverChildrenVisitsEachOnceWhileTheyLeave) {
    SceneObject& from = WithChildren("a", 6);
    SceneObject& to = engine.CreateObject("b");
    std::string seen;
    from.ForEachChild([&](SceneObject& c) {
        seen += c.Name();
        c.SetParent(&to);
    });
    EXPECT_EQ(seen, "a0a1a2a3a4a5");
    EXPECT_EQ(from.ChildCount(), 0u);
    EXPECT_EQ(Names(to), "a0,a1,a2,a3,a4,a5");
}
