// Writes a save record as JSON by walking its description (SaveSchema.h): one key per field, in the order
// the description names them; land kinds as their integers, upgrade levels under the kinds' names.
#pragma once

#include "core/SaveSchema.h"

#include "platform/json/Json.h"

#include <map>
#include <string>
#include <vector>

namespace Corvel::save {

class SaveWriter {
public:
    template <class R>
    static platform::Json Write(const R& record) {
        SaveWriter w;
        Describe(w, record);
        return std::move(w.out_);
    }

    template <class T, class Bounds = Range<T>>
    void Field(const char* key, const T& value, Bounds = {}) {
        out_[key] = value;
    }
    void Field(const char* key, const Agrimo::Type& value) { out_[key] = static_cast<int>(value); }
    void Field(const char* key, const float& value) { out_[key] = FloatJson(value); }

    template <class R>
    void Record(const char* key, const R& record) {
        out_[key] = Write(record);
    }

    template <class R>
    void List(const char* key, const std::vector<R>& records, Elements) {
        platform::Json list = platform::Json::array();
        for (const R& r : records) list.push_back(Write(r));
        out_[key] = std::move(list);
    }

    void LevelsByKind(const char* key, const std::map<Agrimo::Type, std::int32_t>& levels);

private:
    SaveWriter() : out_(platform::Json::object()) {}
    // Floats are written in their shortest decimal form (90, 0.1), not as the nearest double's digits.
    static platform::Json FloatJson(float f);

    platform::Json out_;
};

}  // namespace Corvel::save
