/*
 * Keeps a tag's leading letters in lower case, so "C.UTF-8" shrinks to "c" and then counts as no
 * language.
 */
#include "platform/app/Locale.h"

#include <cctype>

namespace platform {

std::string Locale::LanguageOf(std::string_view tag) {
    std::string code;
    for (char c : tag) {
        if (!std::isalpha(static_cast<unsigned char>(c))) break;
        code += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (code == "c" || code == "posix") return {};
    return code;
}

}  // namespace platform
