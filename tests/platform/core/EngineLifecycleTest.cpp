#include "platform/core/Engine.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

using namespace platform;

namespace {

// Records every lifecycle call it receives into a shared log.
class Recorder : public Component {
public:
    Recorder(std::vector<std::string>& log, std::string tag) : log_(log), tag_(std::move(tag)) {}

protected:
    void OnCreate() override { log_.push_back(tag_ + ".create"); }
    void OnEnable() override { log_.push_back(tag_ + ".enable"); }
    void OnDisable() override { log_.push_back(tag_ + ".disable"); }
    void OnStart() override { log_.push_back(tag_ + ".start"); }
    void OnUpdate() override { log_.push_back(tag_ + ".update"); }
    void OnLateUpdate() override { log_.push_back(tag_ + ".late"); }
    void OnDestroy() override { log_.push_back(tag_ + ".destroy"); }

private:
    std::vector<std::string>& log_;
    std::string tag_;
};

// Component classes for the type tests: two final siblings and a final class of another branch, all empty.
class Shape : public Component {};
class Square final : public Shape {};
class Circle final : public Shape {};
class Label final : public Component {};

struct EngineFixture : ::testing::Test {
    std::vector<std::string> log;  // declared first: the engine's shutdown still writes into it
    Engine engine{std::make_unique<ManualClock>()};
};

}  // namespace

TEST_F(EngineFixture, Lifecycle_CallsComeInDocumentedOrder) {
    SceneObject& o = engine.CreateObject("o");
    o.AddComponent<Recorder>(log, "a");
    EXPECT_EQ(log, (std::vector<std::string>{"a.create", "a.enable"}));
    engine.Step(0.1);
    engine.Step(0.1);
    EXPECT_EQ(log, (std::vector<std::string>{"a.create", "a.enable", "a.start", "a.update", "a.late", "a.update",
                                             "a.late"}));
}

TEST_F(EngineFixture, Lifecycle_ComponentAddedDuringUpdateStartsNextFrame) {
    struct Spawner : Component {
        std::vector<std::string>* log;
        bool done = false;
        void OnUpdate() override {
            if (done) return;
            done = true;
            GetSceneObject().AddComponent<Recorder>(*log, "late");
        }
    };
    auto& s = engine.CreateObject("o").AddComponent<Spawner>();
    s.log = &log;
    engine.Step(0.1);
    EXPECT_EQ(log, (std::vector<std::string>{"late.create", "late.enable"}));
    engine.Step(0.1);
    EXPECT_EQ(log, (std::vector<std::string>{"late.create", "late.enable", "late.start", "late.update", "late.late"}));
}

TEST_F(EngineFixture, Update_OnlyPhasesAClassHasAreSkippedAndOrderHolds) {
    // A frame skips the phases a class leaves out; the phases it has keep their creation order, also across
    // the compaction of the skipped entries and a destroyed component in between.
    struct UpdateOnly : Component {
        std::vector<std::string>* log;
        std::string tag;
        void OnUpdate() override { log->push_back(tag + ".update"); }
    };
    struct LateOnly : Component {
        std::vector<std::string>* log;
        std::string tag;
        void OnLateUpdate() override { log->push_back(tag + ".late"); }
    };
    struct Neither : Component {};
    std::vector<Neither*> idle;
    for (int i = 0; i < 200; ++i) idle.push_back(&engine.CreateObject("idle").AddComponent<Neither>());
    auto& u1 = engine.CreateObject("u1").AddComponent<UpdateOnly>();
    u1.log = &log;
    u1.tag = "u1";
    auto& gone = engine.CreateObject("gone").AddComponent<UpdateOnly>();
    gone.log = &log;
    gone.tag = "gone";
    for (int i = 0; i < 200; ++i) engine.CreateObject("idle").AddComponent<Neither>();
    auto& l1 = engine.CreateObject("l1").AddComponent<LateOnly>();
    l1.log = &log;
    l1.tag = "l1";
    auto& u2 = engine.CreateObject("u2").AddComponent<UpdateOnly>();
    u2.log = &log;
    u2.tag = "u2";
    engine.Step(0.1);
    EXPECT_EQ(log, (std::vector<std::string>{"u1.update", "gone.update", "u2.update", "l1.late"}));
    log.clear();
    gone.GetSceneObject().Destroy();
    for (Neither* n : idle) n->GetSceneObject().Destroy();
    engine.Step(0.1);
    log.clear();
    engine.StepFrames(2, 0.1);
    EXPECT_EQ(log, (std::vector<std::string>{"u1.update", "u2.update", "l1.late", "u1.update", "u2.update", "l1.late"}));
}

