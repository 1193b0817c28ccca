// The save text described once: each record lists its keys in save order with the range of sound values.
// SaveWriter and SaveReader walk these descriptions, so a key is named in one place only; docs/save-format.md
// lists the same keys for readers of the text.
//
// A description is `Describe(visitor, record)`, where the record is const for the writer. The visitor calls:
//   Field(key, value[, Range])     a scalar, a land kind (written as its integer) or a float
//   Record(key, record)            a nested record
//   List(key, vector, Elements)    a list of records, with what a bad element costs (see Elements)
//   LevelsByKind(key, map)         upgrade levels keyed by land kind name, each held to its payable range
#pragma once

#include "core/SaveContainer.h"

#include <cstdint>
#include <limits>
#include <type_traits>

namespace Corvel::save {

// The values a reader keeps; a value outside is replaced by the nearest bound.
template <class T>
struct Range {
    T min = std::numeric_limits<T>::min();
    T max = std::numeric_limits<T>::max();
};

template <class T>
inline constexpr Range<T> NotNegative{0, std::numeric_limits<T>::max()};

// What a reader does with a list element holding a value it cannot read.
enum class Elements {
    DropBad,      // the element is dropped alone, the rest of the list loads
    KeepPlace,    // the element stays (its place is its meaning: farm or expansion index); the value keeps its default
    SpoilParent,  // the record holding the list is bad as a whole (a request is not sound without one of its targets)
};

template <class R, class T>
concept RecordOf = std::is_same_v<std::remove_const_t<R>, T>;

// The last tutorial step (the tutorial is over).
inline constexpr std::int32_t LastOnBoardingStep = 5;

template <class V, RecordOf<Agrimo::GridObjectData> R>
void Describe(V& v, R& d) {
    v.Field("X", d.X);
    v.Field("Y", d.Y);
    v.Field("YRotation", d.YRotation);
    v.Field("Type", d.Type);
}

template <class V, RecordOf<Agrimo::GridExpansionData> R>
void Describe(V& v, R& d) {
    v.Field("isUnlocked", d.isUnlocked);
}

template <class V, RecordOf<Agrimo::GridProgressionData> R>
void Describe(V& v, R& d) {
    v.List("gridExpansionsData", d.gridExpansionsData, Elements::KeepPlace);
}

template <class V, RecordOf<Agrimo::GridData> R>
void Describe(V& v, R& d) {
    v.List("GridObjectDatas", d.GridObjectDatas, Elements::DropBad);
    v.Record("gridProgressionData", d.gridProgressionData);
}

template <class V, RecordOf<Agrimo::RequestData> R>
void Describe(V& v, R& d) {
    v.Field("resourceId", d.resourceId);
    v.Field("count", d.count, NotNegative<std::int32_t>);
}

template <class V, RecordOf<Agrimo::CurrentRequestData> R>
void Describe(V& v, R& d) {
    v.List("requests", d.requests, Elements::SpoilParent);
    v.Field("isVip", d.isVip);
    v.Field("index", d.index);
}

template <class V, RecordOf<Agrimo::RequestManagerData> R>
void Describe(V& v, R& d) {
    v.Field("nextRequestIndex", d.nextRequestIndex, NotNegative<std::int32_t>);
    v.List("createdRequests", d.createdRequests, Elements::DropBad);
}

template <class V, RecordOf<Agrimo::FarmData> R>
void Describe(V& v, R& d) {
    v.Field("money", d.money, NotNegative<std::int64_t>);
    v.Record("gridData", d.gridData);
    v.Record("requestsData", d.requestsData);
}

template <class V, RecordOf<Agrimo::InventoryResourceData> R>
void Describe(V& v, R& d) {
    v.Field("id", d.id);
    v.Field("count", d.count, NotNegative<std::int32_t>);
}

template <class V, RecordOf<Agrimo::FarmObjectData> R>
void Describe(V& v, R& d) {
    v.Field("id", d.id);
    v.Field("type", d.type);
    v.Field("count", d.count, NotNegative<std::int32_t>);
}

template <class V, RecordOf<Agrimo::InventoryData> R>
void Describe(V& v, R& d) {
    v.List("resources", d.resources, Elements::DropBad);
    v.List("farmObjects", d.farmObjects, Elements::DropBad);
}

template <class V, RecordOf<Agrimo::ExperienceData> R>
void Describe(V& v, R& d) {
    v.Field("currentXP", d.currentXP, NotNegative<std::int32_t>);
    v.Field("currentLevel", d.currentLevel, NotNegative<std::int32_t>);
}

template <class V, RecordOf<Agrimo::UpgradesData> R>
void Describe(V& v, R& d) {
    v.LevelsByKind("upgradesData", d.upgradesData);
}

template <class V, RecordOf<SaveContainer::Settings> R>
void Describe(V& v, R& d) {
    v.Field("isVibrationsOn", d.isVibrationsOn);
    v.Field("isSoundsOn", d.isSoundsOn);
}

template <class V, RecordOf<SaveContainer::Progression> R>
void Describe(V& v, R& d) {
    v.Field("currentFarmIndex", d.currentFarmIndex, NotNegative<std::int32_t>);
    v.Field("onBoardingStep", d.onBoardingStep, Range<std::int32_t>{0, LastOnBoardingStep});
    v.Field("surveyShown", d.surveyShown);
    v.List("farmsData", d.farmsData, Elements::KeepPlace);
    v.Record("inventoryData", d.inventoryData);
    v.Record("experienceData", d.experienceData);
    v.Record("upgradesData", d.upgradesData);
}

template <class V, RecordOf<SaveContainer> R>
void Describe(V& v, R& d) {
    v.Field("appVersion", d.appVersion);
    v.Field("isGdprAccepted", d.isGdprAccepted);
    v.Field("listenToGdprEvent", d.listenToGdprEvent);
    v.Field("isFirstLaunch", d.isFirstLaunch);
    v.Record("settings", d.settings);
    v.Record("progression", d.progression);
}

}  // namespace Corvel::save
