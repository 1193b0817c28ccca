// Reading records from JSON the way saved records are read: the record is first built with its defaults,
// then every key present in the JSON overwrites its field; missing keys keep the defaults and unknown keys
// are ignored.
//
// Nothing here throws. A value that cannot be stored in its field (wrong type, a number that does not fit:
// 3e9 into int32, 1.5 into an integer, -1 into an unsigned) leaves the field as it was and is reported in
// ReadErrors with the path of the field, e.g. "profile.slots[2].count".
//
//     ReadErrors errors;
//     JsonReader reader(json, errors);
//     reader.Read("version", record.version);
//     reader.Read("settings", record.settings, ReadSettings);  // void ReadSettings(JsonReader&, Settings&)
//     reader.Read("slots", record.slots, ReadSlot);             // vector of records
//     reader.ReadMap("levels", record.levels, KindFromName);    // std::optional<Kind>(std::string_view)
//
// Integers: a JSON number with a fraction part of zero (3.0) is accepted for an integer field. Floats: any
// number whose magnitude fits a float (the nearest float is stored). A JSON array replaces a vector
// field as a whole; an element that cannot be read becomes a default-constructed element (so indices keep
// their meaning) and is reported. Maps are read the same way, entry by entry.
#pragma once

#include "platform/json/Json.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace platform {

struct ReadError {
    std::string path;  // "" for the document itself
    std::string message;
};

class ReadErrors {
public:
    void Add(std::string path, std::string message);
    bool Empty() const { return errors_.empty(); }
    std::size_t Size() const { return errors_.size(); }
    const std::vector<ReadError>& All() const { return errors_; }
    // The first error at exactly this path, if any.
    const ReadError* Find(std::string_view path) const;
    // All errors on one line: "path: message; path: message".
    std::string Summary() const;

private:
    std::vector<ReadError> errors_;
};

class JsonReader;

namespace json_detail {

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
struct IsStringMap : std::false_type {};
template <class V, class C, class A>
struct IsStringMap<std::map<std::string, V, C, A>> : std::true_type {};

struct NoRecordReader {};

std::string Join(const std::string& path, std::string_view key);
std::string Index(const std::string& path, std::size_t index);
std::string TypeName(const Json& value);

// Each stores the value in `out` and returns true, or leaves `out` alone and describes the problem.
bool ReadScalar(const Json& value, bool& out, std::string& error);
bool ReadScalar(const Json& value, std::int32_t& out, std::string& error);
bool ReadScalar(const Json& value, std::int64_t& out, std::string& error);
bool ReadScalar(const Json& value, std::uint32_t& out, std::string& error);
bool ReadScalar(const Json& value, std::uint64_t& out, std::string& error);
bool ReadScalar(const Json& value, float& out, std::string& error);
bool ReadScalar(const Json& value, double& out, std::string& error);
bool ReadScalar(const Json& value, std::string& out, std::string& error);

template <class T, class Fn>
void ReadValue(const Json& value, T& out, const std::string& path, ReadErrors& errors, Fn& readRecord);

}  // namespace json_detail

class JsonReader {
public:
    // Reads the fields of `object`. When it is not a JSON object an error is reported at `path` and every
    // Read leaves its field alone.
    JsonReader(const Json& object, ReadErrors& errors, std::string path = {});
    JsonReader(Json&&, ReadErrors&, std::string = {}) = delete;  // the reader keeps a reference to the JSON

    bool IsObject() const { return object_.is_object(); }
    bool Has(std::string_view key) const { return Find(key) != nullptr; }
    const std::string& Path() const { return path_; }
    ReadErrors& Errors() { return errors_; }

    // Scalars (bool, int32, int64, uint32, uint64, float, double, std::string) and vectors and
    // std::map<std::string, ...> of them.
    template <class T>
    void Read(std::string_view key, T& field) {
        json_detail::NoRecordReader none;
        ReadWith(key, field, none);
    }

    // Records, and vectors and std::map<std::string, ...> of records: readRecord(JsonReader&, Record&) reads
    // one record's fields into a record that holds its defaults.
    template <class T, class Fn>
    void Read(std::string_view key, T& field, Fn&& readRecord) {
        ReadWith(key, field, readRecord);
    }

