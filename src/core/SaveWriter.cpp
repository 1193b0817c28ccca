/*
 * Builds the two JSON values that need more than a plain assignment.
 */
#include "core/SaveWriter.h"

#include <fmt/format.h>

#include <cstdlib>

namespace Corvel::save {

// 0.1f prints as 0.1 and parses to the double 0.1; direct widening would give 0.10000000149.
platform::Json SaveWriter::FloatJson(float f) { return platform::Json(std::strtod(fmt::format("{}", f).c_str(), nullptr)); }

void SaveWriter::LevelsByKind(const char* key, const std::map<Agrimo::Type, std::int32_t>& levels) {
    platform::Json object = platform::Json::object();
    for (const auto& [type, level] : levels) object[std::string(Agrimo::TypeName(type))] = level;
    out_[key] = std::move(object);
}

}  // namespace Corvel::save
