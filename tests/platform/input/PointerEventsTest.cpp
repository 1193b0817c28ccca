#include "platform/camera/Camera.h"
#include "platform/core/Engine.h"
#include "platform/input/PointerEvents.h"
#include "platform/input/PointerHandlers.h"
#include "platform/input/ScriptedInput.h"
#include "platform/input/TouchInput.h"
#include "platform/physics/BoxCollider.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <functional>
#include <string>
#include <vector>

using namespace platform;

namespace {

using Log = std::vector<std::string>;

// Writes "name:event" into a log shared by the scene, so tests see which object got what, in which order.
class Recorder : public Component,
                 public PointerDownHandler,
                 public PointerUpHandler,
                 public PointerExitHandler,
                 public PointerClickHandler,
                 public BeginDragHandler,
                 public DragHandler,
                 public EndDragHandler {
public:
    Recorder(std::string name, Log& log) : name_(std::move(name)), log_(log) {}

    // Runs after each recorded event, e.g. to destroy the object from inside its handler.
    std::function<void(const std::string& event)> onEvent;
    PointerEventData last;

    void OnPointerDown(const PointerEventData& e) override { Record("down", e); }
    void OnPointerUp(const PointerEventData& e) override { Record("up", e); }
    void OnPointerExit(const PointerEventData& e) override { Record("exit", e); }
    void OnPointerClick(const PointerEventData& e) override { Record("click", e); }
    void OnBeginDrag(const PointerEventData& e) override { Record("beginDrag", e); }
    void OnDrag(const PointerEventData& e) override { Record("drag", e); }
    void OnEndDrag(const PointerEventData& e) override { Record("endDrag", e); }

private:
    void Record(const std::string& event, const PointerEventData& e) {
        log_.push_back(name_ + ":" + event);
        last = e;
        if (onEvent) onEvent(event);
    }
    std::string name_;
    Log& log_;
};

class DownOnly : public Component, public PointerDownHandler {
public:
    DownOnly(std::string name, Log& log) : name_(std::move(name)), log_(log) {}
    void OnPointerDown(const PointerEventData&) override { log_.push_back(name_ + ":down"); }

private:
    std::string name_;
    Log& log_;
};

// UI elements as screen rectangles, listed front to back.
struct UiElement {
    glm::vec2 min, max;
    Handle<SceneObject> object;
};

void HitElements(const std::vector<UiElement>& elements, const glm::vec2& p, std::vector<PointerHit>& out) {
    for (const UiElement& e : elements) {
        if (p.x < e.min.x || p.y < e.min.y || p.x > e.max.x || p.y > e.max.y) continue;
        PointerHit hit;
        hit.object = e.object;
        hit.layer = e.object ? e.object->Layer() : 0;
        out.push_back(hit);
    }
}

class FakeUi : public UiHitProvider {
public:
    std::vector<UiElement> elements;
    void RaycastAll(const glm::vec2& p, std::vector<PointerHit>& out) const override { HitElements(elements, p, out); }
};

class FakeUiComponent : public Component, public UiHitProvider {
public:
    std::vector<UiElement> elements;
    void RaycastAll(const glm::vec2& p, std::vector<PointerHit>& out) const override { HitElements(elements, p, out); }
};

// A camera 10 units above the ground looking straight down, and boxes on the ground under it.
class PointerEventsTest : public ::testing::Test {
protected:
    void SetUp() override {
        SceneObject& camObject = engine.CreateObject("camera");
        camObject.GetTransform().SetPosition({0, 10, 0});
        camObject.GetTransform().SetLocalEulerAngles({90, 0, 0});
        camera = &camObject.AddComponent<Camera>();
        camera->isMain = true;
        ASSERT_NEAR(glm::distance(camObject.GetTransform().Forward(), glm::vec3(0, -1, 0)), 0.f, 1e-5f);
    }

    // A 2 x 2 x 2 box standing on the ground at (x, z), its top at y = 2.
    SceneObject& Box(const std::string& name, float x, float z, SceneObject* parent = nullptr) {
        SceneObject& o = engine.CreateObject(name, parent);
        o.GetTransform().SetPosition({x, 1, z});
        o.AddComponent<BoxCollider>(glm::vec3(0.f), glm::vec3(2.f));
        return o;
    }
    Recorder& Record(SceneObject& o) { return o.AddComponent<Recorder>(o.Name(), log); }
    // The pixel over a point on the top face of the boxes.
    glm::vec2 Pixel(float x, float z) const {
        glm::vec3 s = camera->WorldToScreenPoint({x, 2, z});
        return {s.x, s.y};
    }
    void Frame() { engine.Step(1.0 / 60.0); }

