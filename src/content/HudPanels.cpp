#include "content/HudPanels.h"

#include "content/SpriteTable.h"
#include "economy/UpgradeManager.h"
#include "ui/UILevelUpItem.h"
#include "ui/LayoutItemAnimation.h"
#include "ui/UILevelUpPopup.h"
#include "ui/UILocalizedText.h"
#include "ui/UIRequest.h"
#include "ui/UIRequestItem.h"
#include "ui/UIRequests.h"
#include "ui/UIUpgrade.h"
#include "ui/UIUpgradeItem.h"

#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerEventTrigger.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <string>

namespace Agrimo {

namespace {

using platform::Handle;
using platform::SceneObject;

// Text colours: dark brown on the cream cards, white on the green buttons.
constexpr glm::vec4 kInkText{0.36f, 0.22f, 0.11f, 1.f};
constexpr glm::vec4 kLightText{1.f, 1.f, 1.f, 1.f};
constexpr glm::vec4 kDoneText{0.22f, 0.6f, 0.12f, 1.f};
// A request line's row and count, in reference pixels (a 540-pixel-wide screen halves them): three rows fill the
// card above its reward, and the count's smallest size still draws its digits 12 pixels tall there.
constexpr float kRequestRowHeight = 52.f;
constexpr float kRequestCountSize = 38.f;
constexpr float kRequestCountMinSize = 34.f;

struct Place {
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 position{0.f};
    glm::vec2 size{100.f};
};

// A rectangle centred on its parent at `position`.
Place Centred(glm::vec2 position, glm::vec2 size) { return {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size}; }
// A rectangle covering its parent.
Place Stretched() { return {{0.f, 0.f}, {1.f, 1.f}, {0.5f, 0.5f}, {0.f, 0.f}, {0.f, 0.f}}; }

SceneObject& Rect(SceneObject& parent, const std::string& name, const Place& p) {
    SceneObject& o = parent.GetEngine().CreateObject(name, &parent);
    auto& rt = o.AddComponent<platform::RectTransform>();
    rt.SetAnchors(p.anchorMin, p.anchorMax);
    rt.SetPivot(p.pivot);
    rt.SetSizeDelta(p.size);
    rt.SetAnchoredPosition(p.position);
    return o;
}

// A popup's own canvas, sorted above the tutorial's layers.
void DrawAsPopup(SceneObject& popup) {
    auto& canvas = popup.AddComponent<platform::Canvas>();
    canvas.overrideSorting = true;
    canvas.sortingOrder = HudPanels::PopupOrder;
}

platform::Image& ImageOn(SceneObject& o, const std::string& sprite, bool raycast = false) {
    auto& image = o.AddComponent<platform::Image>();
    image.sprite = sprite;
    image.raycastTarget = raycast;
    return image;
}

// A card or button whose rounded corners keep their size however it is stretched.
platform::Image& SlicedOn(SceneObject& o, const std::string& sprite, bool raycast = false) {
    auto& image = ImageOn(o, sprite, raycast);
    image.type = platform::Image::Type::Sliced;
    return image;
}

platform::TextLabel& LabelOn(SceneObject& o, float fontSize, platform::HorizontalAlign align = platform::HorizontalAlign::Center,
                             const glm::vec4& color = kInkText) {
    auto& label = o.AddComponent<platform::TextLabel>();
    label.fontSize = fontSize;
    label.color = color;
    label.alignX = align;
    label.raycastTarget = false;
    return label;
}

// The label shows the text of `key` in the player's language.
void Localize(platform::TextLabel& label, const char* key) { label.GetSceneObject().AddComponent<UILocalizedText>(key); }

platform::Button& ButtonOn(SceneObject& o, const std::string& sprite) {
    SlicedOn(o, sprite, true);
    return o.AddComponent<platform::Button>();
}

UILevelUpItem& LevelUpLine(SceneObject& parent, const std::string& name, float y, bool withNewBadge) {
    SceneObject& line = Rect(parent, name, Centred({0.f, y}, {620.f, 150.f}));
    SlicedOn(line, SpriteTable::RequestPanel);
    UILevelUpItem::Authored a;
    a.icon = Handle<platform::Image>(&ImageOn(Rect(line, "Icon", Centred({-220.f, 0.f}, {120.f, 120.f})), ""));
    a.nameText = Handle<platform::TextLabel>(
        &LabelOn(Rect(line, "Name", Centred({60.f, 0.f}, {400.f, 120.f})), 64.f, platform::HorizontalAlign::Left));
    if (withNewBadge) {
        SceneObject& badge = Rect(line, "New", Centred({250.f, 62.f}, {150.f, 64.f}));
        SlicedOn(badge, SpriteTable::NewBadge);
        Localize(LabelOn(badge, 40.f, platform::HorizontalAlign::Center, kLightText), "levelUp.new");
        a.newText = badge.GetHandle();
    }
    return line.AddComponent<UILevelUpItem>(std::move(a));
}

UIUpgradeItem& UpgradeLine(SceneObject& parent, const std::string& name, float y, UpgradeManager::UpgradeType type) {
    SceneObject& line = Rect(parent, name, Centred({0.f, y}, {680.f, 140.f}));
    SlicedOn(line, SpriteTable::RequestPanel);
    UIUpgradeItem::Authored a;
    a.upgradeType = type;
    a.icon = Handle<platform::Image>(&ImageOn(Rect(line, "Icon", Centred({-260.f, 0.f}, {110.f, 110.f})), ""));
    a.text = Handle<platform::TextLabel>(
        &LabelOn(Rect(line, "Text", Centred({60.f, 0.f}, {520.f, 120.f})), 56.f, platform::HorizontalAlign::Left));
    return line.AddComponent<UIUpgradeItem>(std::move(a));
}

// One resource line of a request card, a row under the ones before it: the icon with the green check on its
// corner, and the count right of it. The count keeps to its row however large the stock (a met line shows its
// need, see UIRequestItem), at a size that stays readable on a 540-pixel-wide screen.
void BuildRequestLine(SceneObject& line) {
    const float row = float(line.Parent() ? line.Parent()->ChildCount() - 1 : 0);
    auto& rt = platform::RectTransform::Of(line);
    rt.SetAnchors({0.f, 1.f}, {1.f, 1.f});
    rt.SetPivot({0.5f, 1.f});
    rt.SetSizeDelta({0.f, kRequestRowHeight});
    rt.SetAnchoredPosition({0.f, -row * kRequestRowHeight});
    UIRequestItem::Authored a;
    a.icon = Handle<platform::Image>(
        &ImageOn(Rect(line, "Icon", {{0.f, 0.5f}, {0.f, 0.5f}, {0.f, 0.5f}, {2.f, 0.f}, {48.f, 48.f}}), ""));
    SceneObject& check = Rect(line, "GreenCheck", {{0.f, 0.5f}, {0.f, 0.5f}, {0.5f, 0.5f}, {44.f, -12.f}, {28.f, 28.f}});
    ImageOn(check, SpriteTable::GreenCheck);
    check.SetActive(false);
    a.greenCheck = check.GetHandle();
    auto& count = LabelOn(Rect(line, "Count", {{0.f, 0.f}, {1.f, 1.f}, {0.5f, 0.5f}, {29.f, 0.f}, {-58.f, 0.f}}),
                          kRequestCountSize, platform::HorizontalAlign::Left);
    count.shrinkToFit = true;
    count.minFontSize = kRequestCountMinSize;
    a.countText = Handle<platform::TextLabel>(&count);
    a.achievedColor = kDoneText;
    a.unAchievedColor = kInkText;
    line.AddComponent<UIRequestItem>(std::move(a));
}

// A request card: the card object is the slot in the row; its visible part glides to it and takes the taps.
void BuildRequestCard(SceneObject& card, const platform::TemplateRef& lineTemplate) {
    const glm::vec2 size{240.f, 300.f};
    platform::RectTransform::Of(card).SetSizeDelta(size);
    UIRequest::Authored a;
    // Fixed size, not stretched over the card: while it glides it hangs under the panel, which covers the canvas.
    SceneObject& visible = Rect(card, "Visible", Centred({0.f, 0.f}, size));
    a.panelImage = Handle<platform::Image>(&SlicedOn(visible, SpriteTable::RequestPanel, true));
    a.unfinishedPanelIcon = SpriteTable::RequestPanel;
    a.finishedPanelIcon = SpriteTable::RequestPanelFinished;
    a.vipPanelIcon = SpriteTable::RequestPanelVip;
    a.claimTrigger = Handle<platform::PointerEventTrigger>(&visible.AddComponent<platform::PointerEventTrigger>());
    auto& glide = visible.AddComponent<LayoutItemAnimation>();
    glide.parent = Handle<platform::RectTransform>(&platform::RectTransform::Of(card));
    a.animator = Handle<LayoutItemAnimation>(&glide);

    // The lines stack from the top, inside the card's border; the check mark sits on the card's corner above them.
    SceneObject& lines = Rect(visible, "Items", Centred({0.f, 106.f - 1.5f * kRequestRowHeight}, {224.f, 3.f * kRequestRowHeight}));
    a.itemTemplate = lineTemplate;
    a.itemsParent = lines.GetHandle();
    SceneObject& check = Rect(visible, "CheckMark", Centred({98.f, 136.f}, {60.f, 60.f}));
    ImageOn(check, SpriteTable::CheckMark);
    check.SetActive(false);
    a.checkMark = check.GetHandle();
    a.rewardText =
        Handle<platform::TextLabel>(&LabelOn(Rect(visible, "Reward", Centred({0.f, -95.f}, {220.f, 64.f})), 48.f));
    card.AddComponent<UIRequest>(std::move(a));
}

}  // namespace

UIRequests& HudPanels::BuildRequestsRow(SceneObject& canvas) {
    // The panel covers the canvas: gliding cards hang under it, outside the row's layout.
    SceneObject& panel = Rect(canvas, "Requests", Stretched());
    SceneObject& row = Rect(panel, "Layout", {{0.5f, 1.f}, {0.5f, 1.f}, {0.5f, 0.5f}, {0.f, UIRequests::ShownY}, {1040.f, 300.f}});
    auto& layout = row.AddComponent<platform::HorizontalLayoutGroup>();
    layout.childAlignX = platform::HorizontalAlign::Center;
    layout.spacing = 16.f;
    auto line = platform::MakeTemplate("RequestItem", [](SceneObject& o) { BuildRequestLine(o); });
    UIRequests::Authored a;
    a.layout = Handle<platform::RectTransform>(&platform::RectTransform::Of(row));
    a.cardTemplate = platform::MakeTemplate("RequestCard", [line](SceneObject& o) { BuildRequestCard(o, line); });
    a.cardsParent = row.GetHandle();
    return panel.AddComponent<UIRequests>(std::move(a));
}

UILevelUpPopup& HudPanels::BuildLevelUpPopup(SceneObject& canvas) {
    SceneObject& root = Rect(canvas, "LevelUpPopup", Stretched());
    DrawAsPopup(root);
    UILevelUpPopup::Authored a;

    SceneObject& backdrop = Rect(root, "CloseBackground", Stretched());
    auto& close = ButtonOn(backdrop, SpriteTable::Backdrop);
    auto& dim = *close.GetSceneObject().GetComponent<platform::Image>();
    dim.type = platform::Image::Type::Simple;
    dim.color = glm::vec4(0.f, 0.f, 0.f, 0.6f);
    a.closeBackground = backdrop.GetHandle();
    a.closeButtons.push_back(Handle<platform::Button>(&close));

    // Confetti tiles over the whole screen, every other row shifted so that no grid shows.
    SceneObject& confetti = Rect(root, "Confetti", Stretched());
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 5; ++col) {
            const float x = -540.f + 270.f * float(col) - (row % 2 ? 135.f : 0.f);
            ImageOn(Rect(confetti, "Pieces", Centred({x, 810.f - 540.f * float(row)}, {270.f, 540.f})), SpriteTable::Confetti);
        }
    }
    a.confettiFx = confetti.GetHandle();

    SceneObject& body = Rect(root, "Layout", Centred({0.f, 60.f}, {760.f, 900.f}));
    SlicedOn(body, SpriteTable::Panel, true);  // swallows taps so that only the backdrop closes
    a.layout = body.GetHandle();
    Localize(LabelOn(Rect(body, "Title", Centred({0.f, 360.f}, {700.f, 110.f})), 72.f), "levelUp.title");
    SceneObject& star = Rect(body, "Star", Centred({0.f, 180.f}, {220.f, 220.f}));
    ImageOn(star, SpriteTable::LevelStar);
    a.levelText = Handle<platform::TextLabel>(&LabelOn(Rect(star, "Level", Stretched()), 96.f));
    a.items.push_back(Handle<UILevelUpItem>(&LevelUpLine(body, "MoneyReward", -40.f, false)));
    a.items.push_back(Handle<UILevelUpItem>(&LevelUpLine(body, "UnlockedLand", -210.f, true)));
    auto& ok = ButtonOn(Rect(body, "CloseButton", Centred({0.f, -370.f}, {360.f, 120.f})), SpriteTable::ButtonAccept);
    Localize(LabelOn(Rect(ok.GetSceneObject(), "Text", Centred({0.f, 6.f}, {360.f, 120.f})), 64.f,
                     platform::HorizontalAlign::Center, kLightText),
             "levelUp.claim");
    a.closeButtons.push_back(Handle<platform::Button>(&ok));

    return root.AddComponent<UILevelUpPopup>(std::move(a));
}

