// A text label: the text exactly as it was set, and its rich-text runs (plain characters, inline sprites,
// named styles; see RichText) for the renderer, which resolves sprite and style names and the font.
#pragma once

#include "platform/ui/Alignment.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RichText.h"

#include <string>
#include <vector>

namespace platform {

class TextLabel final : public Graphic {
public:
    std::string font;
    float fontSize = 36.f;
    HorizontalAlign alignX = HorizontalAlign::Left;
    VerticalAlign alignY = VerticalAlign::Middle;
    // Drawn smaller than fontSize, down to minFontSize, when the text would not fit its rectangle otherwise
    // (a count that grew long); below minFontSize it overflows rather than become unreadable.
    bool shrinkToFit = false;
    float minFontSize = 16.f;

    const std::string& Text() const { return text_; }
    void SetText(std::string text);
    // False: tags are shown as typed (one plain run).
    bool RichTextEnabled() const { return richText_; }
    void SetRichTextEnabled(bool enabled);

    const std::vector<TextRun>& Runs() const { return runs_; }
    // The characters shown, without tags or sprites.
    std::string PlainText() const { return RichText::PlainText(runs_); }

private:
    void Reparse();

    std::string text_;
    bool richText_ = true;
    std::vector<TextRun> runs_;
};

}  // namespace platform