    Log log;
    Engine engine{std::make_unique<ManualClock>()};
    ScriptedInput& input = engine.GetService<TouchInput>().UseSource<ScriptedInput>();
    PointerEvents& events = engine.GetService<PointerEvents>();
    Camera* camera = nullptr;
};

}  // namespace

TEST_F(PointerEventsTest, TapOnAColliderThroughTheCameraIsDownUpClick) {
    SceneObject& box = Box("box", 0, 0);
    Recorder& rec = Record(box);

    input.Tap(Pixel(0.3f, -0.2f));
    Frame();
    EXPECT_EQ(log, (Log{"box:down"}));
    EXPECT_TRUE(rec.last.pressed == box.GetHandle());
    EXPECT_TRUE(rec.last.pressHit.object == box.GetHandle());
    EXPECT_FALSE(rec.last.pressHit.isUi);
    EXPECT_NEAR(rec.last.pressHit.distance, glm::length(glm::vec3(0.3f, -8.f, -0.2f)), 1e-3f);
    EXPECT_NEAR(glm::distance(rec.last.pressHit.worldPoint, glm::vec3(0.3f, 2.f, -0.2f)), 0.f, 1e-3f);
    Frame();
    EXPECT_EQ(log, (Log{"box:down", "box:up", "box:click"}));

    // Nothing under the pointer: nothing is told.
    log.clear();
    input.Tap(Pixel(3.5f, 0));
    Frame();
    Frame();
    EXPECT_TRUE(log.empty());

    // A cancelled touch releases the press without a click.
    input.Press(0, Pixel(0, 0));
    Frame();
    input.Cancel(0);
    Frame();
    EXPECT_EQ(log, (Log{"box:down", "box:up"}));
}

TEST_F(PointerEventsTest, UiInFrontOfTheWorldTakesThePress) {
    SceneObject& box = Box("box", 0, 0);
    Record(box);
    SceneObject& button = engine.CreateObject("button");
    Record(button);
    FakeUi ui;
    const glm::vec2 centre = Pixel(0, 0);
    ui.elements.push_back({centre - glm::vec2(20), centre + glm::vec2(20), button.GetHandle()});
    events.SetUiHitProvider(&ui);

    input.Tap(centre).Tap(centre + glm::vec2(60, 0));
    engine.StepFrames(4, 1.0 / 60.0);
    EXPECT_EQ(log, (Log{"button:down", "button:up", "button:click", "box:down", "box:up", "box:click"}));
    events.SetUiHitProvider(nullptr);
}

TEST_F(PointerEventsTest, RaycastAllListsUiHitsWithTheirLayersBeforeTheWorldHit) {
    engine.Layers().Define(5, "UI");
    engine.Layers().Define(9, "Overlay");
    SceneObject& box = Box("box", 0, 0);
    SceneObject& panel = engine.CreateObject("panel");
    panel.SetLayer(5);
    SceneObject& icon = engine.CreateObject("icon");
    icon.SetLayer(9);
    SceneObject& providerObject = engine.CreateObject("canvas");
    auto& ui = providerObject.AddComponent<FakeUiComponent>();
    const glm::vec2 p = Pixel(0, 0);
    ui.elements.push_back({p - glm::vec2(5), p + glm::vec2(5), icon.GetHandle()});
    ui.elements.push_back({p - glm::vec2(50), p + glm::vec2(50), panel.GetHandle()});
    events.SetUiHitProvider(&ui);

    std::vector<PointerHit> hits = events.RaycastAll(p);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_TRUE(hits[0].object == icon.GetHandle());
    EXPECT_EQ(hits[0].layer, 9);
    EXPECT_TRUE(hits[0].isUi);
    EXPECT_TRUE(hits[1].object == panel.GetHandle());
    EXPECT_EQ(hits[1].layer, 5);
    EXPECT_TRUE(hits[1].isUi);
    EXPECT_TRUE(hits[2].object == box.GetHandle());
    EXPECT_EQ(hits[2].layer, 0);
    EXPECT_FALSE(hits[2].isUi);
    EXPECT_NEAR(hits[2].distance, 8.f, 1e-3f);

    // The reusing form starts from an empty list.
    std::vector<PointerHit> reused(4);
    events.RaycastAll(Pixel(0, 0) + glm::vec2(30, 0), reused);
    ASSERT_EQ(reused.size(), 2u);
    EXPECT_TRUE(reused[0].object == panel.GetHandle());

    // The world ray skips the layer named "UI" unless the mask is set.
    box.SetLayer(5);
    events.SetUiHitProvider(nullptr);
    EXPECT_TRUE(events.RaycastAll(p).empty());
    events.SetRaycastMask(LayerTable::Everything);
    EXPECT_EQ(events.RaycastAll(p).size(), 1u);

    // A provider that is a component is dropped once it is destroyed.
    events.SetUiHitProvider(&ui);
    providerObject.Destroy();
    Frame();
    hits = events.RaycastAll(p);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_FALSE(hits[0].isUi);
}

