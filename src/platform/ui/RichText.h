// Splits rich text into runs a renderer can draw: plain characters and inline sprites, each with the text
// styles open around it. Understood tags:
//   <sprite name="X">, <sprite name='X'>, <sprite name=X>   an inline sprite (other attributes are ignored)
//   <style=Name>, <style="Name"> ... </style>                a named style; styles nest, an unclosed one
//                                                            runs to the end of the text
// Tag and attribute names are matched without regard to case. Anything else in angle brackets (an unknown
// tag, a sprite without a name, a </style> with nothing open, a '<' without a closing '>') is kept as plain
// text, so a label never silently loses characters its author typed.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct TextRun {
    enum class Kind { Text, Sprite };
    Kind kind = Kind::Text;
    // The characters of a text run.
    std::string text;
    // The name of a sprite run.
    std::string sprite;
    // Styles open around the run, outermost first.
    std::vector<std::string> styles;

    bool operator==(const TextRun&) const = default;
};

class RichText {
public:
    // Adjacent characters under the same styles form one run.
    static std::vector<TextRun> Parse(std::string_view text);
    // The characters of the text runs, without tags or sprites.
    static std::string PlainText(const std::vector<TextRun>& runs);
};

}  // namespace platform
