#include "platform/json/CounterJsonWriter.h"

#include <fmt/format.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdlib>

namespace platform {
namespace {

// fmt's "{}" is the shortest text that reads back as the same value of the formatted type; JSON wants a
// fraction or an exponent to mark a non-integer.
std::string WithFractionMark(std::string text) {
    if (text.find_first_of(".eE") == std::string::npos) text += ".0";
    return text;
}

// How a reader gets a float back: the text is read as a double (that is what JSON libraries do, through
// strtod), then narrowed to float. strtod is called directly when the locale reads '.' as the decimal point,
// which spares building a JSON value for every number written.
bool ReadsBackAs(const std::string& text, float value) {
    double read = 0.0;
    const char* point = std::localeconv()->decimal_point;
    char* end = nullptr;
    if (point[0] == '.' && point[1] == '\0') {
        read = std::strtod(text.c_str(), &end);
    }
    if (end != text.c_str() + text.size()) {
        const Json parsed = Json::parse(text, nullptr, false);
        if (!parsed.is_number()) return false;
        read = parsed.get<double>();
    }
    const float back = static_cast<float>(read);
    return back == value && std::signbit(back) == std::signbit(value);
}

// Text that JSON writes as it is between quotes: printable ASCII without quote or backslash.
bool IsPlainText(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char ch) { return ch >= 0x20 && ch < 0x7f && ch != '"' && ch != '\\'; });
}

}  // namespace

std::string FormatFloat(float value) {
    if (!std::isfinite(value)) return "null";
    std::string text = WithFractionMark(fmt::format("{}", value));
    // The shortest float text, read as a double and narrowed, lands on the float next door for a handful of
    // values (7.038531e-26f is one: double rounding). Those are written with the digits of the double
    // instead, which always read back exactly.
    if (!ReadsBackAs(text, value)) text = WithFractionMark(fmt::format("{}", static_cast<double>(value)));
    return text;
}

std::string FormatDouble(double value) {
    if (!std::isfinite(value)) return "null";
    return WithFractionMark(fmt::format("{}", value));
}

void CounterJsonWriter::Key(std::string_view key) {
    if (!first_) out_->push_back(',');
    first_ = false;
    WriteValue(key);
    out_->push_back(':');
}

void CounterJsonWriter::WriteValue(bool value) {
    out_->append(value ? "true" : "false");
}
void CounterJsonWriter::WriteValue(float value) {
    out_->append(FormatFloat(value));
}
void CounterJsonWriter::WriteValue(double value) {
    out_->append(FormatDouble(value));
}
void CounterJsonWriter::WriteValue(std::string_view value) {
    if (IsPlainText(value)) {
        out_->push_back('"');
        out_->append(value);
        out_->push_back('"');
        return;
    }
    out_->append(DumpJson(Json(value)));
}

CounterJsonWriter& CounterJsonWriter::Field(std::string_view key, bool value) {
    Key(key);
    WriteValue(value);
    return *this;
}

CounterJsonWriter& CounterJsonWriter::Field(std::string_view key, float value) {
    Key(key);
    WriteValue(value);
    return *this;
}

CounterJsonWriter& CounterJsonWriter::Field(std::string_view key, double value) {
    Key(key);
    WriteValue(value);
    return *this;
}

CounterJsonWriter& CounterJsonWriter::Field(std::string_view key, std::string_view value) {
    Key(key);
    WriteValue(value);
    return *this;
}

}  // namespace platform