TEST_F(PointerEventsTest, DragBeginsAtTenPixelsFromThePressAndThenSuppressesTheClick) {
    SceneObject& box = Box("box", 0, 0);
    Recorder& rec = Record(box);
    const glm::vec2 p = Pixel(0, 0);

    struct Case {
        float distance;
        Log expected;
    };
    const Case cases[] = {
        {9.f, {"box:down", "box:up", "box:click"}},
        {10.f, {"box:down", "box:beginDrag", "box:drag", "box:up", "box:endDrag"}},
        {11.f, {"box:down", "box:beginDrag", "box:drag", "box:up", "box:endDrag"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        log.clear();
        input.Press(0, p);
        Frame();
        input.MoveTo(0, p + glm::vec2(0, c.distance));
        Frame();
        EXPECT_EQ(events.CurrentEvent().dragging, c.distance >= 10.f);
        EXPECT_EQ(events.CurrentEvent().delta, glm::vec2(0, c.distance));
        input.Release(0);
        Frame();
        EXPECT_EQ(log, c.expected);
    }

    // Once dragging, a drag event comes in every frame the pointer moves, and only then.
    log.clear();
    input.Press(0, p);
    Frame();
    for (float y : {4.f, 8.f, 12.f, 12.f, 20.f}) {
        input.MoveTo(0, p + glm::vec2(0, y));
        Frame();
    }
    input.Release(0);
    Frame();
    EXPECT_EQ(log, (Log{"box:down", "box:beginDrag", "box:drag", "box:drag", "box:up", "box:endDrag"}));
    EXPECT_EQ(rec.last.pressPosition, p);
    EXPECT_EQ(rec.last.position, p + glm::vec2(0, 20));
}

TEST_F(PointerEventsTest, UpAndExitGoToThePressedObjectAfterThePointerLeftIt) {
    SceneObject& a = Box("a", 0, 0);
    SceneObject& b = Box("b", 4, 0);
    Record(a);
    Recorder& recB = Record(b);

    // Off a, on to b, released over b: b hears nothing, a gets one exit and its up.
    input.Press(0, Pixel(0, 0));
    Frame();
    input.MoveTo(0, Pixel(2, 0));  // the gap between the boxes
    Frame();
    input.MoveTo(0, Pixel(4, 0));
    Frame();
    input.Release(0);
    Frame();
    EXPECT_EQ(log, (Log{"a:down", "a:exit", "a:beginDrag", "a:drag", "a:drag", "a:up", "a:endDrag"}));
    EXPECT_TRUE(recB.last.pressed == nullptr);

    // Moved off and released within one frame: exit, then the release.
    log.clear();
    input.Press(0, Pixel(0, 0));
    Frame();
    input.MoveTo(0, Pixel(2, 0));
    input.Release(0);
    Frame();
    EXPECT_EQ(log, (Log{"a:down", "a:exit", "a:beginDrag", "a:drag", "a:up", "a:endDrag"}));

    // A short slide over the edge: no drag, still an exit, and no click as the release is not over a.
    log.clear();
    const glm::vec2 edge = Pixel(1, 0);
    input.Press(0, edge - glm::vec2(3, 0));
    Frame();
    input.MoveTo(0, edge + glm::vec2(3, 0));
    Frame();
    input.Release(0);
    Frame();
    EXPECT_EQ(log, (Log{"a:down", "a:exit", "a:up"}));
}

TEST_F(PointerEventsTest, HandlersAreFoundOnTheNearestAncestorThatHasThem) {
    // A piece made of two colliders under a parent that handles the pointer.
    SceneObject& piece = engine.CreateObject("piece");
    Record(piece);
    Box("left", -1, 0, &piece);
    Box("right", 1, 0, &piece);

    input.Press(0, Pixel(-1, 0));
    Frame();
    input.MoveTo(0, Pixel(1, 0));  // from one collider of the piece to the other: still over it
    Frame();
    input.Release(0);
    Frame();
    EXPECT_EQ(log, (Log{"piece:down", "piece:beginDrag", "piece:drag", "piece:up", "piece:endDrag"}));

    // Each event is looked up on its own: the child handles down, its parent the rest.
    log.clear();
    SceneObject& group = engine.CreateObject("group");
    Record(group);
    SceneObject& child = Box("child", 4, 0, &group);
    child.AddComponent<DownOnly>("child", log);
    input.Tap(Pixel(4, 0));
    Frame();
    Frame();
    EXPECT_EQ(log, (Log{"child:down", "group:up", "group:click"}));
}

TEST_F(PointerEventsTest, DisabledOrInactiveHandlersReceiveNothing) {
    SceneObject& parent = engine.CreateObject("parent");
    Record(parent);
    SceneObject& box = Box("box", 0, 0, &parent);
    Recorder& rec = Record(box);
    rec.SetEnabled(false);

    input.Tap(Pixel(0, 0));
    Frame();
    Frame();
    EXPECT_EQ(log, (Log{"parent:down", "parent:up", "parent:click"})) << "a disabled handler is passed over";

    // Disabled during the press: the release goes to the next handler up.
    log.clear();
    rec.SetEnabled(true);
    input.Press(0, Pixel(0, 0));
    Frame();
    rec.SetEnabled(false);
    input.Release(0);
    Frame();
    EXPECT_EQ(log, (Log{"box:down", "parent:up", "parent:click"}));

    // The whole tree made inactive during the press: nobody hears the release.
    log.clear();
    rec.SetEnabled(true);
    input.Press(0, Pixel(0, 0));
    Frame();
    parent.SetActive(false);
    input.Release(0);
    Frame();
    EXPECT_EQ(log, (Log{"box:down"}));
}

TEST_F(PointerEventsTest, HandlerDestroyingOrDeactivatingItsObjectEndsItsEventsSafely) {
    struct Case {
        const char* name;
        std::string actOn;
        bool destroy;  // else deactivate
        Log expected;
    };
    const Case cases[] = {
        {"destroyed in down", "down", true, {"box:down"}},
        {"destroyed in up", "up", true, {"box:down", "box:beginDrag", "box:drag", "box:up"}},
        {"deactivated in down", "down", false, {"box:down"}},
    };
    float x = 0.f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        SceneObject& box = Box("box", x, 0);
        Recorder& rec = Record(box);
        Handle<SceneObject> handle = box.GetHandle();
        rec.onEvent = [&, handle](const std::string& event) {
            if (event != c.actOn || !handle) return;
            if (c.destroy) {
                handle->Destroy();
            } else {
                handle->SetActive(false);
            }
        };
        input.Press(0, Pixel(x, 0));
        Frame();
        input.MoveTo(0, Pixel(x, 0) + glm::vec2(30, 0));  // a drag, had the press lived on
        Frame();
        input.Release(0);
        Frame();
        EXPECT_EQ(log, c.expected);
        EXPECT_FALSE(events.IsPressing());
        EXPECT_EQ(handle.IsAlive(), !c.destroy);
        x += 4.f;
    }

    // Destroyed from outside between frames: the press ends silently and the next press works.
    log.clear();
    SceneObject& gone = Box("gone", 20, 0);
    Record(gone);
    input.Press(0, Pixel(20, 0));
    Frame();
    gone.Destroy();
    Frame();
    EXPECT_FALSE(events.IsPressing());
    input.Release(0);
    Frame();
    SceneObject& next = Box("next", 24, 0);
    Record(next);
    input.Tap(Pixel(24, 0));
    Frame();
    Frame();
    EXPECT_EQ(log, (Log{"gone:down", "next:down", "next:up", "next:click"}));
}
