#include "content/HudFrame.h"

#include "content/HudPanels.h"
#include "content/SpriteTable.h"
#include "onboarding/OnboardingStep.h"
#include "ui/InventoryButton.h"
#include "ui/UIInventory.h"
#include "ui/UIItem.h"
#include "ui/UILocalizedText.h"
#include "ui/UIProgressBar.h"
#include "ui/UISettings.h"
#include "ui/UISurveyPopup.h"
#include "ui/UITransition.h"

#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/camera/Camera.h"
#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerEventTrigger.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextLabel.h"

#include <memory>
#include <string>
#include <utility>

namespace Agrimo {

namespace {

using platform::SceneObject;
using V2 = glm::vec2;

constexpr V2 kTopCenter{0.5f, 1.f};
constexpr V2 kBottomCenter{0.5f, 0.f};
constexpr V2 kCenter{0.5f, 0.5f};
constexpr float kButtonWidth = 230.f;
constexpr float kButtonHeight = 280.f;
constexpr float kButtonSpacing = 20.f;
// Above the shelf: the upgrade button at its highest, arrow included.
constexpr float kUpgradeRoom = 140.f;
constexpr float kGearSize = 110.f;
// The survey and the settings with the HUD's other popups, above the tutorial's layers; the cover over all,
// the tutorial's lifted targets and hands included (a restart during a step loads under the cover).
constexpr int kSurveyOrder = HudPanels::PopupOrder;
constexpr int kSettingsOrder = HudPanels::PopupOrder + 1;
constexpr int kTransitionOrder = 200;
static_assert(kTransitionOrder > kSettingsOrder && HudPanels::PopupOrder > OnboardingStep::SortingOrder + 1);
// Close to the camera, so no land piece passes between the camera and the HUD.
constexpr float kHudPlaneDistance = 2.f;
// Text colours: dark brown on the cream cards, white with the dark pills and green buttons.
constexpr glm::vec4 kInkText{0.36f, 0.22f, 0.11f, 1.f};
constexpr glm::vec4 kLightText{1.f, 1.f, 1.f, 1.f};
// Over the farm behind a popup.
constexpr glm::vec4 kDim{0.f, 0.f, 0.f, 0.6f};

template <class T>
platform::Handle<T> H(T& t) {
    return platform::Handle<T>(&t);
}

// A child element placed by anchors (both corners), pivot, anchored position and size delta.
SceneObject& Element(SceneObject& parent, const char* name, V2 anchorMin, V2 anchorMax, V2 pivot, V2 position,
                     V2 sizeDelta) {
    auto& object = parent.GetEngine().CreateObject(name, &parent);
    auto& rect = platform::RectTransform::Of(object);
    rect.SetAnchors(anchorMin, anchorMax);
    rect.SetPivot(pivot);
    rect.SetSizeDelta(sizeDelta);
    rect.SetAnchoredPosition(position);
    return object;
}

SceneObject& Centered(SceneObject& parent, const char* name, V2 position, V2 size) {
    return Element(parent, name, kCenter, kCenter, kCenter, position, size);
}

SceneObject& Stretched(SceneObject& parent, const char* name) {
    return Element(parent, name, V2(0.f), V2(1.f), kCenter, V2(0.f), V2(0.f));
}

platform::Image& AddImage(SceneObject& object, const char* sprite, bool hit = false) {
    auto& image = object.AddComponent<platform::Image>();
    image.sprite = sprite;
    image.raycastTarget = hit;
    return image;
}

// A card or button whose rounded corners keep their size however it is stretched.
platform::Image& AddSliced(SceneObject& object, const char* sprite, bool hit = false) {
    auto& image = AddImage(object, sprite, hit);
    image.type = platform::Image::Type::Sliced;
    return image;
}

platform::TextLabel& AddLabel(SceneObject& object, std::string text, float size,
                              platform::HorizontalAlign align = platform::HorizontalAlign::Center,
                              const glm::vec4& color = kInkText) {
    auto& label = object.AddComponent<platform::TextLabel>();
    label.fontSize = size;
    label.color = color;
    label.alignX = align;
    label.raycastTarget = false;
    label.SetText(std::move(text));
    return label;
}

// A label whose text is a key of the text tables, written in the player's language.
platform::TextLabel& AddTextLabel(SceneObject& object, const char* key, float size,
                                  platform::HorizontalAlign align = platform::HorizontalAlign::Center,
                                  const glm::vec4& color = kInkText) {
    auto& label = AddLabel(object, "", size, align, color);
    object.AddComponent<UILocalizedText>(key);
    return label;
}

// Its own drawing layer, so it covers panels built after it.
void OnTop(SceneObject& object, int order) {
    auto& canvas = object.AddComponent<platform::Canvas>();
    canvas.overrideSorting = true;
    canvas.sortingOrder = order;
}

std::shared_ptr<const platform::AnimatorController> TransitionController() {
    static const auto controller = [] {
        auto c = std::make_shared<platform::AnimatorController>("Transition");
        c->AddTrigger("Show");
        c->AddTrigger("Hide");
        c->AddState("Shown");
        c->AddState("Hidden");
        c->AddAnyStateTransition("Shown").Trigger("Show");
        c->AddAnyStateTransition("Hidden").Trigger("Hide");
        c->SetDefaultState("Shown");
        return std::shared_ptr<const platform::AnimatorController>(c);
    }();
    return controller;
}

InventoryButton& BuildButton(SceneObject& content, std::size_t index) {
    const std::string name = "LandButton" + std::to_string(index);
    auto& object = Element(content, name.c_str(), kCenter, kCenter, kCenter, V2(0.f), V2(kButtonWidth, kButtonHeight));
    auto& button = object.AddComponent<InventoryButton>();
    button.panel = H(AddSliced(object, SpriteTable::CanBuyPanel, true));
    button.canBuyPanel = SpriteTable::CanBuyPanel;
    button.cannotBuyPanel = SpriteTable::CannotBuyPanel;
    button.trigger = H(object.AddComponent<platform::PointerEventTrigger>());
    button.landIcon = H(AddImage(Centered(object, "LandIcon", V2(0.f, 28.f), V2(180.f)), ""));
    button.priceText = H(AddLabel(Centered(object, "Price", V2(0.f, -100.f), V2(214.f, 60.f)), "", 46.f));

    // A small badge on the card's top right corner with the lands in stock.
    auto& countGo = Centered(object, "Count", V2(88.f, 112.f), V2(76.f, 64.f));
    AddSliced(countGo, SpriteTable::NewBadge);
    button.countText = H(AddLabel(Stretched(countGo, "CountText"), "0", 40.f, platform::HorizontalAlign::Center,
                                  kLightText));
    button.countGo = countGo.GetHandle();

    auto& lockGo = Centered(object, "Lock", V2(0.f, 28.f), V2(100.f));
    AddImage(lockGo, SpriteTable::Lock);
    button.lockGo = lockGo.GetHandle();

    // Hidden until an upgrade can be bought; rises above the button when shown.
    auto& upgrade = Centered(object, "Upgrade", V2(0.f, InventoryButton::UpgradeHiddenY), V2(110.f));
    AddImage(upgrade, SpriteTable::UpgradeButton, true);
    button.upgradeButton = H(upgrade.AddComponent<platform::Button>());
    auto& arrow = Centered(upgrade, "Arrow", V2(0.f, 50.f), V2(64.f));
    AddImage(arrow, SpriteTable::UpgradeArrow);
    button.upgradeArrow = arrow.GetHandle();
    upgrade.SetActive(false);
    return button;
}

}  // namespace

SceneObject& HudFrame::BuildCanvas(SceneObject& parent, platform::Camera* camera) {
    auto& object = parent.GetEngine().CreateObject("HudCanvas", &parent);
    auto& canvas = object.AddComponent<platform::Canvas>();
    canvas.renderMode = platform::RenderMode::ScreenSpaceCamera;
    canvas.worldCamera = platform::Handle<platform::Camera>(camera);
    canvas.planeDistance = kHudPlaneDistance;
    auto& scaler = object.AddComponent<platform::CanvasScaler>();
    scaler.referenceResolution = {1080.f, 1920.f};
    // Portrait phones differ mostly in height; keep the reference width.
    scaler.matchWidthOrHeight = 0.f;
    platform::RectTransform::Of(object);
    return object;
}

UIProgressBar& HudFrame::BuildTopBar(SceneObject& canvas, UIManager::Authored& hud) {
    auto& layout = Element(canvas, "TopBar", kTopCenter, kTopCenter, kTopCenter, V2(0.f, UIProgressBar::ShownY),
                           V2(1040.f, 200.f));
    auto& bar = layout.AddComponent<UIProgressBar>(0.8f);
    bar.layout = H(platform::RectTransform::Of(layout));

    // The money counter: a dark pill with the coin overlapping its left end.
    auto& money = Element(layout, "MoneyItem", V2(0.f, 0.5f), V2(0.f, 0.5f), V2(0.f, 0.5f), V2(30.f, 0.f),
                          V2(360.f, 90.f));
    AddSliced(money, SpriteTable::BarBackground);
    auto& item = money.AddComponent<UIItem>();
    item.icon = H(AddImage(Element(money, "Icon", V2(0.f, 0.5f), V2(0.f, 0.5f), kCenter, V2(20.f, 0.f), V2(120.f)),
                           ""));
    item.countText = H(AddLabel(Element(money, "Count", V2(0.f), V2(1.f), kCenter, V2(50.f, 0.f), V2(-140.f, 0.f)),
                                "0", 56.f, platform::HorizontalAlign::Left, kLightText));
    hud.moneyItem = H(item);

    // The gear of the settings sits at the bar's right end, the experience track left of it.
    auto& gear = Element(layout, "SettingsButton", V2(1.f, 0.5f), V2(1.f, 0.5f), V2(1.f, 0.5f), V2(-10.f, 0.f),
                         V2(kGearSize));
    AddImage(gear, SpriteTable::ButtonGear, true);
    gear.AddComponent<platform::Button>();
    auto& track = Element(layout, "Experience", V2(1.f, 0.5f), V2(1.f, 0.5f), V2(1.f, 0.5f),
                          V2(-30.f - kGearSize, 0.f), V2(440.f, 80.f));
    AddSliced(track, SpriteTable::BarBackground);
    // The fill sits inside the track's rim; the star overlaps the track's left end.
    auto& fill = AddImage(Element(track, "Fill", V2(0.f), V2(1.f), kCenter, V2(0.f), V2(-12.f)), SpriteTable::BarFill);
    fill.type = platform::Image::Type::SlicedFilled;
    fill.SetFillAmount(0.f);
    bar.fillImage = H(fill);
    bar.progressText = H(AddLabel(Element(track, "Progress", V2(0.f), V2(1.f), kCenter, V2(30.f, 0.f), V2(-60.f, 0.f)),
                                  "", 44.f, platform::HorizontalAlign::Center, kLightText));
    auto& star = Element(track, "Star", V2(0.f, 0.5f), V2(0.f, 0.5f), kCenter, V2(-10.f, 0.f), V2(140.f));
    bar.star = H(AddImage(star, SpriteTable::LevelStar));
    bar.levelText = H(AddLabel(Element(star, "Level", V2(0.f), V2(1.f), kCenter, V2(0.f, -4.f), V2(0.f)), "1", 52.f,
                               platform::HorizontalAlign::Center, kInkText));
    return bar;
}

UIInventory& HudFrame::BuildInventoryBar(SceneObject& canvas, std::size_t buttonCount) {
    // The strip is the shelf plus room above it for the upgrade buttons that rise over the cards, inside
    // the scroll view's mask so that they scroll with their cards.
    constexpr float shelfHeight = kButtonHeight + 60.f;
    constexpr float stripHeight = shelfHeight + kUpgradeRoom;
    constexpr float shelfShare = shelfHeight / stripHeight;
    auto& strip = Element(canvas, "InventoryBar", kBottomCenter, kBottomCenter, kBottomCenter,
                          V2(0.f, UIInventory::ShownY), V2(1080.f, stripHeight));
    auto& bar = strip.AddComponent<UIInventory>();
    bar.buttonsParent = H(platform::RectTransform::Of(strip));
    bar.group = H(strip.AddComponent<platform::CanvasGroup>());

    auto& viewport = Stretched(strip, "Scroll");
    viewport.AddComponent<platform::RectMask>();
    auto& scroll = viewport.AddComponent<platform::ScrollView>();
    bar.scrollRect = H(scroll);
    // The shelf takes presses between buttons too (they reach the scroll view above it), so the whole
    // shelf scrolls; the room above it lets taps through to the farm.
    AddSliced(Element(viewport, "Shelf", V2(0.f), V2(1.f, shelfShare), kCenter, V2(0.f), V2(0.f)),
              SpriteTable::Panel, true);

    auto& content = Element(viewport, "Content", V2(0.f, 0.f), V2(0.f, shelfShare), V2(0.f, 0.5f), V2(0.f), V2(0.f));
    auto& row = content.AddComponent<platform::HorizontalLayoutGroup>();
    row.padding = {30.f, 30.f, 0.f, 0.f};
    row.spacing = kButtonSpacing;
    for (std::size_t i = 0; i < buttonCount; ++i) bar.buttons.push_back(H(BuildButton(content, i)));
    auto& contentRect = platform::RectTransform::Of(content);
    contentRect.SetSizeDelta(V2(row.PreferredWidth(), 0.f));
    scroll.content = H(contentRect);
    return bar;
}

namespace {

// One of the survey popup's two faces: a title, a text and a wide button below them, over the whole body.
struct SurveyFaceParts {
    SceneObject& face;
    platform::Button& button;
};

// The texts are keys of the text tables.
SurveyFaceParts SurveyFace(SceneObject& body, const char* name, const char* title, const char* text,
                           const char* button) {
    auto& face = Stretched(body, name);
    AddTextLabel(Centered(face, "Title", V2(0.f, 250.f), V2(820.f, 100.f)), title, 64.f);
    AddTextLabel(Centered(face, "Text", V2(0.f, 70.f), V2(780.f, 200.f)), text, 48.f);
    auto& control = Centered(face, "Button", V2(0.f, -170.f), V2(560.f, 150.f));
    AddSliced(control, SpriteTable::ButtonAccept, true);
    AddTextLabel(Element(control, "Label", V2(0.f), V2(1.f), kCenter, V2(0.f, 6.f), V2(0.f)), button, 56.f,
                 platform::HorizontalAlign::Center, kLightText);
    return {face, control.AddComponent<platform::Button>()};
}

}  // namespace

UISurveyPopup& HudFrame::BuildSurveyPopup(SceneObject& canvas) {
    auto& root = Stretched(canvas, "SurveyPopup");
    OnTop(root, kSurveyOrder);
    AddImage(root, SpriteTable::Backdrop, true).color = kDim;
    auto& survey = root.AddComponent<UISurveyPopup>();
    auto& body = Centered(root, "Body", V2(0.f), V2(900.f, 760.f));
    AddSliced(body, SpriteTable::Panel, true);
    const SurveyFaceParts invitation = SurveyFace(body, "Invitation", "survey.title", "survey.text", "survey.accept");
    survey.invitation = invitation.face.GetHandle();
    survey.acceptButton = H(invitation.button);
    const SurveyFaceParts thanks =
        SurveyFace(body, "Thanks", "survey.thanksTitle", "survey.thanksText", "survey.ok");
    survey.thanks = thanks.face.GetHandle();
    survey.okButton = H(thanks.button);
    auto& close = Element(body, "Close", V2(1.f), V2(1.f), kCenter, V2(-30.f), V2(120.f));
    AddImage(close, SpriteTable::ButtonClose, true);
    survey.closeButton = H(close.AddComponent<platform::Button>());
    survey.popup = body.GetHandle();
    root.SetActive(false);
    return survey;
}

namespace {

// A row of the settings: its name at the left, the button that changes it at the right.
std::pair<platform::Button*, platform::TextLabel*> SettingsRow(SceneObject& body, const char* name, const char* key,
                                                              float y) {
    auto& row = Centered(body, name, V2(0.f, y), V2(760.f, 130.f));
    AddTextLabel(Element(row, "Name", V2(0.f), V2(0.5f, 1.f), kCenter, V2(0.f), V2(0.f)), key, 56.f,
                 platform::HorizontalAlign::Left);
    auto& control = Element(row, "Button", V2(1.f, 0.5f), V2(1.f, 0.5f), V2(1.f, 0.5f), V2(0.f), V2(320.f, 120.f));
    AddSliced(control, SpriteTable::ButtonAccept, true);
    auto& label = AddLabel(Element(control, "Label", V2(0.f), V2(1.f), kCenter, V2(0.f, 6.f), V2(0.f)), "", 52.f,
                           platform::HorizontalAlign::Center, kLightText);
    return {&control.AddComponent<platform::Button>(), &label};
}

platform::Button& WideButton(SceneObject& parent, const char* name, const char* key, V2 position, V2 size,
                             const char* sprite) {
    auto& control = Centered(parent, name, position, size);
    AddSliced(control, sprite, true);
    AddTextLabel(Element(control, "Label", V2(0.f), V2(1.f), kCenter, V2(0.f, 6.f), V2(0.f)), key, 52.f,
                 platform::HorizontalAlign::Center, kLightText);
    return control.AddComponent<platform::Button>();
}

}  // namespace

UISettings& HudFrame::BuildSettings(SceneObject& canvas) {
    auto& root = Stretched(canvas, "Settings");
    OnTop(root, kSettingsOrder);
    auto& backdrop = AddImage(root, SpriteTable::Backdrop, true);
    backdrop.color = kDim;
    auto& settings = root.AddComponent<UISettings>();
    settings.gearButton = H(*canvas.FindChild("TopBar/SettingsButton")->GetComponent<platform::Button>());

    auto& body = Centered(root, "Body", V2(0.f, 40.f), V2(880.f, 1040.f));
    AddSliced(body, SpriteTable::Panel, true);
    settings.body = body.GetHandle();
    AddTextLabel(Centered(body, "Title", V2(0.f, 420.f), V2(700.f, 110.f)), "settings.title", 72.f);
    auto sound = SettingsRow(body, "Sound", "settings.sound", 250.f);
    settings.soundButton = H(*sound.first);
    settings.soundText = H(*sound.second);
    auto vibration = SettingsRow(body, "Vibration", "settings.vibration", 100.f);
    settings.vibrationButton = H(*vibration.first);
    settings.vibrationText = H(*vibration.second);
    auto language = SettingsRow(body, "Language", "settings.language", -50.f);
    settings.languageButton = H(*language.first);
    settings.languageText = H(*language.second);
    settings.startOverButton =
        H(WideButton(body, "StartOver", "settings.startOver", V2(0.f, -240.f), V2(520.f, 130.f), SpriteTable::ButtonWarn));
    settings.versionText = H(AddLabel(Centered(body, "Version", V2(0.f, -420.f), V2(700.f, 80.f)), "", 40.f));
    auto& close = Element(body, "Close", V2(1.f), V2(1.f), kCenter, V2(-30.f), V2(120.f));
    AddImage(close, SpriteTable::ButtonClose, true);
    settings.closeButton = H(close.AddComponent<platform::Button>());

    // The question before starting over covers the panel's rows.
    auto& confirm = Stretched(body, "Confirm");
    AddSliced(confirm, SpriteTable::Panel, true);
    AddTextLabel(Centered(confirm, "Title", V2(0.f, 300.f), V2(760.f, 110.f)), "settings.confirmTitle", 68.f);
    AddTextLabel(Centered(confirm, "Text", V2(0.f, 110.f), V2(780.f, 220.f)), "settings.confirmText", 48.f);
    settings.confirmYes =
        H(WideButton(confirm, "Yes", "settings.confirmYes", V2(0.f, -120.f), V2(520.f, 130.f), SpriteTable::ButtonWarn));
    settings.confirmNo = H(
        WideButton(confirm, "No", "settings.confirmNo", V2(0.f, -290.f), V2(520.f, 130.f), SpriteTable::ButtonAccept));
    settings.confirm = confirm.GetHandle();
    return settings;
}

UITransition& HudFrame::BuildTransition(SceneObject& canvas) {
    // A little past the screen's edges: the picture's filtered rim, which lets what lies below show through,
    // falls outside, so the cover hides every pixel and nothing needs drawing under it.
    auto& cover = Element(canvas, "Transition", V2(-0.01f), V2(1.01f), kCenter, V2(0.f), V2(0.f));
    OnTop(cover, kTransitionOrder);
    AddImage(cover, SpriteTable::TransitionCover, true);
    auto& transition = cover.AddComponent<UITransition>();
    transition.animator = H(cover.AddComponent<platform::Animator>(TransitionController()));
    transition.fade = H(cover.AddComponent<platform::CanvasGroup>());
    return transition;
}

void HudFrame::Build(SceneObject& parent, SceneObject& canvas, std::size_t buttonCount, UIManager::Authored& hud) {
    hud.progressBar = H(BuildTopBar(canvas, hud));
    hud.uiInventory = H(BuildInventoryBar(canvas, buttonCount));
    hud.uiSurveyPopup = H(BuildSurveyPopup(canvas));
    BuildSettings(canvas);
    hud.uiTransition = H(BuildTransition(canvas));
    auto& world = parent.GetEngine().CreateObject("HudWorldCanvas", &parent);
    world.AddComponent<platform::Canvas>().renderMode = platform::RenderMode::ScreenSpaceCamera;
    platform::RectTransform::Of(world);
    hud.worldSpaceCanvas = H(*world.GetComponent<platform::Canvas>());
}

}  // namespace Agrimo
