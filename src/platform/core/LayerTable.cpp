/*
 * Maps layer names to indices and masks by scanning a fixed array; an index out of range is
 * ignored or answered with an empty name.
 */
#include "platform/core/LayerTable.h"

namespace platform {

void LayerTable::Define(int index, std::string name) {
    if (index < 0 || index >= Count) return;
    names_[static_cast<std::size_t>(index)] = std::move(name);
}

int LayerTable::IndexOf(std::string_view name) const {
    // Unnamed layers hold empty strings, so an empty query would otherwise match the first of
    // them.
    if (name.empty()) return -1;
    for (int i = 0; i < Count; ++i) {
        if (names_[static_cast<std::size_t>(i)] == name) return i;
    }
    return -1;
}

const std::string& LayerTable::NameOf(int index) const {
    static const std::string empty;
    if (index < 0 || index >= Count) return empty;
    return names_[static_cast<std::size_t>(index)];
}

LayerMask LayerTable::MaskOf(std::string_view name) const { return Bit(IndexOf(name)); }

}  // namespace platform