TEST_F(EngineFixture, Destroy_IsDeferredToEndOfFrameAndTakesChildren) {
    SceneObject& parent = engine.CreateObject("parent");
    SceneObject& child = engine.CreateObject("child", &parent);
    child.AddComponent<Recorder>(log, "c");
    Handle<SceneObject> hp(parent), hc(child);
    engine.Step(0.1);
    log.clear();

    engine.Destroy(parent);
    EXPECT_TRUE(hc.IsAlive()) << "destruction waits for the end of the frame";
    EXPECT_TRUE(hc->IsBeingDestroyed());
    engine.Step(0.1);
    EXPECT_FALSE(hp.IsAlive());
    EXPECT_FALSE(hc.IsAlive());
    // The doomed component still ran its frame, then was disabled and destroyed.
    EXPECT_EQ(log, (std::vector<std::string>{"c.update", "c.late", "c.disable", "c.destroy"}));
    EXPECT_EQ(engine.RootCount(), 0u);
}

TEST_F(EngineFixture, Activation_PropagatesEnableAndDisableAndDelaysStart) {
    SceneObject& parent = engine.CreateObject("parent");
    SceneObject& child = engine.CreateObject("child", &parent);
    parent.SetActive(false);
    child.AddComponent<Recorder>(log, "c");
    EXPECT_FALSE(child.ActiveInHierarchy());
    engine.Step(0.1);
    EXPECT_EQ(log, (std::vector<std::string>{"c.create"})) << "no enable, start or update while inactive";
    parent.SetActive(true);
    engine.Step(0.1);
    parent.SetActive(false);
    EXPECT_EQ(log, (std::vector<std::string>{"c.create", "c.enable", "c.start", "c.update", "c.late", "c.disable"}));
}

TEST_F(EngineFixture, Update_PassesReachEveryOverrideAndLateEnablesStillStart) {
    struct LateOnly : Component {
        int lates = 0;
        void OnLateUpdate() override { ++lates; }
    };
    struct Quiet : Component {};
    SceneObject& o = engine.CreateObject("o");
    LateOnly& late = o.AddComponent<LateOnly>();
    o.AddComponent<Quiet>();
    Recorder& r = o.AddComponent<Recorder>(log, "r");
    r.SetEnabled(false);
    engine.StepFrames(3, 0.1);
    EXPECT_EQ(late.lates, 3);
    EXPECT_EQ(log, (std::vector<std::string>{"r.create", "r.enable", "r.disable"}));
    // Frames with nothing to start went by; enabling alone makes it start in the next one.
    r.SetEnabled(true);
    engine.StepFrames(2, 0.1);
    EXPECT_EQ(log, (std::vector<std::string>{"r.create", "r.enable", "r.disable", "r.enable", "r.start",
                                             "r.update", "r.late", "r.update", "r.late"}));
    EXPECT_EQ(late.lates, 5);
}

TEST_F(EngineFixture, Instantiate_RunsCreationCallsAfterWholeTreeIsBuilt) {
    struct Reader : Component {
        int seenChildren = -1;
        void OnCreate() override { seenChildren = static_cast<int>(GetSceneObject().ChildCount()); }
    };
    auto tmpl = MakeTemplate("Thing", [](SceneObject& root) {
        root.AddComponent<Reader>();
        root.GetEngine().CreateObject("a", &root);
        root.GetEngine().CreateObject("b", &root);
    });
    SceneObject& one = engine.Instantiate(tmpl, glm::vec3(1, 2, 3), glm::quat(1, 0, 0, 0));
    SceneObject& two = engine.Instantiate(tmpl);
    EXPECT_EQ(one.Name(), "Thing");
    EXPECT_EQ(one.GetComponent<Reader>()->seenChildren, 2);
    EXPECT_EQ(two.GetComponent<Reader>()->seenChildren, 2);
    EXPECT_EQ(one.GetTransform().Position(), glm::vec3(1, 2, 3));
    EXPECT_EQ(one.SourceTemplate(), tmpl);
    EXPECT_NE(&one, &two);
}

TEST_F(EngineFixture, Handle_ToDestroyedComponentIsEmptyAndCopiesAgree) {
    SceneObject& o = engine.CreateObject("o");
    auto& r = o.AddComponent<Recorder>(log, "r");
    Handle<Recorder> h(r);
    Handle<Component> base = h;
    Handle<Recorder> copy = h;
    EXPECT_TRUE(base == h);
    o.Destroy();
    engine.Step(0.1);
    EXPECT_EQ(h.Get(), nullptr);
    EXPECT_FALSE(base);
    EXPECT_FALSE(copy.IsAlive());
    EXPECT_TRUE(copy == nullptr);
}

