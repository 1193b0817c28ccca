// Names of the 32 layers of the scene. Layer 0 is "Default"; the application names the others it needs.
// Masks have one bit per layer.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

using LayerMask = std::uint32_t;

class LayerTable {
public:
    static constexpr int Count = 32;

    LayerTable() { names_[0] = "Default"; }

    // Names a layer; an index outside 0..31 is ignored.
    void Define(int index, std::string name);
    // Index of the named layer, or -1.
    int IndexOf(std::string_view name) const;
    const std::string& NameOf(int index) const;
    // Bit of the named layer, or 0 when the name is unknown.
    LayerMask MaskOf(std::string_view name) const;
    static LayerMask Bit(int index) { return (index >= 0 && index < Count) ? (LayerMask{1} << index) : 0; }
    static constexpr LayerMask Everything = ~LayerMask{0};

private:
    std::array<std::string, Count> names_;
};

}  // namespace platform
