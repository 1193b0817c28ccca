#include "platform/camera/RigRegistry.h"

#include "platform/camera/VirtualCamera.h"

#include <algorithm>

namespace platform {

void RigRegistry::Add(VirtualCamera& rig) {
    Remove(rig);
    rigs_.emplace_back(&rig);
}

void RigRegistry::Remove(const VirtualCamera& rig) {
    // Dead entries go too: a rig destroyed without being disabled first leaves nothing behind.
    rigs_.erase(std::remove_if(rigs_.begin(), rigs_.end(),
                               [&](const Handle<VirtualCamera>& h) { return !h || h.Get() == &rig; }),
                rigs_.end());
}

}  // namespace platform
