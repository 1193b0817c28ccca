// Natively the language comes from the environment, in the order the C library's message catalogues use.
#include "platform/app/Locale.h"

#include <cstdlib>

namespace platform {

std::string Locale::SystemLanguage() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value) return LanguageOf(value);
    }
    return {};
}

}  // namespace platform
