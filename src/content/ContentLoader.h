// Reads the authored JSON files of the data folder and checks them before the game starts: missing files,
// records or fields, names that point nowhere, negative prices or times, zoom limits the wrong way round,
// farms out of order, text tables whose keys or placeholders differ. The first fault found is reported as one message naming the file, record and field.
#pragma once

#include "content/GameContent.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace Agrimo {

class ContentLoader {
public:
    // The widest and deepest farm grid accepted: well above the authored farms (12 x 12) and within what the
    // grid benchmarks measure (about 4,000 placed pieces); far larger farms cannot be drawn or simulated.
    static constexpr std::int32_t MaxGridSide = 64;

    struct Result {
        std::optional<GameContent> content;
        std::string error;  // "farms.json: farm 2: field 'index': ..."
        explicit operator bool() const { return content.has_value(); }
    };

    // The languages of the text tables (texts.<code>.json), English first.
    static constexpr const char* Languages[] = {"en", "zh"};

    // The folder given at run time, else $AGRIMO_CONTENT_DIR, else the source tree's data folder.
    static std::filesystem::path DefaultDirectory();
    static Result Load(const std::filesystem::path& directory);
    // The same files given as texts by name ("lands.json" ...), for content that is not on disk.
    using Texts = std::map<std::string, std::string, std::less<>>;
    static Result LoadTexts(const Texts& files);
};

}  // namespace Agrimo
