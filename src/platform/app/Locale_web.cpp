// In a browser the language is the page's navigator.language.
#include "platform/app/Locale.h"

#include <emscripten/emscripten.h>

#include <cstdlib>

namespace {
// The tag is copied into memory from _malloc, with one extra byte for the terminating zero; the
// caller must free it.
EM_JS(char*, platform_locale_language, (), {
    const tag = (typeof navigator !== "undefined" && navigator.language) ? navigator.language : "";
    const size = lengthBytesUTF8(tag) + 1;
    const out = _malloc(size);
    stringToUTF8(tag, out, size);
    return out;
});
}  // namespace

namespace platform {

std::string Locale::SystemLanguage() {
    char* tag = platform_locale_language();
    std::string code = tag ? LanguageOf(tag) : std::string();
    // Releases the script's copy, which LanguageOf has already read; free accepts null.
    std::free(tag);
    return code;
}

}  // namespace platform
