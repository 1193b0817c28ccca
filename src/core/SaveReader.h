// Reads a save record from JSON by walking its description (SaveSchema.h), salvaging what it can: the
// record starts from its defaults and every key present overwrites its field; unknown keys are ignored.
//
// A value that cannot be read (wrong type, a fraction for a count, an unknown land kind) costs the least it
// can: inside a list that allows it the element holding it is dropped alone; elsewhere the field keeps its
// default. A number outside the field's sound range is held to the nearest bound. Every drop and every
// bound applied is noted in `issues` with the path of the record and field, so the caller can keep the
// original text aside.
#pragma once

#include "core/SaveSchema.h"

#include "platform/json/Json.h"
#include "platform/json/JsonReader.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Corvel::save {

class SaveReader {
public:
    // Reads the fields of `json` into `record`; a damaged field keeps its default.
    template <class R>
    static void Read(const platform::Json& json, R& record, platform::ReadErrors& issues) {
        SaveReader r(json, {}, Mode::KeepPlace, issues);
        Describe(r, record);
    }

    template <class T>
    void Field(const char* key, T& value, Range<T> range = {}) {
        const platform::Json* j = Find(key);
        if (!j) return;
        const std::string path = Join(key);
        std::string error;
        T read = value;
        if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) {
            bool heldToType = false;
            if (!ReadWhole(*j, read, heldToType, error)) return Bad(path, error);
            if (read < range.min) read = range.min;
            if (read > range.max) read = range.max;
            if (heldToType || !SameNumber(*j, read)) Held(path, *j, std::to_string(read));
        } else {
            if (!platform::json_detail::ReadScalar(*j, read, error)) return Bad(path, error);
        }
        value = std::move(read);
    }
    void Field(const char* key, Agrimo::Type& value, Range<Agrimo::Type> = {});

    template <class R>
    void Record(const char* key, R& record) {
        const platform::Json* j = Find(key);
        if (!j) return;
        const std::string path = Join(key);
        if (!j->is_object()) return Bad(path, "expected an object, found " + platform::json_detail::TypeName(*j));
        SaveReader child(*j, path, mode_, issues_);
        Describe(child, record);
        if (child.bad_) bad_ = child.bad_;
    }

    template <class R>
    void List(const char* key, std::vector<R>& records, Elements elements) {
        const platform::Json* j = Find(key);
        if (!j) return;
        const std::string path = Join(key);
        if (!j->is_array()) return Bad(path, "expected an array, found " + platform::json_detail::TypeName(*j));
        const Mode childMode = elements == Elements::KeepPlace ? mode_ : Mode::Droppable;
        std::vector<R> result;
        result.reserve(j->size());
        for (std::size_t i = 0; i < j->size(); ++i) {
            const std::string itemPath = platform::json_detail::Index(path, i);
            R item{};
            std::optional<Problem> problem;
            const platform::Json& element = (*j)[i];
            if (!element.is_object()) {
                problem = Problem{itemPath, "expected an object, found " + platform::json_detail::TypeName(element)};
                if (childMode == Mode::KeepPlace) issues_.Add(problem->path, problem->message + "; defaults kept");
            } else {
                SaveReader child(element, itemPath, childMode, issues_);
                Describe(child, item);
                problem = child.bad_;
            }
            if (problem && childMode == Mode::Droppable) {
                if (mode_ == Mode::Droppable && elements != Elements::DropBad) {
                    bad_ = problem;  // the holder goes: its caller drops it
                    return;
                }
                issues_.Add(itemPath, "record dropped (" + problem->path + ": " + problem->message + ")");
                continue;
            }
            result.push_back(std::move(item));
        }
        records = std::move(result);
    }

    void LevelsByKind(const char* key, std::map<Agrimo::Type, std::int32_t>& levels);

private:
    enum class Mode {
        KeepPlace,  // a bad value keeps its field's default
        Droppable,  // a bad value makes the record bad; its holder drops it
    };
    struct Problem {
        std::string path;
        std::string message;
    };

    SaveReader(const platform::Json& object, std::string path, Mode mode, platform::ReadErrors& issues)
        : object_(object), path_(std::move(path)), mode_(mode), issues_(issues) {}

    const platform::Json* Find(const char* key) const;
    std::string Join(const char* key) const { return platform::json_detail::Join(path_, key); }
    void Bad(const std::string& path, std::string message);
    void Held(const std::string& path, const platform::Json& was, const std::string& now);

    // A whole number into T, held to T's range (heldToType set) when it lies outside; false for anything
    // that is not a whole number.
    template <class T>
    static bool ReadWhole(const platform::Json& j, T& out, bool& heldToType, std::string& error);
    template <class T>
    static bool SameNumber(const platform::Json& j, T value) {
        if (j.is_number_unsigned()) return value >= 0 && j.get<std::uint64_t>() == static_cast<std::uint64_t>(value);
        if (j.is_number_integer()) return j.get<std::int64_t>() == static_cast<std::int64_t>(value);
        return j.is_number_float() && j.get<double>() == static_cast<double>(value);
    }

    const platform::Json& object_;
    std::string path_;
    Mode mode_;
    platform::ReadErrors& issues_;
    std::optional<Problem> bad_;
};

}  // namespace Corvel::save
