/*
 * Turns the content's feedback table into one component and gives that component a line of text to
 * show. Build fills an authored record from the table, has BuildHint create the hint's objects
 * under the canvas, stores the handle to the hint in the record and moves the record into the new
 * GameFeedback.
 */
#include "content/HudFeedback.h"

#include "content/SpriteTable.h"
#include "core/GameCues.h"
#include "ui/GameFeedback.h"
#include "ui/UIHint.h"

#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"

#include <glm/vec4.hpp>

namespace Agrimo {

namespace {

constexpr glm::vec4 kInkText{0.36f, 0.22f, 0.11f, 1.f};
// Just above the inventory bar's cards.
constexpr float kHintY = 680.f;

}  // namespace

UIHint& HudFeedback::BuildHint(platform::SceneObject& canvas) {
    auto& engine = canvas.GetEngine();
    auto& root = engine.CreateObject("Hint", &canvas);
    auto& rootRect = platform::RectTransform::Of(root);
    rootRect.SetAnchors({0.f, 0.f}, {1.f, 1.f});
    rootRect.SetSizeDelta({0.f, 0.f});
    auto& order = root.AddComponent<platform::Canvas>();
    order.overrideSorting = true;
    order.sortingOrder = HintSortingOrder;

    auto& body = engine.CreateObject("Body", &root);
    auto& bodyRect = platform::RectTransform::Of(body);
    bodyRect.SetAnchors({0.5f, 0.f}, {0.5f, 0.f});
    bodyRect.SetPivot({0.5f, 0.5f});
    // With the pivot in the middle, the 110-high panel covers y 625 to 735 above the canvas's
    // bottom edge.
    bodyRect.SetSizeDelta({760.f, 110.f});
    bodyRect.SetAnchoredPosition({0.f, kHintY});
    auto& panel = body.AddComponent<platform::Image>();
    panel.sprite = SpriteTable::Panel;
    panel.type = platform::Image::Type::Sliced;
    panel.raycastTarget = false;  // a hint never takes a touch

    auto& textObject = engine.CreateObject("Text", &body);
    auto& textRect = platform::RectTransform::Of(textObject);
    textRect.SetAnchors({0.f, 0.f}, {1.f, 1.f});
    // The anchors stretch with the panel, so a negative width is a margin: 760 - 40 = 720, 20 on
    // each side.
    textRect.SetSizeDelta({-40.f, 0.f});
    auto& label = textObject.AddComponent<platform::TextLabel>();
    label.fontSize = 52.f;
    label.color = kInkText;
    label.alignX = platform::HorizontalAlign::Center;
    label.raycastTarget = false;

    return root.AddComponent<UIHint>(
        UIHint::Authored{body.GetHandle(), platform::Handle<platform::TextLabel>(&label)});
}

GameFeedback& HudFeedback::Build(platform::SceneObject& parent, platform::SceneObject& canvas,
                                 const FeedbackRecord& table) {
    GameFeedback::Authored a;
    for (const auto& cue : table.cues) {
        const auto which = GameCues::FromName(cue.name);
        // A row whose name matches no cue is dropped silently, so a misspelt name leaves its cue
        // with the default response.
        if (!which) continue;
        // The cue's enum value is the index, so row order doesn't matter, except that the later of
        // two rows with one name wins.
        a.responses[std::size_t(*which)] = {cue.sound, cue.gain, cue.streak, cue.vibrateMs};
    }
    a.music = table.music;
    a.musicGain = table.musicGain;
    a.hint = platform::Handle<UIHint>(&BuildHint(canvas));
    return parent.AddComponent<GameFeedback>(std::move(a));
}

}  // namespace Agrimo
