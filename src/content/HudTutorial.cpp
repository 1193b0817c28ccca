#include "content/HudTutorial.h"

#include "content/SpriteTable.h"

#include "core/Farm.h"
#include "grid/GridManager.h"
#include "onboarding/Onboarding.h"
#include "onboarding/OnboardingCaption.h"
#include "onboarding/OnboardingHand.h"
#include "onboarding/OnboardingHandAim.h"
#include "onboarding/OnboardingKeepInView.h"
#include "onboarding/OnboardingStep.h"
#include "ui/InventoryButton.h"
#include "ui/UIInventory.h"
#include "ui/UIManager.h"
#include "ui/UIRequest.h"
#include "ui/UIRequests.h"

#include "platform/camera/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <optional>

namespace Agrimo {

namespace {

constexpr glm::vec2 kReference{1080.f, 1920.f};
constexpr glm::vec2 kHandSize{160.f, 160.f};
constexpr glm::vec2 kCaptionSize{900.f, 130.f};
// Above the grid's middle, where the drag ends; under the requests row, whose first card the claim taps.
constexpr glm::vec2 kDragCaptionAt{0.f, 260.f};
constexpr glm::vec2 kOrderCaptionAt{0.f, 330.f};

// The hands point at things of other canvases and of the 3D view, so they aim at screen points found
// again every frame rather than at places authored for one screen size.
std::optional<glm::vec2> ScreenCentre(const platform::Component& ui) {
    const platform::UiRect r = platform::RectTransform::Of(ui.GetSceneObject()).ScreenRect();
    if (r.Width() <= 0.f || r.Height() <= 0.f) return std::nullopt;
    return r.Center();
}

// The first land button the player can use: the drag starts on it.
InventoryButton* FirstUsableBarButton() {
    auto* hud = UIManager::Instance();
    auto* bar = hud ? hud->UIInventory() : nullptr;
    if (!bar) return nullptr;
    for (const auto& b : bar->buttons) {
        if (auto* button = b.Get(); button && button->IsInteractable()) return button;
    }
    return nullptr;
}

std::optional<glm::vec2> FirstUnlockedBarButton() {
    const InventoryButton* button = FirstUsableBarButton();
    return button ? ScreenCentre(*button) : std::nullopt;
}

// The drag ends in the grid's middle, on the free tile nearest to it, so that the land it shows can be
// dropped where it points.
std::optional<glm::vec2> GridMiddle(platform::Engine& engine) {
    Farm* farm = Farm::Current();
    GridManager* grid = farm ? farm->GetGridManager() : nullptr;
    platform::Camera* camera = platform::Camera::Main(engine);
    if (!grid || !camera || grid->Columns() == 0 || grid->Rows() == 0) return std::nullopt;
    auto centreOf = [](const GridManager::Tile& t) { return t.GetTransform().Position() + t.GetTileCenter(); };
    const glm::vec2 middle = glm::vec2(grid->Columns() - 1, grid->Rows() - 1) * 0.5f;
    const GridManager::Tile* nearest = nullptr;
    float nearestDistance = 0.f;
    for (std::int32_t x = 0; x < grid->Columns(); ++x) {
        for (std::int32_t y = 0; y < grid->Rows(); ++y) {
            const GridManager::Tile* tile = grid->TileAt(x, y);
            if (!tile || !tile->IsAvailable(nullptr)) continue;
            const float d = glm::distance(glm::vec2(x, y), middle);
            if (!nearest || d < nearestDistance) {
                nearest = tile;
                nearestDistance = d;
            }
        }
    }
    const GridManager::Tile* first = grid->TileAt(0, 0);
    const GridManager::Tile* last = grid->TileAt(grid->Columns() - 1, grid->Rows() - 1);
    const glm::vec3 world = nearest ? centreOf(*nearest) : 0.5f * (centreOf(*first) + centreOf(*last));
    const glm::vec3 s = camera->WorldToScreenPoint(world);
    return glm::vec2(s.x, s.y);
}

// The card the claim step's hand taps: the tutorial's first request, in slot 0.
std::optional<glm::vec2> FirstCard(const platform::Handle<UIRequests>& row) {
    const UIRequests* requests = row.Get();
    const UIRequest* card = requests ? requests->CardAt(0) : nullptr;
    return card ? ScreenCentre(*card) : std::nullopt;
}

OnboardingHandAim& AimOf(OnboardingStep& step) {
    auto& aim = step.Hand()->GetSceneObject().AddComponent<OnboardingHandAim>();
    aim.hand = step.hand;
    return aim;
}

platform::RectTransform& Stretch(platform::SceneObject& object) {
    auto& rect = platform::RectTransform::Of(object);
    rect.SetAnchors({0.f, 0.f}, {1.f, 1.f});
    rect.SetSizeDelta({0.f, 0.f});
    return rect;
}

// A hidden overlay: a veil that lets touches through (the player acts on what lies under it) and a hand.
// The step's caption sits at `captionAt` (reference pixels from the screen's centre), clear of the hand's path.
OnboardingStep& Overlay(platform::SceneObject& canvas, const char* name, const char* captionKey, glm::vec2 captionAt) {
    auto& e = canvas.GetEngine();
    auto& object = e.CreateObject(name, &canvas);
    Stretch(object);
    auto& veil = e.CreateObject("Veil", &object);
    Stretch(veil);
    auto& dim = veil.AddComponent<platform::Image>();
    dim.sprite = SpriteTable::TutorialVeil;
    dim.color = {0.f, 0.f, 0.f, 0.35f};
    dim.raycastTarget = false;
    OnboardingCaption::Build(object, captionKey, captionAt, kCaptionSize);
    auto& handObject = e.CreateObject("Hand", &object);
    platform::RectTransform::Of(handObject).SetSizeDelta(kHandSize);
    auto& step = object.AddComponent<OnboardingStep>();
    step.hand = platform::Handle<OnboardingHand>(&OnboardingHand::Build(handObject));
    object.SetActive(false);
    return step;
}

// While the step shows, the object draws (and takes touches) above the veil in a canvas of its own, and the
// step's hand draws above it.
void LiftWithStep(platform::SceneObject& object, OnboardingStep& step) {
    auto* canvas = object.GetComponent<platform::Canvas>();
    if (!canvas) canvas = &object.AddComponent<platform::Canvas>();
    step.canvasTarget = platform::Handle<platform::Canvas>(canvas);
    auto& handCanvas = step.Hand()->GetSceneObject().AddComponent<platform::Canvas>();
    handCanvas.overrideSorting = true;
    handCanvas.sortingOrder = OnboardingStep::SortingOrder + 1;
}

// While the drag step shows, the inventory bar draws above the veil: the button the hand drags from is the
// thing to touch. The bar stays whole (its scroll view and mask with it), and when the player scrolls the
// button out of view the bar glides back to it once let go.
void LiftInventoryBar(platform::SceneObject& parent, OnboardingStep& step) {
    auto* bar = parent.GetComponentInChildren<UIInventory>();
    if (!bar) return;
    LiftWithStep(bar->GetSceneObject(), step);
    auto& keep = step.GetSceneObject().AddComponent<OnboardingKeepInView>();
    keep.scrollView = bar->scrollRect;
    keep.item = []() -> platform::RectTransform* {
        InventoryButton* button = FirstUsableBarButton();
        return button ? &platform::RectTransform::Of(button->GetSceneObject()) : nullptr;
    };
}

// While the claim step shows, the requests row draws (and takes touches) above the veil: the card the hand
// points at is the thing to touch. The hand draws above the lifted row, and a popup of the HUD (a level-up
// that came with the same harvest) above both, until it is closed.
void LiftRequestsRow(platform::SceneObject& parent, OnboardingStep& step) {
    auto* requests = parent.GetComponentInChildren<UIRequests>();
    if (requests) LiftWithStep(requests->GetSceneObject(), step);
}

}  // namespace

Onboarding& HudTutorial::Build(platform::SceneObject& parent) {
    auto& e = parent.GetEngine();
    auto& root = e.CreateObject("Onboarding", &parent);
    auto& canvas = root.AddComponent<platform::Canvas>();
    canvas.renderMode = platform::RenderMode::ScreenSpaceOverlay;
    canvas.sortingOrder = SortingOrder;
    root.AddComponent<platform::CanvasScaler>().referenceResolution = kReference;

    auto& drag = Overlay(root, "DragLandStep", "tutorial.drag", kDragCaptionAt);
    auto& dragAim = AimOf(drag);
    dragAim.start = FirstUnlockedBarButton;
    dragAim.target = [&e] { return GridMiddle(e); };
    LiftInventoryBar(parent, drag);
    auto& order = Overlay(root, "ClearFirstOrderStep", "tutorial.clearOrder", kOrderCaptionAt);
    platform::Handle<UIRequests> row(parent.GetComponentInChildren<UIRequests>());
    AimOf(order).start = [row] { return FirstCard(row); };
    LiftRequestsRow(parent, order);

    auto& tutorial = root.AddComponent<Onboarding>();
    tutorial.dragLandStep = platform::Handle<OnboardingStep>(&drag);
    tutorial.clearFirstOrderStep = platform::Handle<OnboardingStep>(&order);
    return tutorial;
}

}  // namespace Agrimo
