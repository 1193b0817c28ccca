/*
 * Runs one punch scenario over two widgets, an item counter and a progress bar, to show that their
 * icons animate alike. Each case supplies a maker that adds the widget, hands it the icon and
 * returns a callable that starts the punch. The loop then starts a punch, interrupts it with a
 * second one and lets that finish, reading the icon's scale at every stage.
 */
#include "ui/UIItem.h"
#include "ui/UIProgressBar.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Image.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Agrimo;

namespace {

// The maker returns a callable because the two widget types are driven here without a common base
// class. That callable holds a reference to the widget, so it may be used only while the engine
// that owns the widget lives.
struct Icon {
    const char* name;
    // Builds the widget with its icon on `icon` and returns its punch.
    std::function<std::function<void()>(platform::SceneObject& widget, platform::Image& icon)> make;
};

}  // namespace

// The money counter's icon and the experience star punch the same way when items reach them.
TEST(HudIcon_Punch, QuickArrivalsRestartFromRestAndTheIconSettlesBackAtRest) {
    const Icon cases[] = {
        {"UIItem",
         [](platform::SceneObject& w, platform::Image& icon) -> std::function<void()> {
             auto& item = w.AddComponent<UIItem>();
             item.icon = platform::Handle<platform::Image>(&icon);
             EXPECT_EQ(&item.IconTransform(), &icon.GetTransform());
             return [&item] { item.AnimateIcon(); };
         }},
        {"UIProgressBar",
         [](platform::SceneObject& w, platform::Image& icon) -> std::function<void()> {
             auto& bar = w.AddComponent<UIProgressBar>();
             bar.star = platform::Handle<platform::Image>(&icon);
             EXPECT_EQ(&bar.StarTransform(), &icon.GetTransform());
             return [&bar] { bar.AnimateIcon(); };
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        platform::Engine engine{std::make_unique<platform::ManualClock>()};
        auto& widget = engine.CreateObject("widget");
        auto& iconObject = engine.CreateObject("icon", &widget);
        auto& icon = iconObject.AddComponent<platform::Image>();
        auto punch = c.make(widget, icon);
        const auto& t = iconObject.GetTransform();

        punch();
        // Three steps of 0.02 s stop inside the punch, so the next call really interrupts a
        // running one.
        engine.StepSeconds(0.06, 0.02);
        EXPECT_NE(t.LocalScale(), glm::vec3(1.f)) << "the icon swings while the punch runs";
        punch();  // a second item arrives mid-swing: back to rest, then a fresh punch
        EXPECT_EQ(t.LocalScale(), glm::vec3(1.f));
        engine.StepSeconds(0.3, 0.02);
        EXPECT_EQ(t.LocalScale(), glm::vec3(1.f)) << "the punch ends on the resting scale";
        EXPECT_EQ(widget.GetTransform().LocalScale(), glm::vec3(1.f)) << "only the icon punches";
    }
}
