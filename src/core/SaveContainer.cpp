/*
 * Turns a save into text and back. Writing is handed to the writers; reading runs in a fixed
 * order: parse, bring the tree to the current format, read it into a fresh container, then hold
 * that to the authored limits. The limits come last because they work on typed records, not on
 * JSON. Values dropped or changed on the way are noted in the issue list and do not fail the read.
 */
#include "core/SaveContainer.h"

#include "core/SaveMigration.h"
#include "core/SaveReader.h"
#include "core/SaveTextWriter.h"
#include "core/SaveWriter.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <unordered_set>

namespace Corvel {

using platform::Json;

namespace {

// Packs both coordinates into one key, X in the upper 32 bits. The unsigned cast keeps a negative
// Y from spreading its sign bits over X: (1, -1) gives 0x00000001FFFFFFFF.
std::uint64_t TileKey(const Agrimo::GridObjectData& d) {
    return (std::uint64_t{static_cast<std::uint32_t>(d.X)} << 32) | static_cast<std::uint32_t>(d.Y);
}

// At most one record per tile, and none outside the farm's grid when its size is known: the grid restores
// one piece per record, so a record count above the tile count is never sound.
void KeepOneRecordPerTile(Agrimo::GridData& grid, const SaveLimits::Grid* size,
                          const std::optional<std::set<Agrimo::Type>>& kinds, const std::string& path,
                          platform::ReadErrors& issues) {
    std::unordered_set<std::uint64_t> taken;
    std::vector<Agrimo::GridObjectData> kept;
    auto& records = grid.GridObjectDatas;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const Agrimo::GridObjectData& r = records[i];
        const std::string at = fmt::format("{}.gridData.GridObjectDatas[{}]", path, i);
        if (size && (r.X < 0 || r.Y < 0 || r.X >= size->columns || r.Y >= size->rows)) {
            issues.Add(at, fmt::format("record dropped (tile ({}, {}) outside the {} x {} grid)", r.X, r.Y,
                                       size->columns, size->rows));
            continue;
        }
        if (kinds && kinds->count(r.Type) == 0) {
            issues.Add(at, fmt::format("record dropped (land kind {} cannot be placed)", static_cast<int>(r.Type)));
            continue;
        }
        // The first record in list order keeps the tile. This check comes after the other two, so
        // a record dropped for its bounds or kind does not claim a tile that a later one could
        // use.
        if (!taken.insert(TileKey(r)).second) {
            issues.Add(at, fmt::format("record dropped (tile ({}, {}) already has a piece)", r.X, r.Y));
            continue;
        }
        kept.push_back(r);
    }
    // Kept records stay in order, so an equal count means nothing was dropped and the list can
    // stay as it is.
    if (kept.size() != records.size()) records = std::move(kept);
}

// A request for a resource the game no longer has cannot be shown as saved: it is dropped whole and its slot
// gets a new request.
void KeepRequestsOfKnownResources(Agrimo::RequestManagerData& requests, const std::set<std::string, std::less<>>& ids,
                                  const std::string& path, platform::ReadErrors& issues) {
    auto& created = requests.createdRequests;
    std::vector<Agrimo::CurrentRequestData> kept;
    for (std::size_t i = 0; i < created.size(); ++i) {
        // One unknown resource is enough to drop the request; a request with an empty list has
        // none and is kept.
        const auto unknown = std::find_if(created[i].requests.begin(), created[i].requests.end(),
                                          [&ids](const Agrimo::RequestData& t) { return ids.count(t.resourceId) == 0; });
        if (unknown != created[i].requests.end()) {
            issues.Add(fmt::format("{}.requestsData.createdRequests[{}]", path, i),
                       fmt::format("record dropped (resourceId: \"{}\" is not a resource)", unknown->resourceId));
            continue;
        }
        // Moving is fine here because the old list is replaced as a whole after the loop and its
        // emptied entries are not read again.
        kept.push_back(std::move(created[i]));
    }
    created = std::move(kept);
}

void ApplyLimits(SaveContainer::Progression& p, const SaveLimits& limits, platform::ReadErrors& issues) {
    // Cut before the loop over farms, so surplus records are noted once as a range and not checked
    // one by one.
    if (limits.farmCount && p.farmsData.size() > *limits.farmCount) {
        // The game pads the list to its farms and never writes more: the rest is not a 0.4 save's.
        issues.Add(fmt::format("progression.farmsData[{}..{}]", *limits.farmCount, p.farmsData.size() - 1),
                   fmt::format("records beyond the {} farms dropped", *limits.farmCount));
        p.farmsData.resize(*limits.farmCount);
    }
    for (std::size_t i = 0; i < p.farmsData.size(); ++i) {
        // A farm past the end of the grid list has no known size: its bounds check is skipped, but
        // duplicate tiles are still dropped.
        const SaveLimits::Grid* size = i < limits.grids.size() ? &limits.grids[i] : nullptr;
        const std::string path = fmt::format("progression.farmsData[{}]", i);
        KeepOneRecordPerTile(p.farmsData[i].gridData, size, limits.placeableKinds, path, issues);
        if (limits.resourceIds) KeepRequestsOfKnownResources(p.farmsData[i].requestsData, *limits.resourceIds, path, issues);
    }
    // A farm count of 0 is left out, as there would be no last farm to hold to. A negative index
    // turns into a huge number in the cast, so it is held here too.
    if (limits.farmCount && *limits.farmCount > 0 &&
        static_cast<std::size_t>(p.currentFarmIndex) >= *limits.farmCount) {
        // The last farm that both exists and has progress in this save.
        const std::size_t withData = std::min(p.farmsData.size(), *limits.farmCount);
        // With 5 farms and 3 saved records, an index of 7 becomes 2; with no records it becomes 0.
        const std::int32_t last = withData > 0 ? static_cast<std::int32_t>(withData - 1) : 0;
        issues.Add("progression.currentFarmIndex",
                   fmt::format("{} is not a farm (there are {}); held to {}", p.currentFarmIndex, *limits.farmCount, last));
        p.currentFarmIndex = last;
    }
    // Levels count from 0, so with 10 levels a saved 10 becomes 9.
    if (limits.levelCount && *limits.levelCount > 0 &&
        static_cast<std::size_t>(p.experienceData.currentLevel) >= *limits.levelCount) {
        const auto last = static_cast<std::int32_t>(*limits.levelCount - 1);
        issues.Add("progression.experienceData.currentLevel",
                   fmt::format("{} held to {}", p.experienceData.currentLevel, last));
        p.experienceData.currentLevel = last;
    }
}

}  // namespace

Json SaveContainer::ToJson() const { return save::SaveWriter::Write(*this); }

std::string SaveContainer::ToText() const { return save::SaveTextWriter::Write(*this); }

bool SaveContainer::FromText(std::string_view text, SaveContainer& out, platform::ReadErrors& issues,
                             const SaveLimits& limits) {
    platform::ParseResult parsed = platform::ParseJson(text);
    if (!parsed) {
        issues.Add("", "damaged JSON text: " + parsed.error);
        return false;
    }
    if (!parsed.value->is_object()) {
        issues.Add("", "expected an object, found " + platform::json_detail::TypeName(*parsed.value));
        return false;
    }
    // The parsed tree is moved away here; only the migrated one may be used from this point.
    const Json current = save::SaveMigration::ToCurrent(std::move(*parsed.value), save::SaveMigration::Steps());
    // A fresh container supplies the defaults for absent keys, so nothing that was in the caller's
    // container mixes into the result.
    SaveContainer c;
    save::SaveReader::Read(current, c, issues);
    ApplyLimits(c.progression, limits, issues);
    out = std::move(c);
    return true;
}

}  // namespace Corvel
