/*
 * Turns world points, tiles and UI elements into screen points, and asks the UI raycast whether a
 * finger put there would meet the interface. Tiles go through the world projection, while UI
 * elements are read from their rectangle. Lookups that can fail return an empty optional, so a
 * caller tests the result before touching.
 */
#include "sim/SimScreen.h"

#include "core/Farm.h"
#include "grid/GridManager.h"

#include "platform/camera/Camera.h"
#include "platform/camera/Screen.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/input/PointerEventData.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

#include <vector>

namespace Agrimo::Sim {

std::optional<glm::vec2> SimScreen::OfWorld(const glm::vec3& world) const {
    platform::Camera* camera = platform::Camera::Main(engine_);
    if (!camera) return std::nullopt;
    const glm::vec3 s = camera->WorldToScreenPoint(world);
    // Behind the camera x and y are still numbers but mark no visible place, so depth is tested
    // first.
    if (s.z <= 0.f) return std::nullopt;
    return glm::vec2(s.x, s.y);
}

std::optional<glm::vec2> SimScreen::OfTile(int x, int y) const {
    Farm* farm = Farm::Current();
    GridManager* grid = farm ? farm->GetGridManager() : nullptr;
    GridManager::Tile* tile = grid ? grid->TileAt(x, y) : nullptr;
    if (!tile) return std::nullopt;
    return OfWorld(tile->GetTransform().Position() + tile->GetTileCenter());
}

glm::vec2 SimScreen::OfUi(const platform::Component& ui) {
    return platform::RectTransform::Of(ui.GetSceneObject()).ScreenRect().Center();
}

glm::vec2 SimScreen::Size() const { return engine_.GetService<platform::Screen>().Size(); }

bool SimScreen::OnScreen(const glm::vec2& p, float margin) const {
    const glm::vec2 size = Size();
    return p.x >= margin && p.y >= margin && p.x <= size.x - margin && p.y <= size.y - margin;
}

bool SimScreen::FreeToTouch(const glm::vec2& p) const {
    // The margin is 4% of the width on both axes: on a 1000 by 2000 screen x may run from 40 to
    // 960 and y from 40 to 1960.
    if (!OnScreen(p, 0.04f * Size().x)) return false;
    std::vector<platform::PointerHit> hits;
    engine_.GetService<platform::UiSystem>().RaycastAll(p, hits);
    return hits.empty();
}

bool SimScreen::Uncovered(const platform::Component& ui) const {
    const glm::vec2 p = OfUi(ui);
    if (!OnScreen(p)) return false;
    std::vector<platform::PointerHit> hits;
    engine_.GetService<platform::UiSystem>().RaycastAll(p, hits);
    if (hits.empty()) return false;
    const platform::SceneObject& target = ui.GetSceneObject();
    // The front hit may be a child, such as a label inside a button, so its parents are searched
    // for the element.
    for (const platform::SceneObject* o = hits.front().object.Get(); o; o = o->Parent()) {
        if (o == &target) return true;
    }
    return false;
}

// The caller must keep the result in a variable; a discarded temporary ends the pass at once.
platform::UiSystem::RefreshPass SimScreen::Looking() const {
    return platform::UiSystem::RefreshPass(engine_.GetService<platform::UiSystem>());
}

std::optional<glm::vec2> SimScreen::TouchableTile(int x, int y) const {
    const auto p = OfTile(x, y);
    if (!p || !FreeToTouch(*p)) return std::nullopt;
    return p;
}

}  // namespace Agrimo::Sim
