/*
 * Keeps the one map from name to builder. Every access goes through a function whose first call
 * adds the shipped builders, so a registration always comes after them.
 */
#include "content/art/LandArt.h"

#include "content/art/LandDressing.h"

#include <map>

namespace Agrimo {

namespace {

std::map<std::string, LandArt::Builder, std::less<>>& Builders() {
    static std::map<std::string, LandArt::Builder, std::less<>> builders;
    // Fills the map directly, since Register would re-enter Builders.
    static const bool shipped = [] {
        LandDressing::RegisterShipped(builders);
        return true;
    }();
    (void)shipped;
    return builders;
}

}  // namespace

void LandArt::Register(const std::string& name, Builder builder) { Builders()[name] = std::move(builder); }

const LandArt::Builder* LandArt::Find(std::string_view name) {
    const auto& builders = Builders();
    auto it = builders.find(name);
    return it == builders.end() ? nullptr : &it->second;
}

}  // namespace Agrimo
