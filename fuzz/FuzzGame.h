// Shared by the fuzz harnesses: the game's own content, quiet logs, and a failure that libFuzzer reports
// with the input that caused it.
#pragma once

#include "content/ContentLoader.h"
#include "content/GameContent.h"

#include "platform/log/Log.h"

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace fuzz {

inline const Agrimo::GameContent& GameData() {
    static const Agrimo::GameContent content = [] {
        auto r = Agrimo::ContentLoader::Load(AGRIMO_DATA_DIR_DEFAULT);
        if (!r) throw std::runtime_error(r.error);
        return *r.content;
    }();
    return content;
}

// Only errors reach the terminal: warnings are what damaged input is expected to cause.
inline void QuietLogs() {
    static const bool once = [] {
        platform::Log::SetStderrLevel(platform::LogLevel::Error);
        return true;
    }();
    (void)once;
}

[[noreturn]] inline void Fail(const std::string& what) {
    std::fprintf(stderr, "fuzz finding: %s\n", what.c_str());
    std::abort();
}

}  // namespace fuzz
