// Writes a save record straight as compact JSON text by walking its description (SaveSchema.h), without
// building a JSON tree first: the save is written every few seconds while playing. The text is byte for byte
// the compact dump of SaveWriter's tree (same keys, order, number and string forms).
#pragma once

#include "core/SaveSchema.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Corvel::save {

class SaveTextWriter {
public:
    template <class R>
    static std::string Write(const R& record) {
        SaveTextWriter w;
        w.WriteRecord(record);
        return std::move(w.out_);
    }

    template <class Bounds = Range<std::int32_t>>
    void Field(const char* key, std::int32_t value, Bounds = {}) {
        Key(key);
        Integer(value);
    }
    template <class Bounds = Range<std::int64_t>>
    void Field(const char* key, std::int64_t value, Bounds = {}) {
        Key(key);
        Integer(value);
    }
    void Field(const char* key, bool value);
    void Field(const char* key, const std::string& value);
    void Field(const char* key, const Agrimo::Type& value);
    void Field(const char* key, const float& value);

    template <class R>
    void Record(const char* key, const R& record) {
        Key(key);
        WriteRecord(record);
    }

    template <class R>
    void List(const char* key, const std::vector<R>& records, Elements) {
        Key(key);
        out_.push_back('[');
        for (std::size_t i = 0; i < records.size(); ++i) {
            if (i > 0) out_.push_back(',');
            WriteRecord(records[i]);
        }
        out_.push_back(']');
    }

    void LevelsByKind(const char* key, const std::map<Agrimo::Type, std::int32_t>& levels);

private:
    SaveTextWriter() = default;

    template <class R>
    void WriteRecord(const R& record) {
        Open();
        Describe(*this, record);
        Close();
    }
    void Open();
    void Close();
    // The comma before every key but an object's first, then the quoted key and the colon.
    void Key(std::string_view key);
    void Integer(std::int64_t value);
    void Quoted(std::string_view text);

    std::string out_;
    std::vector<bool> firstInObject_;
};

}  // namespace Corvel::save
