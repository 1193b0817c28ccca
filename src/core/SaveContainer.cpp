#include "core/SaveContainer.h"

#include <fmt/format.h>

#include <cstdlib>

namespace Corvel {

using Agrimo::Type;
using platform::Json;
using platform::JsonReader;

namespace {

// Floats are written in their shortest decimal form (90, 0.1), not as the nearest double's digits.
Json FloatJson(float f) { return Json(std::strtod(fmt::format("{}", f).c_str(), nullptr)); }

Json ToJson(const Agrimo::GridObjectData& d) {
    return Json{{"X", d.X}, {"Y", d.Y}, {"YRotation", FloatJson(d.YRotation)}, {"Type", static_cast<int>(d.Type)}};
}

Json ToJson(const Agrimo::GridData& d) {
    Json objects = Json::array();
    for (const auto& o : d.GridObjectDatas) objects.push_back(ToJson(o));
    Json expansions = Json::array();
    for (const auto& e : d.gridProgressionData.gridExpansionsData) expansions.push_back(Json{{"isUnlocked", e.isUnlocked}});
    return Json{{"GridObjectDatas", std::move(objects)},
                {"gridProgressionData", Json{{"gridExpansionsData", std::move(expansions)}}}};
}

Json ToJson(const Agrimo::RequestManagerData& d) {
    Json created = Json::array();
    for (const auto& r : d.createdRequests) {
        Json targets = Json::array();
        for (const auto& t : r.requests) targets.push_back(Json{{"resourceId", t.resourceId}, {"count", t.count}});
        created.push_back(Json{{"requests", std::move(targets)}, {"isVip", r.isVip}, {"index", r.index}});
    }
    return Json{{"nextRequestIndex", d.nextRequestIndex}, {"createdRequests", std::move(created)}};
}

Json ToJson(const Agrimo::FarmData& d) {
    return Json{{"money", d.money}, {"gridData", ToJson(d.gridData)}, {"requestsData", ToJson(d.requestsData)}};
}

Json ToJson(const Agrimo::InventoryData& d) {
    Json resources = Json::array();
    for (const auto& r : d.resources) resources.push_back(Json{{"id", r.id}, {"count", r.count}});
    Json lands = Json::array();
    for (const auto& f : d.farmObjects) {
        lands.push_back(Json{{"id", f.id}, {"type", static_cast<int>(f.type)}, {"count", f.count}});
    }
    return Json{{"resources", std::move(resources)}, {"farmObjects", std::move(lands)}};
}

Json ToJson(const SaveContainer::Progression& p) {
    Json farms = Json::array();
    for (const auto& f : p.farmsData) farms.push_back(ToJson(f));
    Json upgrades = Json::object();
    for (const auto& [type, level] : p.upgradesData.upgradesData) upgrades[std::string(Agrimo::TypeName(type))] = level;
    return Json{{"currentFarmIndex", p.currentFarmIndex},
                {"onBoardingStep", p.onBoardingStep},
                {"surveyShown", p.surveyShown},
                {"farmsData", std::move(farms)},
                {"inventoryData", ToJson(p.inventoryData)},
                {"experienceData", Json{{"currentXP", p.experienceData.currentXP},
                                        {"currentLevel", p.experienceData.currentLevel}}},
                {"upgradesData", Json{{"upgradesData", std::move(upgrades)}}}};
}

// A land kind is saved as its integer; a value outside the enumeration is reported like a wrong type.
void ReadType(JsonReader& r, std::string_view key, Type& out) {
    std::int32_t raw = static_cast<std::int32_t>(out);
    if (!r.Has(key)) return;
    r.Read(key, raw);
    if (auto t = Agrimo::TypeFromInt(raw)) {
        out = *t;
    } else {
        r.Errors().Add(r.Path().empty() ? std::string(key) : r.Path() + "." + std::string(key),
                       fmt::format("{} is not a land kind", raw));
    }
}

void Read(JsonReader& r, Agrimo::GridObjectData& d) {
    r.Read("X", d.X);
    r.Read("Y", d.Y);
    r.Read("YRotation", d.YRotation);
    ReadType(r, "Type", d.Type);
}

void Read(JsonReader& r, Agrimo::GridData& d) {
    r.Read("GridObjectDatas", d.GridObjectDatas, [](JsonReader& rr, Agrimo::GridObjectData& o) { Read(rr, o); });
    r.Read("gridProgressionData", d.gridProgressionData, [](JsonReader& rr, Agrimo::GridProgressionData& g) {
        rr.Read("gridExpansionsData", g.gridExpansionsData,
                [](JsonReader& re, Agrimo::GridExpansionData& e) { re.Read("isUnlocked", e.isUnlocked); });
    });
}

void Read(JsonReader& r, Agrimo::RequestManagerData& d) {
    r.Read("nextRequestIndex", d.nextRequestIndex);
    r.Read("createdRequests", d.createdRequests, [](JsonReader& rc, Agrimo::CurrentRequestData& c) {
        rc.Read("requests", c.requests, [](JsonReader& rt, Agrimo::RequestData& t) {
            rt.Read("resourceId", t.resourceId);
            rt.Read("count", t.count);
        });
        rc.Read("isVip", c.isVip);
        rc.Read("index", c.index);
    });
}

void Read(JsonReader& r, Agrimo::FarmData& d) {
    r.Read("money", d.money);
    r.Read("gridData", d.gridData, [](JsonReader& rr, Agrimo::GridData& g) { Read(rr, g); });
    r.Read("requestsData", d.requestsData, [](JsonReader& rr, Agrimo::RequestManagerData& q) { Read(rr, q); });
}

void Read(JsonReader& r, Agrimo::InventoryData& d) {
    r.Read("resources", d.resources, [](JsonReader& rr, Agrimo::InventoryResourceData& x) {
        rr.Read("id", x.id);
        rr.Read("count", x.count);
    });
    r.Read("farmObjects", d.farmObjects, [](JsonReader& rr, Agrimo::FarmObjectData& x) {
        rr.Read("id", x.id);
        ReadType(rr, "type", x.type);
        rr.Read("count", x.count);
    });
}

void Read(JsonReader& r, SaveContainer::Progression& p) {
    r.Read("currentFarmIndex", p.currentFarmIndex);
    r.Read("onBoardingStep", p.onBoardingStep);
    r.Read("surveyShown", p.surveyShown);
    r.Read("farmsData", p.farmsData, [](JsonReader& rr, Agrimo::FarmData& f) { Read(rr, f); });
    r.Read("inventoryData", p.inventoryData, [](JsonReader& rr, Agrimo::InventoryData& i) { Read(rr, i); });
    r.Read("experienceData", p.experienceData, [](JsonReader& rr, Agrimo::ExperienceData& e) {
        rr.Read("currentXP", e.currentXP);
        rr.Read("currentLevel", e.currentLevel);
    });
    r.Read("upgradesData", p.upgradesData, [](JsonReader& rr, Agrimo::UpgradesData& u) {
        rr.ReadMap("upgradesData", u.upgradesData, [](std::string_view n) { return Agrimo::TypeFromName(n); });
    });
}

}  // namespace

Json SaveContainer::ToJson() const {
    return Json{{"appVersion", appVersion},
                {"isGdprAccepted", isGdprAccepted},
                {"listenToGdprEvent", listenToGdprEvent},
                {"isFirstLaunch", isFirstLaunch},
                {"settings", Json{{"isVibrationsOn", settings.isVibrationsOn}, {"isSoundsOn", settings.isSoundsOn}}},
                {"progression", Corvel::ToJson(progression)}};
}

std::string SaveContainer::ToText() const { return platform::DumpJson(ToJson()); }

bool SaveContainer::FromText(std::string_view text, SaveContainer& out, platform::ReadErrors& errors) {
    SaveContainer c;
    bool parsed = platform::ReadJsonDocument(
        text, c,
        [](JsonReader& r, SaveContainer& s) {
            r.Read("appVersion", s.appVersion);
            r.Read("isGdprAccepted", s.isGdprAccepted);
            r.Read("listenToGdprEvent", s.listenToGdprEvent);
            r.Read("isFirstLaunch", s.isFirstLaunch);
            r.Read("settings", s.settings, [](JsonReader& rs, Settings& st) {
                rs.Read("isVibrationsOn", st.isVibrationsOn);
                rs.Read("isSoundsOn", st.isSoundsOn);
            });
            r.Read("progression", s.progression, [](JsonReader& rp, Progression& p) { Read(rp, p); });
        },
        errors);
    if (!parsed || !errors.Empty()) return false;
    out = std::move(c);
    return true;
}

}  // namespace Corvel
