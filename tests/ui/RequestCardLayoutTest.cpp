// The request cards of the real HUD at several screen sizes, measured with the game's own font: whatever the
// stock, every count of a card draws its digits at least 12 pixels tall, fits its row and stays inside its
// card, and the rows do not run into each other.
#include "scenario/GameSession.h"

#include "ui/LayoutItemAnimation.h"
#include "ui/UIRequest.h"
#include "ui/UIRequestItem.h"
#include "ui/UIRequests.h"

#include "platform/camera/Screen.h"
#include "platform/render/gl/FontAtlas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"

#include <algorithm>
#include <ostream>

using namespace scenario;

namespace {

struct ScreenSize {
    int width;
    int height;
};

std::ostream& operator<<(std::ostream& out, const ScreenSize& s) { return out << s.width << "x" << s.height; }

constexpr float kReferenceWidth = 1080.f;  // the HUD scales with the screen's width
constexpr float kLeastDigitHeight = 12.f;

struct RequestCardLayout : GameSession, ::testing::WithParamInterface<ScreenSize> {};

bool Inside(const platform::UiRect& inner, const platform::UiRect& outer) {
    constexpr float e = 0.01f;
    return inner.min.x >= outer.min.x - e && inner.min.y >= outer.min.y - e && inner.max.x <= outer.max.x + e &&
           inner.max.y <= outer.max.y + e;
}

// Width of a plain text in em, as the renderer advances the pen.
float WidthEm(platform::FontAtlas& font, const std::string& text) {
    float width = 0.f;
    for (char32_t cp : platform::FontAtlas::DecodeUtf8(text)) {
        const auto* g = font.Find(cp);
        width += g ? g->advance : 0.f;
    }
    return width;
}

}  // namespace

TEST_P(RequestCardLayout, EveryCountIsReadableAndInsideItsCardWhateverTheStock) {
    // Needs as large as the request manager makes them (three digits) against stocks up to a billion, one line
    // a single unit short and one with nothing in stock.
    Corvel::SaveContainer save = TutorialDone();
    save.progression.farmsData.resize(1);
    auto& cards = save.progression.farmsData[0].requestsData.createdRequests;
    cards.push_back({{{"Wheat", 230}, {"Honey", 229}, {"Egg", 199}}, false, 0});
    cards.push_back({{{"GoldenWheat", 999}, {"RoyalJelly", 5}, {"Apple", 888}}, false, 1});
    cards.push_back({{{"Milk", 230}, {"Cheese", 230}, {"Fish", 230}}, true, 2});
    cards.push_back({{{"Tomato", 1}}, false, 3});
    for (const char* id : {"Wheat", "GoldenWheat", "Milk", "Cheese", "Fish"}) {
        save.progression.inventoryData.resources.push_back({id, 1'000'000'000});
    }
    save.progression.inventoryData.resources.push_back({"Honey", 228});
    save.progression.inventoryData.resources.push_back({"Apple", 887});
    save.progression.inventoryData.resources.push_back({"Tomato", 999'999'999});
    StartWith(save);
    engine->GetService<platform::Screen>().SetSize(GetParam().width, GetParam().height);
    Game().SetCurrentState(GameState::Gameplay);
    Seconds(1.0);

    platform::FontAtlas font;
    ASSERT_TRUE(font.Ready()) << "the game's fonts are installed";
    const float scale = float(GetParam().width) / kReferenceWidth;
    const auto* zero = font.Find(U'0');
    ASSERT_NE(zero, nullptr);
    const float digitHeightEm = zero->size.y - 2.f * font.SpreadEm();

    const UIRequests& panel = *Hud().UIRequests();
    ASSERT_EQ(panel.CardCount(), 4u);
    for (int slot = 0; slot < 4; ++slot) {
        const UIRequest& card = *panel.CardAt(slot);
        const platform::UiRect cardRect =
            platform::RectTransform::Of(card.Parts().animator.Get()->GetSceneObject()).ScreenRect();
        platform::UiRect previous{};
        for (std::size_t i = 0; i < card.Items().size(); ++i) {
            const platform::TextLabel& label = *card.Items()[i].Get()->Parts().countText.Get();
            SCOPED_TRACE("card " + std::to_string(slot) + " line " + std::to_string(i) + " \"" + label.Text() + "\"");
            const platform::UiRect rect = platform::RectTransform::Of(label.GetSceneObject()).ScreenRect();
            EXPECT_TRUE(Inside(rect, cardRect)) << "the count's row stays inside its card: " << rect.min.x << "," << rect.min.y << " - " << rect.max.x << "," << rect.max.y << " in " << cardRect.min.x << "," << cardRect.min.y << " - " << cardRect.max.x << "," << cardRect.max.y;
            if (i > 0) {
                EXPECT_LE(rect.max.y, previous.min.y + 0.01f) << "rows do not overlap";
            }
            previous = rect;

            // The size the renderer draws at: shrunk to fit the row, but never below the label's least size.
            const float full = label.fontSize * scale;
            const float widthEm = WidthEm(font, label.PlainText());
            const float least = label.shrinkToFit ? label.minFontSize / label.fontSize : 1.f;
            const float fit = std::max(std::min(1.f, rect.Width() / (widthEm * full)), least);
            const float drawn = full * fit;
            EXPECT_LE(widthEm * drawn, rect.Width() + 0.01f) << "the count fits its row";
            EXPECT_LE(font.LineHeight() * drawn, rect.Height() + 0.01f);
            EXPECT_GE(digitHeightEm * drawn, kLeastDigitHeight) << "drawn at " << drawn << " px per em";
        }
    }
    EXPECT_EQ(panel.CardAt(0)->Items()[0].Get()->Parts().countText.Get()->Text(), "230/230");
    EXPECT_EQ(panel.CardAt(0)->Items()[1].Get()->Parts().countText.Get()->Text(), "228/229");
    EXPECT_EQ(panel.CardAt(3)->Items()[0].Get()->Parts().countText.Get()->Text(), "1/1");
}

INSTANTIATE_TEST_SUITE_P(ScreenSizes, RequestCardLayout,
                         ::testing::Values(ScreenSize{540, 960}, ScreenSize{720, 1280}, ScreenSize{1080, 1920}));
