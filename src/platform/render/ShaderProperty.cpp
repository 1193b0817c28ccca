/*
 * Interns property names in one process-wide table: a map from name to id and a deque from id back
 * to name.
 */
#include "platform/render/ShaderProperty.h"

#include <deque>
#include <unordered_map>

namespace platform {

namespace {
struct Table {
    std::unordered_map<std::string, int> ids;
    std::deque<std::string> names;  // deque: references handed out by Name stay valid as it grows
};
Table& GetTable() {
    static Table table;
    return table;
}
}  // namespace

int ShaderProperty::Id(std::string_view name) {
    Table& t = GetTable();
    auto it = t.ids.find(std::string(name));
    if (it != t.ids.end()) return it->second;
    // The id is the position the name is about to take in the deque, so both directions agree only
    // while no name is removed.
    int id = static_cast<int>(t.names.size());
    t.names.emplace_back(name);
    t.ids.emplace(t.names.back(), id);
    return id;
}

const std::string& ShaderProperty::Name(int id) {
    static const std::string empty;
    const Table& t = GetTable();
    if (id < 0 || static_cast<std::size_t>(id) >= t.names.size()) return empty;
    return t.names[static_cast<std::size_t>(id)];
}

}  // namespace platform