TEST_F(EngineFixture, Reparent_KeepsWorldPositionWhenAsked) {
    SceneObject& a = engine.CreateObject("a");
    a.GetTransform().SetPosition({10, 0, 0});
    a.GetTransform().SetLocalEulerAngles({0, 90, 0});
    SceneObject& b = engine.CreateObject("b");
    b.GetTransform().SetPosition({10, 0, 5});

    b.SetParent(&a, true);
    EXPECT_NEAR(glm::distance(b.GetTransform().Position(), glm::vec3(10, 0, 5)), 0.f, 1e-5f);
    // 90 degrees about y maps local +x onto world -z: the local position is (-5, 0, 0).
    EXPECT_NEAR(glm::distance(b.GetTransform().LocalPosition(), glm::vec3(-5, 0, 0)), 0.f, 1e-5f);

    SceneObject& c = engine.CreateObject("c");
    c.GetTransform().SetLocalPosition({1, 0, 0});
    c.SetParent(&a, false);
    EXPECT_NEAR(glm::distance(c.GetTransform().Position(), glm::vec3(10, 0, -1)), 0.f, 1e-5f);
    EXPECT_EQ(a.ChildCount(), 2u);
    EXPECT_EQ(engine.RootCount(), 1u);
}

TEST_F(EngineFixture, ApplicationEvents_ReachComponentsBeforeServices) {
    struct Pauser : Component {
        std::vector<std::string>* log;
        void OnPause(bool p) override { log->push_back(p ? "comp.pause" : "comp.resume"); }
        void OnQuit() override { log->push_back("comp.quit"); }
    };
    engine.CreateObject("o").AddComponent<Pauser>().log = &log;
    engine.ApplicationPaused.Subscribe([&](bool) { log.push_back("service.pause"); });
    engine.ApplicationQuitting.Subscribe([&] { log.push_back("service.quit"); });
    engine.SendPause(true);
    engine.SendQuit();
    EXPECT_EQ(log, (std::vector<std::string>{"comp.pause", "service.pause", "comp.quit", "service.quit"}));
}

TEST_F(EngineFixture, Update_APausedComponentIsSkippedUntilResumedOnceEachFrame) {
    // Pauses itself after each update; a resume (twice in a row, or while still listed) brings back exactly
    // one update per frame, and its late updates never stop.
    struct Sleeper : Component {
        std::vector<std::string>* log;
        void OnUpdate() override {
            log->push_back("update");
            PauseUpdates(true);
        }
        void OnLateUpdate() override { log->push_back("late"); }
        void Wake() { PauseUpdates(false); }
    };
    auto& s = engine.CreateObject("s").AddComponent<Sleeper>();
    s.log = &log;
    engine.StepFrames(3, 0.1);
    EXPECT_EQ(log, (std::vector<std::string>{"update", "late", "late", "late"}));
    log.clear();
    s.Wake();
    s.Wake();
    engine.Step(0.1);
    s.Wake();  // paused in this frame's pass but still listed: listed once more would update twice
    engine.StepFrames(2, 0.1);
    EXPECT_EQ(log, (std::vector<std::string>{"update", "late", "update", "late", "late"}));
}

namespace {
// Logs its updates; when armed, activates the objects in `wake` during its next update.
struct Tagger : Component {
    std::vector<std::string>* log = nullptr;
    std::string tag;
    std::vector<SceneObject*> wake;
    void OnUpdate() override {
        log->push_back(tag);
        for (SceneObject* o : wake) o->SetActive(true);
        wake.clear();
    }
    void OnLateUpdate() override { log->push_back(tag + ".late"); }
};
}  // namespace

TEST_F(EngineFixture, Update_InactiveComponentsLeaveThePassesAndComeBackToTheirPlace) {
    std::vector<Tagger*> t;
    for (const char* tag : {"x", "a", "y", "z"}) {
        t.push_back(&engine.CreateObject(tag).AddComponent<Tagger>());
        t.back()->log = &log;
        t.back()->tag = tag;
    }
    engine.Step(0.1);
    for (int i : {0, 2, 3}) t[i]->GetSceneObject().SetActive(false);
    engine.StepFrames(3, 0.1);
    log.clear();
    // Back in the other order: the calls keep the creation order.
    t[3]->GetSceneObject().SetActive(true);
    engine.Step(0.1);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "z", "a.late", "z.late"}));
    log.clear();
    // Woken during the pass: y's turn is still ahead and comes in this pass, x's has gone by.
    t[1]->wake = {&t[2]->GetSceneObject(), &t[0]->GetSceneObject()};
    engine.Step(0.1);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "y", "z", "x.late", "a.late", "y.late", "z.late"}));
    log.clear();
    engine.Step(0.1);
    EXPECT_EQ(log, (std::vector<std::string>{"x", "a", "y", "z", "x.late", "a.late", "y.late", "z.late"}));
}

