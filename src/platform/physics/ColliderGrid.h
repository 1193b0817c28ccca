// Spatial index of the physics service: axis-aligned boxes by dense id on a uniform grid over the horizontal
// plane (x, z), sized from the boxes it holds when it is (re)built, with a side list for boxes too large for
// it or lying outside it. Queries visit candidate ids, each once; callers test the boxes exactly.
#pragma once

#include "platform/math/Ray.h"
#include "platform/render/Bounds.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

namespace platform {

// A ray with its reciprocal direction, prepared once for many box tests.
struct PreparedRay {
    explicit PreparedRay(const Ray& ray);
    glm::vec3 origin;
    glm::vec3 direction;
    glm::vec3 inverse;  // 1 / direction, 0 on axes the ray runs parallel to
    bool parallel[3];
};

class ColliderGrid {
public:
    // Ids are dense: Add appends id Size(), SwapRemove(id) moves the last id into id.
    std::size_t Size() const { return boxes_.size(); }
    const Bounds& Box(std::uint32_t id) const { return boxes_[id]; }
    std::uint32_t Add(const Bounds& box);
    // False when the box was already there.
    bool Set(std::uint32_t id, const Bounds& box);
    void SwapRemove(std::uint32_t id);
    // Rebuilds the grid when the boxes have outgrown it; queries stay correct without it, only slower.
    void Maintain();

    // Distance at which the ray enters the box, within [0, maxDistance]; false when it misses, when the box
    // lies behind, or when the origin is inside the box.
    static bool IntersectRay(const PreparedRay& ray, const Bounds& box, float maxDistance, float& distance);

    // Calls visit(id) for the boxes the ray may hit within maxDistance, cell by cell from the origin
    // outwards; visit returns the distance beyond which nothing more is wanted (its best hit, or
    // maxDistance).
    template <class Fn>
    void VisitRay(const PreparedRay& ray, float maxDistance, Fn&& visit);
    // Calls visit(id) for the boxes that may overlap box.
    template <class Fn>
    void VisitBox(const Bounds& box, Fn&& visit);

    // Counts for tests and benchmarks: boxes in the side list and the grid's cells.
    std::size_t SideCount() const { return side_.size(); }
    std::size_t CellCount() const { return cells_.size(); }

private:
    static constexpr std::uint32_t kSide = std::numeric_limits<std::uint32_t>::max();
    // A box that would cover more cells than this goes to the side list.
    static constexpr int kMaxCellsPerBox = 16;

    struct Place {
        int x0 = 0, z0 = 0, x1 = -1, z1 = -1;
        std::uint32_t sideIndex = kSide;  // set when the box is in the side list
        // The box's position in each cell it covers, row by row, so that leaving a crowded cell costs
        // no search.
        std::array<std::uint32_t, kMaxCellsPerBox> cellIndex{};
        std::size_t Slot(int x, int z) const {
            return static_cast<std::size_t>((z - z0) * (x1 - x0 + 1) + (x - x0));
        }
    };

    Place PlaceOf(const Bounds& box) const;
    std::vector<std::uint32_t>& CellAt(int x, int z) {
        return cells_[static_cast<std::size_t>(z) * static_cast<std::size_t>(nx_) + static_cast<std::size_t>(x)];
    }
    void Insert(std::uint32_t id);
    void Erase(std::uint32_t id);
    void Rebuild();
    std::uint32_t NextStamp();
    bool Mark(std::uint32_t id) {
        if (stamps_[id] == stamp_) return false;
        stamps_[id] = stamp_;
        return true;
    }