UIUpgrade& HudPanels::BuildUpgradePanel(SceneObject& canvas) {
    SceneObject& root = Rect(canvas, "UpgradePanel", Centred({0.f, 80.f}, {820.f, 860.f}));
    DrawAsPopup(root);
    SlicedOn(root, SpriteTable::Panel, true);
    UIUpgrade::Authored a;
    a.title = Handle<platform::TextLabel>(&LabelOn(Rect(root, "Title", Centred({0.f, 330.f}, {700.f, 110.f})), 68.f));
    a.upgradeItems.push_back(Handle<UIUpgradeItem>(
        &UpgradeLine(root, "Productivity", 150.f, UpgradeManager::UpgradeType::Productivity)));
    a.upgradeItems.push_back(Handle<UIUpgradeItem>(&UpgradeLine(root, "Speed", -10.f, UpgradeManager::UpgradeType::Speed)));

    auto& buy = ButtonOn(Rect(root, "BuyButton", Centred({0.f, -260.f}, {440.f, 140.f})), SpriteTable::ButtonAccept);
    a.button = Handle<platform::Button>(&buy);
    a.buttonText = Handle<platform::TextLabel>(&LabelOn(Rect(buy.GetSceneObject(), "Price", Centred({0.f, 6.f}, {440.f, 140.f})),
                                                        64.f, platform::HorizontalAlign::Center, kLightText));

    auto& close = ButtonOn(Rect(root, "CloseButton", Centred({360.f, 380.f}, {110.f, 110.f})), SpriteTable::ButtonClose);
    a.closeButtons.push_back(Handle<platform::Button>(&close));
    const struct {
        const char* name;
        float x;
    } confetti[] = {{"ConfettiLeft", -300.f}, {"ConfettiRight", 300.f}};
    for (const auto& c : confetti) {
        SceneObject& fx = Rect(root, c.name, Centred({c.x, 0.f}, {300.f, 600.f}));
        ImageOn(fx, SpriteTable::Confetti);
        fx.SetActive(false);
        a.confettiFX.push_back(fx.GetHandle());
    }
    return root.AddComponent<UIUpgrade>(std::move(a));
}

void HudPanels::Build(SceneObject& canvas, UIManager::Authored& hud) {
    hud.uiRequests = Handle<UIRequests>(&BuildRequestsRow(canvas));
    hud.uiUpgrade = Handle<UIUpgrade>(&BuildUpgradePanel(canvas));
    hud.levelUpPopup = Handle<UILevelUpPopup>(&BuildLevelUpPopup(canvas));
}

}  // namespace Agrimo
