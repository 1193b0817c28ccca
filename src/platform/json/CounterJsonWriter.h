// The second JSON writer, for the analytics counters: an object's public fields written in the order they are
// given, compact, one key per field.
//
// Numbers: integers in decimal digits; floats and doubles in their shortest decimal form that reads back as
// exactly the same float or double (0.1f -> 0.1, 1e-7f -> 1e-07). A float or double with an integral value
// always carries ".0" (3.0f -> 3.0), so the text says it is not an integer. Not-a-number and infinities have
// no JSON form and are written as null (a reader then keeps its default).
//
// The reader counterpart is JsonReader (CounterJsonReader below): a float or double read from this writer's
// text is bit-for-bit the value that was written, -0.0 included.
//
//     CounterJsonWriter w;
//     w.Field("timePlayed", data.timePlayed);
//     w.Record("lastDateConnection", [&](CounterJsonWriter& r) { r.Field("longTimeTicks", data.ticks); });
//     w.List("li_StratProgression", data.strats, [](CounterJsonWriter& r, const Strat& s) { ... });
//     std::string text = w.ToString();
#pragma once

#include "platform/json/JsonReader.h"

#include <concepts>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

using CounterJsonReader = JsonReader;

// Shortest round-trip JSON number text, as described above.
std::string FormatFloat(float value);
std::string FormatDouble(double value);

class CounterJsonWriter {
public:
    CounterJsonWriter() : out_(&text_) { text_.push_back('{'); }
    CounterJsonWriter(const CounterJsonWriter&) = delete;
    CounterJsonWriter& operator=(const CounterJsonWriter&) = delete;

    CounterJsonWriter& Field(std::string_view key, bool value);
    CounterJsonWriter& Field(std::string_view key, float value);
    CounterJsonWriter& Field(std::string_view key, double value);
    CounterJsonWriter& Field(std::string_view key, std::string_view value);
    CounterJsonWriter& Field(std::string_view key, const char* value) {
        return Field(key, std::string_view(value));
    }
    template <std::integral T>
    CounterJsonWriter& Field(std::string_view key, T value) {
        Key(key);
        WriteValue(value);
        return *this;
    }

    // A nested record: writeFields(CounterJsonWriter&) writes its fields.
    template <class Fn>
    CounterJsonWriter& Record(std::string_view key, Fn&& writeFields) {
        Key(key);
        WriteRecord(writeFields);
        return *this;
    }

    // A list of scalars (bool, integers, float, double, text).
    template <class T>
    CounterJsonWriter& List(std::string_view key, const std::vector<T>& items) {
        Key(key);
        out_->push_back('[');
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (i) out_->push_back(',');
            WriteValue(items[i]);
        }
        out_->push_back(']');
        return *this;
    }

    // A list of records: writeRecord(CounterJsonWriter&, const T&) writes one element's fields.
    template <class T, class Fn>
    CounterJsonWriter& List(std::string_view key, const std::vector<T>& items, Fn&& writeRecord) {
        Key(key);
        out_->push_back('[');
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (i) out_->push_back(',');
            WriteRecord([&](CounterJsonWriter& element) { writeRecord(element, items[i]); });
        }
        out_->push_back(']');
        return *this;
    }

    // The finished text of the whole object (the writer can keep adding fields afterwards).
    std::string ToString() const { return text_ + '}'; }

private:
    explicit CounterJsonWriter(std::string& out) : out_(&out) {}

    void Key(std::string_view key);
    void WriteValue(bool value);
    void WriteValue(float value);
    void WriteValue(double value);
    void WriteValue(std::string_view value);
    void WriteValue(const std::string& value) { WriteValue(std::string_view(value)); }
    template <std::integral T>
    void WriteValue(T value) {
        out_->append(std::to_string(value));
    }
    template <class Fn>
    void WriteRecord(Fn&& writeFields) {
        out_->push_back('{');
        CounterJsonWriter nested(*out_);
        writeFields(nested);
        out_->push_back('}');
    }

    std::string text_;  // only the outermost writer owns text; nested writers append to their parent's
    std::string* out_;
    bool first_ = true;
};

}  // namespace platform
