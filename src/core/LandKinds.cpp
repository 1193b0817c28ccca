/*
 * Keeps one process-wide table of land kinds, built from the shipped list on first use and
 * replaced whole by Install. The names in it are views into a set of strings that only grows, so
 * they outlive a replacement. Pointers from Find do not: they point into the table's entries and
 * end with them.
 */
#include "core/LandKinds.h"

#include <algorithm>
#include <set>
#include <string>

namespace Agrimo {

namespace {

// Every name ever installed: the views in the table point into it.
std::string_view Intern(std::string_view name) {
    // A set never moves its strings when another is added, so views handed out earlier stay valid.
    static std::set<std::string, std::less<>> names;
    auto it = names.find(name);
    if (it == names.end()) it = names.emplace(name).first;
    return *it;
}

std::vector<LandKind>& Table() {
    static std::vector<LandKind> table = LandKinds::Shipped();
    return table;
}

}  // namespace

std::vector<LandKind> LandKinds::Shipped() {
    const std::pair<Type, const char*> shipped[] = {
        {Type::Honey, "Honey"}, {Type::Wheat, "Wheat"}, {Type::Chicken, "Chicken"}, {Type::Apple, "Apple"},
        {Type::Tomato, "Tomato"}, {Type::Fish, "Fish"}, {Type::Cow, "Cow"}, {Type::None, "None"}};
    std::vector<LandKind> out;
    for (const auto& [type, name] : shipped) {
        out.push_back({type, Intern(name), static_cast<float>(static_cast<int>(type))});
    }
    return out;
}

void LandKinds::Install(const std::vector<LandKind>& kinds) {
    std::vector<LandKind> table;
    // Interned again because the caller's names are only views and may not outlive this call.
    for (const LandKind& k : kinds) table.push_back({k.type, Intern(k.name), k.upgradeCostStep});
    const bool hasNone = std::any_of(table.begin(), table.end(), [](const LandKind& k) { return k.type == Type::None; });
    if (!hasNone) table.push_back({Type::None, Intern("None"), static_cast<float>(static_cast<int>(Type::None))});
    // Stable, so of two entries with the same number the one given first stays first, and
    // Find(Type) returns it.
    std::stable_sort(table.begin(), table.end(), [](const LandKind& a, const LandKind& b) { return a.type < b.type; });
    Table() = std::move(table);
}

const std::vector<LandKind>& LandKinds::All() { return Table(); }

const LandKind* LandKinds::Find(Type type) {
    for (const LandKind& k : Table()) {
        if (k.type == type) return &k;
    }
    return nullptr;
}

const LandKind* LandKinds::Find(std::string_view name) {
    for (const LandKind& k : Table()) {
        if (k.name == name) return &k;
    }
    return nullptr;
}

}  // namespace Agrimo
