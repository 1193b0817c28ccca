// The stored save text through the reader, with the limits of the game's own content: whatever the text,
// reading never fails on a JSON object, every value read lies in its sound range, and the container written
// back reads again with nothing to mend and as the same text. fuzz_save_start runs the whole start.
#include "FuzzGame.h"

#include "content/GameScene.h"
#include "core/SaveContainer.h"
#include "economy/UpgradeManager.h"

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <utility>

namespace {

// Stops at the first breach, since Fail aborts the process, so a finding names one broken rule
// even if the container breaks several. The optional limits (farm count, level count, placeable
// kinds, resource ids) are dereferenced without a test, so the caller must pass limits in which
// they are all set.
void CheckRanges(const Corvel::SaveContainer& c, const Corvel::SaveLimits& limits) {
    const auto& p = c.progression;
    // The count itself is already outside: with 3 farms, indexes 0 to 2 pass and 3 fails. The sign
    // is tested first, so the cast to an unsigned type only sees values from 0 up.
    if (p.currentFarmIndex < 0 || static_cast<std::size_t>(p.currentFarmIndex) >= *limits.farmCount) {
        fuzz::Fail("farm index outside the farms");
    }
    if (p.onBoardingStep < 0 || p.onBoardingStep > 5) fuzz::Fail("tutorial step out of range");
    if (p.farmsData.size() > *limits.farmCount) fuzz::Fail("more farm records than farms");
    if (p.experienceData.currentXP < 0 || p.experienceData.currentLevel < 0 ||
        static_cast<std::size_t>(p.experienceData.currentLevel) >= *limits.levelCount) {
        fuzz::Fail("experience out of range");
    }
    // The highest payable level is itself allowed, and the price asked at that level must still be
    // above zero.
    for (const auto& [type, level] : p.upgradesData.upgradesData) {
        if (level < 0 || level > Agrimo::UpgradeManager::HighestPayableLevel(type)) fuzz::Fail("upgrade level out of range");
        if (Agrimo::UpgradeManager::CostOfNextLevel(type, level) <= 0) fuzz::Fail("upgrade cost not positive");
    }
    for (const auto& r : p.inventoryData.resources) {
        if (r.count < 0) fuzz::Fail("negative resource count");
    }
    for (const auto& l : p.inventoryData.farmObjects) {
        if (l.count < 0) fuzz::Fail("negative land count");
    }
    for (std::size_t f = 0; f < p.farmsData.size(); ++f) {
        const auto& farm = p.farmsData[f];
        if (farm.money < 0 || farm.requestsData.nextRequestIndex < 0) fuzz::Fail("negative money or request index");
        // A new set for each farm: the same tile may be used on two farms, but a second record at,
        // say, (2, 3) on one farm makes insert return false and fails.
        std::set<std::pair<int, int>> tiles;
        // Farm records and grids are matched by position. at() throws if the limits hold fewer
        // grids than there are records, instead of reading past the end.
        const auto& grid = limits.grids.at(f);
        for (const auto& o : farm.gridData.GridObjectDatas) {
            if (!tiles.insert({o.X, o.Y}).second) fuzz::Fail("two grid records on one tile");
            if (o.X < 0 || o.Y < 0 || o.X >= grid.columns || o.Y >= grid.rows) fuzz::Fail("grid record outside the grid");
            if (!limits.placeableKinds->count(o.Type)) fuzz::Fail("grid record of a kind that cannot be placed");
        }
        for (const auto& request : farm.requestsData.createdRequests) {
            for (const auto& t : request.requests) {
                if (t.count < 0 || !limits.resourceIds->count(t.resourceId)) fuzz::Fail("unsound request target");
            }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::QuietLogs();
    // Built on the first input and reused for the rest, because the limits depend on the game's
    // content alone and not on the input.
    static const Corvel::SaveLimits limits = Agrimo::GameScene::SaveLimitsOf(fuzz::GameData());
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Corvel::SaveContainer c;
    platform::ReadErrors issues;
    if (!Corvel::SaveContainer::FromText(text, c, issues, limits)) {
        if (issues.Find("") == nullptr) fuzz::Fail("refused without saying why");
        return 0;
    }
    // Issues may well have been recorded by now: damaged input is allowed to need mending. Only
    // the text the container writes itself must read back without any.
    CheckRanges(c, limits);
    // The round trip is compared with this first written text, not with the input, which may
    // differ from it in layout or in values that were mended.
    const std::string written = c.ToText();
    Corvel::SaveContainer again;
    platform::ReadErrors none;
    if (!Corvel::SaveContainer::FromText(written, again, none, limits)) fuzz::Fail("written save unreadable");
    if (!none.Empty()) fuzz::Fail("written save needs mending: " + none.Summary());
    if (again.ToText() != written) fuzz::Fail("written save does not read back as written");
    return 0;
}