    // A map whose keys are not text (an enum written by its member names): keyFromName(std::string_view)
    // returns std::optional<K>; a name it does not know is reported and skipped. readValue is optional, as
    // in Read.
    template <class K, class V, class C, class A, class KeyFn>
    void ReadMap(std::string_view key, std::map<K, V, C, A>& field, KeyFn&& keyFromName) {
        json_detail::NoRecordReader none;
        ReadMap(key, field, keyFromName, none);
    }
    template <class K, class V, class C, class A, class KeyFn, class Fn>
    void ReadMap(std::string_view key, std::map<K, V, C, A>& field, KeyFn&& keyFromName, Fn&& readValue);

private:
    const Json* Find(std::string_view key) const;

    template <class T, class Fn>
    void ReadWith(std::string_view key, T& field, Fn& readRecord) {
        if (const Json* value = Find(key)) {
            json_detail::ReadValue(*value, field, json_detail::Join(path_, key), errors_, readRecord);
        }
    }

    const Json& object_;
    ReadErrors& errors_;
    std::string path_;
};

// Parses `text` and reads it as one record (readRecord as in JsonReader::Read). False, with the error
// reported at the path "", when the text is damaged or is not a JSON object; `record` then keeps its
// defaults. Errors inside the record are reported too but do not make the result false.
template <class T, class Fn>
bool ReadJsonDocument(std::string_view text, T& record, Fn&& readRecord, ReadErrors& errors) {
    ParseResult parsed = ParseJson(text);
    if (!parsed) {
        errors.Add("", "damaged JSON text: " + parsed.error);
        return false;
    }
    JsonReader reader(*parsed.value, errors);
    if (!reader.IsObject()) return false;
    readRecord(reader, record);
    return true;
}

// ---- implementation ----

namespace json_detail {

template <class T, class Fn>
void ReadValue(const Json& value, T& out, const std::string& path, ReadErrors& errors, Fn& readRecord) {
    if constexpr (IsVector<T>::value) {
        static_assert(!std::is_same_v<typename T::value_type, bool>, "std::vector<bool> is not supported");
        if (!value.is_array()) {
            errors.Add(path, "expected an array, found " + TypeName(value));
            return;
        }
        T result;
        result.reserve(value.size());
        for (std::size_t i = 0; i < value.size(); ++i) {
            result.emplace_back();
            ReadValue(value[i], result.back(), Index(path, i), errors, readRecord);
        }
        out = std::move(result);
    } else if constexpr (IsStringMap<T>::value) {
        if (!value.is_object()) {
            errors.Add(path, "expected an object, found " + TypeName(value));
            return;
        }
        T result;
        for (const auto& [name, item] : value.items()) {
            typename T::mapped_type element{};
            ReadValue(item, element, Join(path, name), errors, readRecord);
            result.insert_or_assign(name, std::move(element));
        }
        out = std::move(result);
    } else if constexpr (std::is_invocable_v<Fn&, JsonReader&, T&>) {
        JsonReader reader(value, errors, path);
        if (reader.IsObject()) readRecord(reader, out);
    } else {
        static_assert(std::is_same_v<Fn, NoRecordReader>,
                      "the record reader must be callable as readRecord(JsonReader&, T&)");
        std::string error;
        if (!ReadScalar(value, out, error)) errors.Add(path, std::move(error));
    }
}

}  // namespace json_detail

template <class K, class V, class C, class A, class KeyFn, class Fn>
void JsonReader::ReadMap(std::string_view key, std::map<K, V, C, A>& field, KeyFn&& keyFromName,
                         Fn&& readValue) {
    const Json* value = Find(key);
    if (!value) return;
    const std::string path = json_detail::Join(path_, key);
    if (!value->is_object()) {
        errors_.Add(path, "expected an object, found " + json_detail::TypeName(*value));
        return;
    }
    std::map<K, V, C, A> result;
    for (const auto& [name, item] : value->items()) {
        const std::string itemPath = json_detail::Join(path, name);
        std::optional<K> mapKey = keyFromName(std::string_view(name));
        if (!mapKey) {
            errors_.Add(itemPath, "unknown map key");
            continue;
        }
        V element{};
        json_detail::ReadValue(item, element, itemPath, errors_, readValue);
        result.insert_or_assign(std::move(*mapKey), std::move(element));
    }
    field = std::move(result);
}

}  // namespace platform
