#include "platform/json/Json.h"

namespace platform {

ParseResult ParseJson(std::string_view text) {
    ParseResult result;
    try {
        result.value = Json::parse(text.begin(), text.end());
    } catch (const Json::exception& e) {
        result.error = e.what();
    }
    return result;
}

std::string DumpJson(const Json& value, int indent) {
    return value.dump(indent, ' ', false, Json::error_handler_t::replace);
}

}  // namespace platform
