// The enabled virtual camera rigs of an engine, kept by the rigs themselves as they are enabled and disabled,
// so the camera brain looks through a handful of rigs each frame instead of every component of the scene.
#pragma once

#include "platform/core/Engine.h"
#include "platform/core/Handle.h"

#include <vector>

namespace platform {

class VirtualCamera;

class RigRegistry final : public Service {
public:
    explicit RigRegistry(Engine&) {}

    // Pairing: a rig adds itself when enabled and removes itself when disabled.
    void Add(VirtualCamera& rig);
    void Remove(const VirtualCamera& rig);
    // Enabled rigs in the order they were enabled; entries whose rig was destroyed are skipped by readers.
    const std::vector<Handle<VirtualCamera>>& Rigs() const { return rigs_; }

private:
    std::vector<Handle<VirtualCamera>> rigs_;
};

}  // namespace platform
