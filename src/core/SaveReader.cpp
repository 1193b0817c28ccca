/*
 * Implements the reader's key lookup, its reporting of bad and adjusted values, its whole-number
 * conversion, and the fields that depend on land kinds. A value goes from Find through ReadWhole
 * to a kind check or a clamp, and the destination is assigned only after those succeed. Unreadable
 * fields go through Bad, whose effect depends on mode_, while adjusted numbers are noted in
 * issues_ in either mode.
 */
#include "core/SaveReader.h"

#include "economy/UpgradeManager.h"

#include <fmt/format.h>

#include <cmath>
#include <limits>

namespace Corvel::save {

using platform::Json;

// Null means the key is absent; a key holding JSON null is still found. The pointer refers into
// object_ and is valid only as long as that is.
const Json* SaveReader::Find(const char* key) const {
    auto it = object_.find(key);
    return it == object_.end() ? nullptr : &*it;
}

void SaveReader::Bad(const std::string& path, std::string message) {
    if (mode_ == Mode::KeepPlace) {
        issues_.Add(path, std::move(message) + "; default kept");
        return;
    }
    // Only the first problem is kept, and nothing is logged here: the list that drops the record
    // reports it.
    if (!bad_) bad_ = Problem{path, std::move(message)};
}

void SaveReader::Held(const std::string& path, const Json& was, const std::string& now) {
    issues_.Add(path, fmt::format("{} held to {}", platform::DumpJson(was), now));
}

template <class T>
bool SaveReader::ReadWhole(const Json& j, T& out, bool& heldToType, std::string& error) {
    constexpr T low = std::numeric_limits<T>::min();
    constexpr T high = std::numeric_limits<T>::max();
    heldToType = false;
    // Tested before is_number_integer, which is also true for unsigned numbers; reading those as
    // int64 would wrap values above its maximum.
    if (j.is_number_unsigned()) {
        const auto n = j.get<std::uint64_t>();
        heldToType = !std::in_range<T>(n);
        out = heldToType ? high : static_cast<T>(n);
        return true;
    }
    if (j.is_number_integer()) {
        const auto n = j.get<std::int64_t>();
        heldToType = !std::in_range<T>(n);
        out = heldToType ? (n < 0 ? low : high) : static_cast<T>(n);
        return true;
    }
    if (j.is_number_float()) {
        const double x = j.get<double>();
        // 3.0 passes as 3, while 2.5 is refused.
        if (!std::isfinite(x) || std::trunc(x) != x) {
            error = fmt::format("{} is not a whole number", platform::DumpJson(j));
            return false;
        }
        // Compared as doubles: the bounds of a 64-bit type are not all doubles, 2^63 is.
        if (x >= static_cast<double>(high)) {
            // For int64, high rounds up to 2^63 as a double, so even an equal x is out of range.
            // For int32, 2147483647 is exact and an equal x fits.
            heldToType = x > static_cast<double>(high) || sizeof(T) > 4;
            out = high;
        } else if (x <= static_cast<double>(low)) {
            heldToType = x < static_cast<double>(low);
            out = low;
        } else {
            out = static_cast<T>(x);
        }
        return true;
    }
    error = "expected a number, found " + platform::json_detail::TypeName(j);
    return false;
}

// The body is visible only in this file, so each integer type the header's Field template is used
// with needs its line here to link.
template bool SaveReader::ReadWhole<std::int32_t>(const Json&, std::int32_t&, bool&, std::string&);
template bool SaveReader::ReadWhole<std::int64_t>(const Json&, std::int64_t&, bool&, std::string&);

void SaveReader::Field(const char* key, Agrimo::Type& value, Range<Agrimo::Type>) {
    const Json* j = Find(key);
    if (!j) return;
    const std::string path = Join(key);
    std::int64_t raw = 0;
    bool held = false;
    std::string error;
    if (!ReadWhole(*j, raw, held, error)) return Bad(path, error);
    // A held number is a bound and not what was stored, so it must not be looked up as a kind.
    const std::optional<Agrimo::Type> type = held ? std::nullopt : Agrimo::TypeFromInt(raw);
    if (!type) return Bad(path, platform::DumpJson(*j) + " is not a land kind");
    value = *type;
}

void SaveReader::LevelsByKind(const char* key, std::map<Agrimo::Type, std::int32_t>& levels) {
    const Json* j = Find(key);
    if (!j) return;
    const std::string path = Join(key);
    if (!j->is_object()) return Bad(path, "expected an object, found " + platform::json_detail::TypeName(*j));
    std::map<Agrimo::Type, std::int32_t> result;
    for (const auto& [name, item] : j->items()) {
        const std::string itemPath = platform::json_detail::Join(path, name);
        const std::optional<Agrimo::Type> type = Agrimo::TypeFromName(name);
        if (!type) {
            // Goes to issues_ and not to Bad, so one bad entry never costs the record, whatever
            // the mode.
            issues_.Add(itemPath, "not a land kind; entry dropped");
            continue;
        }
        std::int32_t level = 0;
        bool held = false;
        std::string error;
        if (!ReadWhole(item, level, held, error)) {
            issues_.Add(itemPath, error + "; entry dropped");
            continue;
        }
        // Beyond the highest payable level the cost formula leaves what money can hold.
        const std::int32_t top = Agrimo::UpgradeManager::HighestPayableLevel(*type);
        const std::int32_t sound = std::clamp(level, 0, top);
        // A level of -3 is noted as held to 0. The held flag is tested as well because a number
        // already cut to the int32 bound could equal sound.
        if (held || sound != level) Held(itemPath, item, std::to_string(sound));
        result.insert_or_assign(*type, sound);
    }
    // Replaces the whole map, so kinds absent from the text have no entry afterwards.
    levels = std::move(result);
}

}  // namespace Corvel::save
