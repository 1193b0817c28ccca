// Where a diorama group lies: the z range of its members' ground (which every ground of the group clamps
// its production sweep to) and the sum of the members' positions, whose average places the harvest popup.
// Members do not move while grouped, so both grow with each arrival instead of being summed again.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstddef>
#include <vector>

class Diorama;

namespace Agrimo {

class GroupBounds {
public:
    // No range yet: the first member's z range replaces it.
    static constexpr glm::vec2 None{100.f, -100.f};

    // x: smallest world z of the members' ground, y: largest.
    const glm::vec2& Range() const { return range_; }
    void SetRange(const glm::vec2& range) { range_ = range; }
    // Widens the range to hold [minZ, maxZ]; true when it grew.
    bool Widen(float minZ, float maxZ);
    // The range over these members, from nothing.
    void Cover(const std::vector<Diorama*>& members);

    // The members' positions summed in member order, valid until a member leaves.
    const glm::vec3& PositionSum() const { return sum_; }
    bool SumValid() const { return sumValid_; }
    void SetSum(const glm::vec3& sum) {
        sum_ = sum;
        sumValid_ = true;
    }
    void InvalidateSum() { sumValid_ = false; }
    // The popup's place over `count` members: the average position, at `height`.
    glm::vec3 Centre(std::size_t count, float height) const;

private:
    glm::vec2 range_ = None;
    glm::vec3 sum_{0.f};
    bool sumValid_ = false;
};

}  // namespace Agrimo
