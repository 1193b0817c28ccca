/*
 * Gathers progress while a run goes on and turns it into one JSON object at the end. Observe has
 * to be called throughout the run, because it alone fills the first-reached times and the timeline
 * that Build reads. Build adds the recorded events and the save, grid and UI as they stand at the
 * call, so the farm must still be loaded for its pieces to be counted.
 */
#include "sim/SimReport.h"

#include "sim/GameSight.h"

#include "core/Farm.h"
#include "core/SaveManager.h"
#include "dioramas/Diorama.h"
#include "grid/GridManager.h"
#include "ui/UIManager.h"
#include "ui/UIRequests.h"

#include <algorithm>
#include <string>

namespace Agrimo::Sim {

void SimReport::Observe(double gameSeconds) {
    const int farm = GameSight::FarmIndex();
    // Without a current farm nothing is recorded, and the next sample stays due.
    if (farm < 0) return;
    const int level = GameSight::Level();
    // emplace leaves an existing key alone, so the first time a level or farm is seen is the one
    // kept.
    levelReachedAt_.emplace(level, gameSeconds);
    farmReachedAt_.emplace(farm, gameSeconds);
    if (gameSeconds >= nextSample_) {
        timeline_.push_back({gameSeconds, farm, level, GameSight::Money()});
        // Steps from the due time, not from now, so late calls don't make the samples drift. With
        // a step of 10, a sample due at 20 but taken at 23 leaves the next one due at 30.
        nextSample_ += timelineStep_;
    }
}

nlohmann::ordered_json SimReport::Build(const std::vector<SimAnalytics::Event>& events, double gameSeconds,
                                        long long frames, double wallSeconds) const {
    using Json = nlohmann::ordered_json;
    const auto& save = Corvel::SaveManager::saveContainer;
    const auto& p = save.progression;
    Json out;
    out["farmIndex"] = p.currentFarmIndex;
    out["level"] = p.experienceData.currentLevel;
    out["xp"] = p.experienceData.currentXP;
    Json money = Json::array();
    for (const auto& f : p.farmsData) money.push_back(f.money);
    out["money"] = money;
    Json resources = Json::object();
    for (const auto& r : p.inventoryData.resources) resources[r.id] = r.count;
    out["resources"] = resources;
    Json lands = Json::object();
    for (const auto& l : p.inventoryData.farmObjects) lands[l.id] = l.count;
    out["lands"] = lands;

    Json placed = Json::object();
    Farm* farm = Farm::Current();
    GridManager* grid = farm ? farm->GetGridManager() : nullptr;
    if (grid) {
        std::map<std::string, int> perKind;
        for (const auto& h : grid->PlacedObjects()) {
            if (const GridObject* o = h.Get()) ++perKind[std::string(TypeName(o->Type()))];
        }
        for (const auto& [kind, n] : perKind) placed[kind] = n;
    }
    out["placedPieces"] = placed;
    out["groups"] = GameSight::Groups().size();
    UIRequests* panel = UIManager::Instance() ? UIManager::Instance()->UIRequests() : nullptr;
    out["openRequests"] = panel ? panel->CardCount() : 0;
    out["tutorialStep"] = p.onBoardingStep;
    Json expansions = Json::array();
    for (const auto& f : p.farmsData) {
        int opened = 0;
        for (const auto& e : f.gridData.gridProgressionData.gridExpansionsData) opened += e.isUnlocked ? 1 : 0;
        expansions.push_back(opened);
    }
    out["expansionsOpened"] = expansions;

    Json prefixes = Json::object();
    std::map<std::string, int> counts;
    // Groups by the text before the first colon: "Land:x" counts under "Land". Without a colon,
    // find gives npos and substr keeps the whole name.
    for (const auto& e : events) ++counts[e.name.substr(0, e.name.find(':'))];
    for (const auto& [prefix, n] : counts) prefixes[prefix] = n;
    out["designEvents"] = prefixes;

    out["gameSeconds"] = gameSeconds;
    out["frames"] = frames;
    out["wallSeconds"] = wallSeconds;
    out["gameSecondsPerWallSecond"] = wallSeconds > 0.0 ? gameSeconds / wallSeconds : 0.0;
    Json levels = Json::object();
    // The map is sorted by number and ordered_json keeps insertion order, so level 2 comes before
    // level 10 although the keys are strings.
    for (const auto& [level, t] : levelReachedAt_) levels[std::to_string(level)] = t;
    out["levelReachedAt"] = levels;
    Json farms = Json::object();
    for (const auto& [f, t] : farmReachedAt_) farms[std::to_string(f)] = t;
    out["farmReachedAt"] = farms;

    // Per farm played in this run: what it took.
    Json perFarm = Json::array();
    for (const auto& [f, reached] : farmReachedAt_) {
        Json row;
        row["farm"] = f;
        row["reachedAt"] = reached;
        const auto next = farmReachedAt_.find(f + 1);
        // Null when the following farm was not reached in this run.
        row["finishedAt"] = next == farmReachedAt_.end() ? Json() : Json(next->second);
        int bought = 0, claimed = 0, upgrades = 0;
        for (const auto& e : events) {
            if (e.farm != f) continue;
            // rfind with position 0 can match only at the start, so this is a prefix test that
            // adds 0 or 1.
            bought += e.name.rfind("Land:", 0) == 0;
            claimed += e.name.rfind("Request:", 0) == 0;
            upgrades += e.name.rfind("Upgrade:", 0) == 0;
        }
        // Levels held on this farm: the one it was reached at, up to the last one reached before it ended.
        const double end = next == farmReachedAt_.end() ? gameSeconds + 1.0 : next->second;
        int first = 0, last = 0;
        for (const auto& [level, t] : levelReachedAt_) {
            if (t <= reached) first = std::max(first, level);
            if (t < end) last = std::max(last, level);
        }
        row["firstLevel"] = first;
        row["lastLevel"] = last;
        row["landsBought"] = bought;
        row["requestsClaimed"] = claimed;
        row["upgradesBought"] = upgrades;
        perFarm.push_back(row);
    }
    out["farms"] = perFarm;
    Json timeline = Json::array();
    // Each row is a plain array, so readers depend on this order of values.
    for (const auto& s : timeline_) timeline.push_back({s.t, s.farm, s.level, s.money});
    out["timeline"] = timeline;
    return out;
}

}  // namespace Agrimo::Sim
