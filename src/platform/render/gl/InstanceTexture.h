// The frame's per-instance values (transform rows, colours, program parameters) as a float texture that the mesh
// shaders read by slot, so one draw call can show instances of many meshes. Needs a current context and must
// be destroyed while it is current.
#pragma once

#include <cstddef>

namespace platform {

class InstanceTexture {
public:
    // Each slot takes this many RGBA32F texels in a row; a row holds this many slots (the shaders agree).
    static constexpr int kTexelsPerSlot = 6;
    static constexpr int kSlotsPerRow = 64;

    InstanceTexture();
    ~InstanceTexture();
    InstanceTexture(const InstanceTexture&) = delete;
    InstanceTexture& operator=(const InstanceTexture&) = delete;

    // Replaces the contents with `slots` slots of kTexelsPerSlot * 4 floats each; grows the texture as needed.
    void Upload(const float* data, std::size_t slots);
    unsigned Id() const { return id_; }

private:
    unsigned id_ = 0;
    int rows_ = 0;
};

}  // namespace platform
