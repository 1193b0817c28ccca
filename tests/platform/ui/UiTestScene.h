// A small UI scene for the UI tests: an engine on a manual clock, a screen of the reference size and helpers
// that build canvases and rectangles in one line.
#pragma once

#include "platform/camera/Screen.h"
#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

#include <gtest/gtest.h>

#include <string>

namespace platform::test {

struct RectPlacement {
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 position{0.f};
    glm::vec2 size{100.f};
};

// A rectangle of `size` whose bottom-left corner sits at `position` from its parent's bottom-left corner.
inline RectPlacement At(glm::vec2 position, glm::vec2 size) {
    return {{0.f, 0.f}, {0.f, 0.f}, {0.f, 0.f}, position, size};
}

class UiScene : public ::testing::Test {
protected:
    Engine engine{std::make_unique<ManualClock>()};
    Screen& screen = engine.GetService<Screen>();

    Canvas& MakeCanvas(const std::string& name, int sortingOrder = 0,
                       RenderMode mode = RenderMode::ScreenSpaceOverlay, SceneObject* parent = nullptr) {
        SceneObject& o = engine.CreateObject(name, parent);
        Canvas& c = o.AddComponent<Canvas>();
        c.renderMode = mode;
        c.sortingOrder = sortingOrder;
        return c;
    }

    RectTransform& MakeRect(SceneObject& parent, const std::string& name, const RectPlacement& place) {
        SceneObject& o = engine.CreateObject(name, &parent);
        RectTransform& rt = o.AddComponent<RectTransform>();
        rt.SetAnchors(place.anchorMin, place.anchorMax);
        rt.SetPivot(place.pivot);
        rt.SetSizeDelta(place.size);
        rt.SetAnchoredPosition(place.position);
        return rt;
    }

    Image& MakeImage(SceneObject& parent, const std::string& name, const RectPlacement& place) {
        return MakeRect(parent, name, place).GetSceneObject().AddComponent<Image>();
    }
};

}  // namespace platform::test