TEST_F(EngineFixture, Update_EachStateThatStopsCallsStopsOnlyThePassesItNames) {
    // b, between a and c, is put in the state for a frame and let out of it: a pause or a sleep stops its
    // updates and not its late updates, the others stop both; back, it is called in its old place, except
    // that a resumed pause lists its updates anew, at the end.
    struct Napper : Tagger {
        void Pause(bool on) { PauseUpdates(on); }
        void Nap(bool on) { SleepUpdates(on); }
    };
    struct Case {
        const char* name;
        std::function<void(Napper&)> set;
        std::function<void(Napper&)> unset;  // none: the state is for good
        std::vector<std::string> whileSet;
        std::vector<std::string> back;
    };
    const std::vector<std::string> both = {"a", "c", "a.late", "c.late"};
    const std::vector<std::string> lateOnly = {"a", "c", "a.late", "b.late", "c.late"};
    const std::vector<std::string> inPlace = {"a", "b", "c", "a.late", "b.late", "c.late"};
    const std::vector<Case> cases = {
        {"disabled", [](Napper& n) { n.SetEnabled(false); }, [](Napper& n) { n.SetEnabled(true); }, both,
         inPlace},
        {"inactive", [](Napper& n) { n.GetSceneObject().SetActive(false); },
         [](Napper& n) { n.GetSceneObject().SetActive(true); }, both, inPlace},
        {"paused",
         [](Napper& n) { n.Pause(true); },
         [](Napper& n) { n.Pause(false); },
         lateOnly,
         {"a", "c", "b", "a.late", "b.late", "c.late"}},
        {"asleep", [](Napper& n) { n.Nap(true); }, [](Napper& n) { n.Nap(false); }, lateOnly, inPlace},
        {"destroyed", [](Napper& n) { n.Destroy(); }, nullptr, both, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        std::vector<std::string> calls;
        Engine e{std::make_unique<ManualClock>()};
        std::vector<Napper*> n;
        for (const char* tag : {"a", "b", "c"}) {
            n.push_back(&e.CreateObject(tag).AddComponent<Napper>());
            n.back()->log = &calls;
            n.back()->tag = tag;
        }
        e.Step(0.1);
        k.set(*n[1]);
        e.Step(0.1);  // the frame of the change
        calls.clear();
        e.StepFrames(2, 0.1);
        std::vector<std::string> twice = k.whileSet;
        twice.insert(twice.end(), k.whileSet.begin(), k.whileSet.end());
        EXPECT_EQ(calls, twice);
        if (!k.unset) continue;
        k.unset(*n[1]);
        calls.clear();
        e.Step(0.1);
        EXPECT_EQ(calls, k.back);
    }
}

TEST_F(EngineFixture, Update_AComponentFirstActivatedLongAfterItsCreationStartsAndUpdates) {
    SceneObject& sleeping = engine.CreateObject("sleeping");
    sleeping.SetActive(false);
    sleeping.AddComponent<Recorder>(log, "s");
    engine.StepFrames(5, 0.1);
    EXPECT_EQ(log, (std::vector<std::string>{"s.create"}));
    sleeping.SetActive(true);
    engine.StepFrames(2, 0.1);
    EXPECT_EQ(log, (std::vector<std::string>{"s.create", "s.enable", "s.start", "s.update", "s.late", "s.update",
                                             "s.late"}));
}

TEST_F(EngineFixture, Components_AreFoundByTheirExactFinalClassAndThroughTheirBases) {
    SceneObject& o = engine.CreateObject("o");
    Circle& c1 = o.AddComponent<Circle>();
    Square& sq = o.AddComponent<Square>();
    Circle& c2 = o.AddComponent<Circle>();
    SceneObject& child = engine.CreateObject("child", &o);
    Label& label = child.AddComponent<Label>();

    EXPECT_EQ(o.GetComponent<Square>(), &sq);
    EXPECT_EQ(o.GetComponent<Circle>(), &c1);
    EXPECT_EQ(o.GetComponents<Circle>(), (std::vector<Circle*>{&c1, &c2}));
    EXPECT_EQ(o.GetComponent<Label>(), nullptr);
    EXPECT_EQ(o.GetComponentInChildren<Label>(), &label);
    EXPECT_EQ(o.GetComponent<Shape>(), &c1);  // a base class is matched through the class graph
    EXPECT_EQ(o.GetComponents<Shape>().size(), 3u);
    EXPECT_EQ(child.GetComponent<Circle>(), nullptr);

    c1.Destroy();  // one being destroyed is no longer found
    EXPECT_EQ(o.GetComponent<Circle>(), &c2);
    engine.Step(0.1);
    EXPECT_EQ(o.GetComponents<Circle>(), (std::vector<Circle*>{&c2}));
}

TEST_F(EngineFixture, Update_ComponentsFollowTheActivityOfTheirObjectThroughMovesAndAdds) {
    // A component added while its object is inactive and components whose object moves between active and
    // inactive parents (one at a time and many at once) update exactly in the frames where the object is
    // active in the hierarchy.
    SceneObject& off = engine.CreateObject("off");
    off.SetActive(false);
    SceneObject& on = engine.CreateObject("on");
    SceneObject& moved = engine.CreateObject("moved", &on);
    auto& k = moved.AddComponent<Tagger>();
    k.log = &log;
    k.tag = "k";
    Tagger* m = nullptr;
    struct Step {
        const char* what;
        std::function<void()> act;
        std::vector<std::string> frame;
    };
    const std::vector<Step> steps = {
        {"starts under an active parent", [] {}, {"k", "k.late"}},
        {"moved under an inactive parent", [&] { moved.SetParent(&off); }, {}},
        {"a component added there",
         [&] {
             m = &moved.AddComponent<Tagger>();
             m->log = &log;
             m->tag = "m";
         },
         {}},
        {"the parent activated", [&] { off.SetActive(true); }, {"k", "m", "k.late", "m.late"}},
        {"the parent deactivated again", [&] { off.SetActive(false); }, {}},
        {"appended to an active object", [&] { on.AppendChildren({&moved}); }, {"k", "m", "k.late", "m.late"}},
        {"appended to an inactive one", [&] { off.AppendChildren({&moved}); }, {}},
        {"made a root", [&] { moved.SetParent(nullptr); }, {"k", "m", "k.late", "m.late"}},
    };
    for (const Step& s : steps) {
        log.clear();
        s.act();
        const bool active = !s.frame.empty();
        EXPECT_EQ(k.IsActiveAndEnabled(), active) << s.what;
        if (m) {
            EXPECT_EQ(m->IsActiveAndEnabled(), active) << s.what;
        }
        engine.Step(0.1);
        EXPECT_EQ(log, s.frame) << s.what;
    }
}

namespace {
// Logs its updates and, in its next update, runs what it was handed.
struct Actor : Component {
    std::vector<std::string>* log = nullptr;
    std::string tag;
    std::function<void()> next;
    void OnUpdate() override {
        log->push_back(tag);
        if (next) std::exchange(next, nullptr)();
    }
};
}  // namespace

TEST_F(EngineFixture, Update_OnePassKeepsItsOrderWhileEntriesLeaveReturnAndJoin) {
    // In one update pass: b has left before its turn, d returns into the room b left, f returns with no
    // room left before it, and a component made during the pass joins at the end from the next frame.
    std::vector<Actor*> t;
    for (const char* tag : {"a", "b", "c", "d", "e", "f"}) {
        t.push_back(&engine.CreateObject(tag).AddComponent<Actor>());
        t.back()->log = &log;
        t.back()->tag = tag;
    }
    auto object = [&](int i) -> SceneObject& { return t[static_cast<std::size_t>(i)]->GetSceneObject(); };
    engine.Step(0.1);  // all started
    object(3).SetActive(false);
    object(5).SetActive(false);
    engine.StepFrames(2, 0.1);
    log.clear();
    object(1).SetActive(false);
    t[0]->next = [&] { object(3).SetActive(true); };
    t[2]->next = [&] {
        object(5).SetActive(true);
        auto& g = engine.CreateObject("g").AddComponent<Actor>();
        g.log = &log;
        g.tag = "g";
    };
    engine.Step(0.1);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "c", "d", "e", "f"}));
    log.clear();
    engine.Step(0.1);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "c", "d", "e", "f", "g"}));
    log.clear();
    // b back, a gone after its turn, then h made in a pass that has room left by a and no returns.
    object(1).SetActive(true);
    t[4]->next = [&] { object(0).SetActive(false); };
    engine.Step(0.1);
    t[2]->next = [&] {
        auto& h = engine.CreateObject("h").AddComponent<Actor>();
        h.log = &log;
        h.tag = "h";
    };
    engine.StepFrames(2, 0.1);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c", "d", "e", "f", "g", "b", "c", "d", "e", "f", "g", "b",
                                             "c", "d", "e", "f", "g", "h"}));
}
