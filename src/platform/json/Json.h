// The JSON type of the engine layer and the two calls that must never throw: parsing and dumping.
//
// Json is nlohmann::ordered_json: an object's keys keep the order in which they were added, so a record
// written field by field keeps its declaration order.
#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace platform {

using Json = nlohmann::ordered_json;

struct ParseResult {
    std::optional<Json> value;  // set on success
    std::string error;          // set on failure: what is wrong and where

    explicit operator bool() const { return value.has_value(); }
};

// Parses one JSON text (nothing but white space may follow it). Damaged text gives an error, never an
// exception.
ParseResult ParseJson(std::string_view text);

// Compact (indent < 0) or indented text of a JSON value. Invalid UTF-8 inside strings is replaced by U+FFFD
// instead of throwing.
std::string DumpJson(const Json& value, int indent = -1);

}  // namespace platform
