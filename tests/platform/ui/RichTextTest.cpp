/*
 * Checks how markup is split into runs of text and sprites, each carrying the styles open around
 * it, and how a label serves those runs. Expected runs are built by hand, then both sides are
 * turned into strings, so a mismatch prints readable runs. The parser is tested alone from a table
 * of inputs; the label is tested on a canvas, with rich text switched on, off and on again.
 */
#include "UiTestScene.h"

#include "platform/ui/RichText.h"
#include "platform/ui/TextLabel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform;
using namespace platform::test;

namespace {

TextRun T(std::string text, std::vector<std::string> styles = {}) {
    TextRun r;
    r.text = std::move(text);
    r.styles = std::move(styles);
    return r;
}

TextRun S(std::string sprite, std::vector<std::string> styles = {}) {
    TextRun r;
    r.kind = TextRun::Kind::Sprite;
    r.sprite = std::move(sprite);
    r.styles = std::move(styles);
    return r;
}

// Order counts: styles are written as stored, outermost first, so T("b", {"A", "B"}) gives [text
// 'b']{A}{B} and would not match {B}{A}.
std::string Describe(const std::vector<TextRun>& runs) {
    std::string out;
    for (const TextRun& r : runs) {
        // Only the field that goes with the run's kind takes part in the comparison.
        out += r.kind == TextRun::Kind::Sprite ? "[sprite " + r.sprite + "]" : "[text '" + r.text + "']";
        for (const std::string& s : r.styles) out += "{" + s + "}";
    }
    return out;
}

}  // namespace

TEST(RichTextTest, ParsesSpritesStylesAndKeepsEverythingElseAsText) {
    struct Case {
        const char* input;
        std::vector<TextRun> runs;
    };
    const std::vector<Case> cases = {
        {"", {}},
        {"Max Level", {T("Max Level")}},
        {"<sprite name=\"Money\">12", {S("Money"), T("12")}},
        {"<sprite name=Money>0", {S("Money"), T("0")}},
        {"<sprite name='Wheat'> Wheat <sprite name=\"Wheat\">", {S("Wheat"), T(" Wheat "), S("Wheat")}},
        {"<SPRITE Name = \"Cow\" tint=1>", {S("Cow")}},
        {"3 >> <style=NextUpgrade>4 </style>", {T("3 >> "), T("4 ", {"NextUpgrade"})}},
        {"<style=A>a<style=\"B\">b<sprite name=X></style>c</style>d",
         {T("a", {"A"}), T("b", {"A", "B"}), S("X", {"A", "B"}), T("c", {"A"}), T("d")}},
        // An empty style pair leaves the text around it in one run.
        {"a<style=A></style>b", {T("ab")}},
        // Unclosed style: runs to the end.
        {"<style=A>rest", {T("rest", {"A"})}},
        // Unknown tags, malformed tags and stray closers stay as typed.
        {"<b>bold</b>", {T("<b>bold</b>")}},
        {"</style>x", {T("</style>x")}},
        {"<style=>x", {T("<style=>x")}},
        {"<sprite index=1>", {T("<sprite index=1>")}},
        {"<spritename=X>", {T("<spritename=X>")}},
        {"<sprite name=\"Money>", {T("<sprite name=\"Money>")}},
        {"x <sprite name=\"Money\"", {T("x <sprite name=\"Money\"")}},
        {"a < b <sprite name=X>", {T("a < b "), S("X")}},
        {"<<>>", {T("<<>>")}},
        {"<", {T("<")}},
    };
    for (const Case& c : cases) {
        // Neighbouring text must already be merged by the parser, since [text 'a'][text 'b']
        // differs from [text 'ab'].
        EXPECT_EQ(Describe(RichText::Parse(c.input)), Describe(c.runs)) << "input: " << c.input;
    }
}

using TextLabelTest = UiScene;

TEST_F(TextLabelTest, KeepsTheRawTextAndExposesItsRuns) {
    SceneObject& root = MakeCanvas("hud").GetSceneObject();
    TextLabel& label = MakeRect(root, "price", {}).GetSceneObject().AddComponent<TextLabel>();
    const std::string raw = "<sprite name=\"Money\">1.2k <b>!</b>";
    label.SetText(raw);
    EXPECT_EQ(label.Text(), raw);
    EXPECT_EQ(Describe(label.Runs()), Describe({S("Money"), T("1.2k <b>!</b>")}));
    // The sprite leaves nothing in the plain text, while the unknown tag stays because it counts
    // as text.
    EXPECT_EQ(label.PlainText(), "1.2k <b>!</b>");

    // Without rich text the tags are shown as typed.
    label.SetRichTextEnabled(false);
    EXPECT_EQ(Describe(label.Runs()), Describe({T(raw)}));
    label.SetRichTextEnabled(true);
    // No new SetText here: the sprite run has to come back from the raw text the label kept.
    EXPECT_EQ(label.Runs().front().kind, TextRun::Kind::Sprite);
}
