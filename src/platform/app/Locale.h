// The language the user wants, as a lower-case language code ("en", "zh"): the one the application was told
// to use (a command-line choice), else the system's (LC_ALL, LC_MESSAGES, LANG natively; navigator.language
// in a browser). Only the language part of a tag counts: "zh_CN.UTF-8" and "zh-TW" are both "zh".
#pragma once

#include "platform/core/Engine.h"

#include <string>
#include <string_view>

namespace platform {

class Locale final : public Service {
public:
    explicit Locale(Engine&) {}

    // "zh_CN.UTF-8" -> "zh", "en-GB" -> "en"; empty for "", "C" and "POSIX", which name no language.
    static std::string LanguageOf(std::string_view tag);
    // The system's language code, or empty when the system names none.
    static std::string SystemLanguage();

    // A language chosen for this run, which wins over any other choice; empty clears it.
    void SetRequested(std::string code) { requested_ = LanguageOf(code); }
    const std::string& Requested() const { return requested_; }

private:
    std::string requested_;
};

}  // namespace platform