    std::vector<Bounds> boxes_;
    std::vector<Place> places_;
    std::vector<std::uint32_t> stamps_;
    std::uint32_t stamp_ = 0;
    std::vector<std::vector<std::uint32_t>> cells_;  // row-major, z rows of x cells
    std::vector<std::uint32_t> side_;
    float originX_ = 0.f, originZ_ = 0.f;
    float cellSize_ = 1.f;
    int nx_ = 0, nz_ = 0;
    std::size_t builtFor_ = 0;  // box count at the last rebuild
    std::size_t sideAtBuild_ = 0;
};

template <class Fn>
void ColliderGrid::VisitRay(const PreparedRay& ray, float maxDistance, Fn&& visit) {
    NextStamp();
    float best = maxDistance;
    for (std::size_t i = 0; i < side_.size(); ++i) {
        std::uint32_t id = side_[i];
        if (Mark(id)) best = visit(id);
    }
    if (nx_ == 0) return;

    // Clip the ray to the grid's rectangle on x and z.
    const float lo[2] = {originX_, originZ_};
    const float hi[2] = {originX_ + cellSize_ * static_cast<float>(nx_),
                         originZ_ + cellSize_ * static_cast<float>(nz_)};
    const int axis[2] = {0, 2};
    float t0 = 0.f;
    float t1 = best;
    for (int k = 0; k < 2; ++k) {
        int a = axis[k];
        if (ray.parallel[a]) {
            if (ray.origin[a] < lo[k] || ray.origin[a] > hi[k]) return;
            continue;
        }
        float ta = (lo[k] - ray.origin[a]) * ray.inverse[a];
        float tb = (hi[k] - ray.origin[a]) * ray.inverse[a];
        if (ta > tb) std::swap(ta, tb);
        if (ta > t0) t0 = ta;
        if (tb < t1) t1 = tb;
    }
    if (t0 > t1) return;

    auto cellOf = [&](float v, float origin, int n) {
        float f = std::floor((v - origin) / cellSize_);
        if (!(f >= 0.f)) return 0;
        if (f >= static_cast<float>(n - 1)) return n - 1;
        return static_cast<int>(f);
    };
    glm::vec3 p = ray.origin + ray.direction * t0;
    int ix = cellOf(p.x, originX_, nx_);
    int iz = cellOf(p.z, originZ_, nz_);
    const float inf = std::numeric_limits<float>::infinity();
    int stepX = 0, stepZ = 0;
    float tMaxX = inf, tMaxZ = inf, tDeltaX = inf, tDeltaZ = inf;
    if (!ray.parallel[0]) {
        stepX = ray.direction.x > 0.f ? 1 : -1;
        tDeltaX = cellSize_ * std::fabs(ray.inverse.x);
        float edge = originX_ + cellSize_ * static_cast<float>(stepX > 0 ? ix + 1 : ix);
        tMaxX = (edge - ray.origin.x) * ray.inverse.x;
    }
    if (!ray.parallel[2]) {
        stepZ = ray.direction.z > 0.f ? 1 : -1;
        tDeltaZ = cellSize_ * std::fabs(ray.inverse.z);
        float edge = originZ_ + cellSize_ * static_cast<float>(stepZ > 0 ? iz + 1 : iz);
        tMaxZ = (edge - ray.origin.z) * ray.inverse.z;
    }

    float tCell = t0;
    for (;;) {
        if (tCell > best) return;
        const auto& cell = cells_[static_cast<std::size_t>(iz) * static_cast<std::size_t>(nx_) +
                                  static_cast<std::size_t>(ix)];
        for (std::size_t i = 0; i < cell.size(); ++i) {
            std::uint32_t id = cell[i];
            if (Mark(id)) best = visit(id);
        }
        if (tMaxX < tMaxZ) {
            tCell = tMaxX;
            ix += stepX;
            tMaxX += tDeltaX;
        } else {
            tCell = tMaxZ;
            iz += stepZ;
            tMaxZ += tDeltaZ;
        }
        // A ray straight up or down stays in its first cell: its next edge lies at infinity.
        if (tCell == inf || !(tCell <= t1) || ix < 0 || iz < 0 || ix >= nx_ || iz >= nz_) return;
    }
}

template <class Fn>
void ColliderGrid::VisitBox(const Bounds& box, Fn&& visit) {
    NextStamp();
    for (std::size_t i = 0; i < side_.size(); ++i) {
        std::uint32_t id = side_[i];
        if (Mark(id)) visit(id);
    }
    if (nx_ == 0) return;
    auto clampCell = [&](float v, float origin, int n) {
        float f = std::floor((v - origin) / cellSize_);
        if (!(f >= 0.f)) return 0;
        if (f >= static_cast<float>(n - 1)) return n - 1;
        return static_cast<int>(f);
    };
    int x0 = clampCell(box.min.x, originX_, nx_), x1 = clampCell(box.max.x, originX_, nx_);
    int z0 = clampCell(box.min.z, originZ_, nz_), z1 = clampCell(box.max.z, originZ_, nz_);
    for (int z = z0; z <= z1; ++z) {
        for (int x = x0; x <= x1; ++x) {
            const auto& cell = cells_[static_cast<std::size_t>(z) * static_cast<std::size_t>(nx_) +
                                      static_cast<std::size_t>(x)];
            for (std::size_t i = 0; i < cell.size(); ++i) {
                std::uint32_t id = cell[i];
                if (Mark(id)) visit(id);
            }
        }
    }
}

}  // namespace platform
