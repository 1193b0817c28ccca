/*
 * Every change of the text or the rich-text mode rebuilds runs_ at once, so reading the runs needs
 * no parsing.
 */
#include "platform/ui/TextLabel.h"

namespace platform {

void TextLabel::SetText(std::string text) {
    text_ = std::move(text);
    Reparse();
}

void TextLabel::SetRichTextEnabled(bool enabled) {
    if (richText_ == enabled) return;
    richText_ = enabled;
    Reparse();
}

void TextLabel::Reparse() {
    if (richText_) {
        runs_ = RichText::Parse(text_);
        return;
    }
    // Empty text leaves no runs, matching what the parser returns for it.
    runs_.clear();
    if (!text_.empty()) {
        TextRun run;
        run.text = text_;
        runs_.push_back(std::move(run));
    }
}

}  // namespace platform
