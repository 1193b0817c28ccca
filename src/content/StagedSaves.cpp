/*
 * Builds a save in memory and returns it as text. FullFarm and MergedGroups only choose a farm and
 * its pieces; Farm turns that choice into the save.
 */
#include "content/StagedSaves.h"

#include "core/SaveContainer.h"
#include "core/SaveManager.h"

#include <algorithm>

namespace Agrimo {

std::string StagedSaves::Farm(const GameContent& content, int farmIndex, const std::vector<Piece>& pieces,
                              bool allExpansions, bool surveyShown) {
    Corvel::SaveContainer save;
    save.appVersion = std::string(Corvel::SaveManager::SupportedVersion);
    save.isFirstLaunch = false;
    save.progression.currentFarmIndex = farmIndex;
    save.progression.onBoardingStep = 5;
    save.progression.surveyShown = surveyShown;
    save.progression.farmsData.resize(content.farms.size());
    // farmIndex must lie within content.farms, as farmsData has just one entry per farm.
    GridData& grid = save.progression.farmsData[static_cast<std::size_t>(farmIndex)].gridData;
    if (allExpansions) grid.gridProgressionData.gridExpansionsData.assign(64, GridExpansionData{true});
    for (const Piece& p : pieces) grid.GridObjectDatas.push_back({p.x, p.y, 0.f, p.type});
    return save.ToText();
}

std::string StagedSaves::FullFarm(const GameContent& content, int& pieces) {
    // Size is the tile count, and the first of equals wins; the content needs at least one farm.
    const FarmRecord& farm = *std::max_element(content.farms.begin(), content.farms.end(),
        [](const auto& a, const auto& b) { return a.columns * a.rows < b.columns * b.rows; });
    std::vector<Type> kinds;
    for (const auto& land : content.lands) {
        // A land of several units would overlap the piece on a neighbouring tile.
        if (land.units.size() == 1) kinds.push_back(land.type);
    }
    std::vector<Piece> placed;
    for (int y = 0; y < farm.rows; ++y) {
        for (int x = 0; x < farm.columns; ++x) {
            // The count so far picks the kind, so the cycle runs on across rows: with three kinds
            // and four columns the first row takes 0, 1, 2, 0 and the next starts at 1. At least
            // one single-unit land is needed.
            placed.push_back({x, y, kinds[placed.size() % kinds.size()]});
        }
    }
    pieces = static_cast<int>(placed.size());
    return Farm(content, farm.index, placed, true, false);
}

// The fish at x 2 also covers x 3, so the next one starts at x 4.
std::string StagedSaves::MergedGroups(const GameContent& content) {
    // Fish ponds are two cells wide.
    const std::vector<Piece> pieces = {
        {2, 2, Type::Honey}, {3, 2, Type::Honey}, {2, 3, Type::Honey},  {3, 3, Type::Honey},
        {4, 2, Type::Wheat}, {5, 2, Type::Wheat}, {4, 3, Type::Wheat},  {2, 4, Type::Chicken},
        {3, 4, Type::Apple}, {4, 4, Type::Apple}, {2, 5, Type::Fish},   {4, 5, Type::Fish},
        {5, 4, Type::Tomato}, {5, 3, Type::Cow},  {5, 0, Type::Honey},  {5, 1, Type::Honey}};
    return Farm(content, 0, pieces, false, true);
}

}  // namespace Agrimo
