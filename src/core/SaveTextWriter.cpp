#include "core/SaveTextWriter.h"

#include "platform/json/Json.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace Corvel::save {

namespace {

// Text that the JSON dump writes between quotes as it is: printable ASCII without quote or backslash.
bool NeedsNoEscape(std::string_view text) {
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u > 0x7e || c == '"' || c == '\\') return false;
    }
    return true;
}

}  // namespace

void SaveTextWriter::Open() {
    out_.push_back('{');
    firstInObject_.push_back(true);
}

void SaveTextWriter::Close() {
    out_.push_back('}');
    firstInObject_.pop_back();
}

void SaveTextWriter::Key(std::string_view key) {
    if (!firstInObject_.back()) out_.push_back(',');
    firstInObject_.back() = false;
    Quoted(key);
    out_.push_back(':');
}

void SaveTextWriter::Integer(std::int64_t value) {
    char buffer[24];
    const char* end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    out_.append(buffer, static_cast<std::size_t>(end - buffer));
}

void SaveTextWriter::Quoted(std::string_view text) {
    if (NeedsNoEscape(text)) {
        out_.push_back('"');
        out_.append(text);
        out_.push_back('"');
        return;
    }
    // Escapes and damaged UTF-8 are rare: the JSON library's own dump writes them.
    out_.append(platform::DumpJson(platform::Json(std::string(text))));
}

void SaveTextWriter::Field(const char* key, bool value) {
    Key(key);
    out_.append(value ? "true" : "false");
}

void SaveTextWriter::Field(const char* key, const std::string& value) {
    Key(key);
    Quoted(value);
}

void SaveTextWriter::Field(const char* key, const Agrimo::Type& value) {
    Key(key);
    Integer(static_cast<int>(value));
}

void SaveTextWriter::Field(const char* key, const float& value) {
    Key(key);
    // The float's shortest decimal form read as a double, then that double in the JSON library's shortest
    // form (90 becomes 90.0): what the tree writer stores and dumps.
    // Whole numbers below 2^24 (the usual rotations) are their own shortest form: no round trip needed.
    const bool whole = std::fabs(value) < 16777216.f && std::trunc(value) == value;
    const double d = whole ? static_cast<double>(value) : std::strtod(fmt::format("{}", value).c_str(), nullptr);
    if (!std::isfinite(d)) {
        out_.append("null");
        return;
    }
    char buffer[64];
    const char* end = nlohmann::detail::to_chars(buffer, buffer + sizeof buffer, d);
    out_.append(buffer, static_cast<std::size_t>(end - buffer));
}

void SaveTextWriter::LevelsByKind(const char* key, const std::map<Agrimo::Type, std::int32_t>& levels) {
    Key(key);
    Open();
    for (const auto& [type, level] : levels) {
        Key(Agrimo::TypeName(type));
        Integer(level);
    }
    Close();
}

}  // namespace Corvel::save
