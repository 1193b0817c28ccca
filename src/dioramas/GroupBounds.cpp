/*
 * Tracks the z range of a diorama group and turns its summed positions into a centre.
 */
#include "dioramas/GroupBounds.h"

#include "dioramas/Diorama.h"

namespace Agrimo {

bool GroupBounds::Widen(float minZ, float maxZ) {
    // From None (100, -100), a member reaching from 2 to 5 passes both tests and gives (2, 5).
    const glm::vec2 old = range_;
    if (maxZ > range_.y) range_.y = maxZ;
    if (minZ < range_.x) range_.x = minZ;
    return range_ != old;
}

void GroupBounds::Cover(const std::vector<Diorama*>& members) {
    range_ = None;
    for (Diorama* d : members) {
        const float maxZ = d->MaxZ();
        const float minZ = d->MinZ();
        Widen(minZ, maxZ);
    }
}

glm::vec3 GroupBounds::Centre(std::size_t count, float height) const {
    // One member: its position exactly (the sum of one).
    glm::vec3 centre = count <= 1 ? sum_ : sum_ / static_cast<float>(count);
    centre.y = height;
    return centre;
}

}  // namespace Agrimo
