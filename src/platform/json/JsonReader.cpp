#include "platform/json/JsonReader.h"

#include <fmt/format.h>

#include <cmath>
#include <limits>
#include <utility>

namespace platform {

void ReadErrors::Add(std::string path, std::string message) {
    errors_.push_back({std::move(path), std::move(message)});
}

const ReadError* ReadErrors::Find(std::string_view path) const {
    for (const ReadError& error : errors_) {
        if (error.path == path) return &error;
    }
    return nullptr;
}

std::string ReadErrors::Summary() const {
    std::string text;
    for (const ReadError& error : errors_) {
        if (!text.empty()) text += "; ";
        text += (error.path.empty() ? std::string("<document>") : error.path) + ": " + error.message;
    }
    return text;
}

JsonReader::JsonReader(const Json& object, ReadErrors& errors, std::string path)
    : object_(object), errors_(errors), path_(std::move(path)) {
    if (!object_.is_object())
        errors_.Add(path_, "expected an object, found " + json_detail::TypeName(object_));
}

const Json* JsonReader::Find(std::string_view key) const {
    if (!object_.is_object()) return nullptr;
    auto it = object_.find(key);
    return it == object_.end() ? nullptr : &*it;
}

namespace json_detail {
namespace {

template <class T>
constexpr const char* IntegerName() {
    if constexpr (std::is_same_v<T, std::int32_t>) return "int32";
    if constexpr (std::is_same_v<T, std::int64_t>) return "int64";
    if constexpr (std::is_same_v<T, std::uint32_t>) return "uint32";
    return "uint64";
}

template <class T>
bool ReadInteger(const Json& value, T& out, std::string& error) {
    if (value.is_number_unsigned()) {  // checked first: is_number_integer() is true for unsigned numbers too
        const auto n = value.get<std::uint64_t>();
        if (!std::in_range<T>(n)) {
            error = fmt::format("{} does not fit {}", n, IntegerName<T>());
            return false;
        }
        out = static_cast<T>(n);
        return true;
    }
    if (value.is_number_integer()) {
        const auto n = value.get<std::int64_t>();
        if (!std::in_range<T>(n)) {
            error = fmt::format("{} does not fit {}", n, IntegerName<T>());
            return false;
        }
        out = static_cast<T>(n);
        return true;
    }
    if (value.is_number_float()) {
        const double d = value.get<double>();
        if (!std::isfinite(d) || std::trunc(d) != d) {
            error = fmt::format("{} is not a whole number ({} expected)", d, IntegerName<T>());
            return false;
        }
        // T's range as doubles: [min, 2^digits), both ends exact.
        const double upper = std::ldexp(1.0, std::numeric_limits<T>::digits);
        const double lower = static_cast<double>(std::numeric_limits<T>::min());
        if (d < lower || d >= upper) {
            error = fmt::format("{} does not fit {}", d, IntegerName<T>());
            return false;
        }
        out = static_cast<T>(d);
        return true;
    }
    error = fmt::format("expected an integer ({}), found {}", IntegerName<T>(), TypeName(value));
    return false;
}

}  // namespace

std::string Join(const std::string& path, std::string_view key) {
    if (path.empty()) return std::string(key);
    std::string joined;
    joined.reserve(path.size() + 1 + key.size());
    joined.append(path).append(1, '.').append(key);
    return joined;
}

std::string Index(const std::string& path, std::size_t index) {
    return fmt::format("{}[{}]", path, index);
}

std::string TypeName(const Json& value) {
    if (value.is_number_unsigned() || value.is_number_integer()) return "an integer";
    if (value.is_number_float()) return "a number with a fraction";
    if (value.is_null()) return "null";
    return fmt::format("{} {}", value.is_array() || value.is_object() ? "an" : "a", value.type_name());
}

bool ReadScalar(const Json& value, bool& out, std::string& error) {
    if (!value.is_boolean()) {
        error = "expected a boolean, found " + TypeName(value);
        return false;
    }
    out = value.get<bool>();
    return true;
}

bool ReadScalar(const Json& value, std::int32_t& out, std::string& error) {
    return ReadInteger(value, out, error);
}
bool ReadScalar(const Json& value, std::int64_t& out, std::string& error) {
    return ReadInteger(value, out, error);
}
bool ReadScalar(const Json& value, std::uint32_t& out, std::string& error) {
    return ReadInteger(value, out, error);
}
bool ReadScalar(const Json& value, std::uint64_t& out, std::string& error) {
    return ReadInteger(value, out, error);
}

bool ReadScalar(const Json& value, float& out, std::string& error) {
    if (!value.is_number()) {
        error = "expected a number (float), found " + TypeName(value);
        return false;
    }
    // Doubles below 2^128 - 2^103 (half a float step above FLT_MAX) round to a finite float.
    constexpr double kFloatLimit = 0x1.ffffffp127;
    const double d = value.get<double>();
    if (!(std::fabs(d) < kFloatLimit)) {
        error = fmt::format("{} does not fit float", d);
        return false;
    }
    out = static_cast<float>(d);
    return true;
}

bool ReadScalar(const Json& value, double& out, std::string& error) {
    if (!value.is_number()) {
        error = "expected a number (double), found " + TypeName(value);
        return false;
    }
    out = value.get<double>();
    return true;
}

bool ReadScalar(const Json& value, std::string& out, std::string& error) {
    if (!value.is_string()) {
        error = "expected a string, found " + TypeName(value);
        return false;
    }
    out = value.get_ref<const std::string&>();
    return true;
}

}  // namespace json_detail
}  // namespace platform
