/*
 * Files boxes by id into the cells of a flat x-z grid, or into a side list when they don't fit it.
 * Each box has a Place that records where its id sits in those lists, so moving or removing a box
 * needs no search; the lists and the Places must change together. Adding and moving boxes leaves
 * the grid's dimensions alone. Only Maintain starts a Rebuild, and until the first one there are
 * no cells and every box is in the side list.
 */
#include "platform/physics/ColliderGrid.h"

#include <algorithm>

namespace platform {

namespace {
// Boxes are entered into every cell they reach plus this share of a cell, so that rounding at a cell edge
// never hides a box from a ray that runs along the edge.
constexpr float kCellMargin = 1e-3f;
// Most cells a side of the grid gets; beyond it cells just hold more boxes.
constexpr int kMaxCellsPerSide = 256;

bool Finite(const Bounds& b) {
    return std::isfinite(b.min.x) && std::isfinite(b.min.z) && std::isfinite(b.max.x) &&
           std::isfinite(b.max.z) && std::isfinite(b.min.y) && std::isfinite(b.max.y);
}
}  // namespace

PreparedRay::PreparedRay(const Ray& ray) : origin(ray.origin), direction(ray.direction), inverse(0.f) {
    for (int i = 0; i < 3; ++i) {
        // Parallel axes are flagged because a reciprocal of zero would be infinite, and infinity
        // times a zero offset gives NaN in the box test.
        parallel[i] = direction[i] == 0.f;
        if (!parallel[i]) inverse[i] = 1.f / direction[i];
    }
}

// Intersects the spans of distance in which the ray lies between the box's faces on each axis. For
// a ray from the origin along +z and a box with x and y in -1..1 and z in 2..4, only z gives a
// span, 2..4, so distance is 2. From z = 3 the span is -1..1, and the negative entry makes it a
// miss.
bool ColliderGrid::IntersectRay(const PreparedRay& ray, const Bounds& box, float maxDistance,
                                float& distance) {
    float tNear = -std::numeric_limits<float>::infinity();
    float tFar = std::numeric_limits<float>::infinity();
    for (int i = 0; i < 3; ++i) {
        if (ray.parallel[i]) {
            if (ray.origin[i] < box.min[i] || ray.origin[i] > box.max[i]) return false;
            continue;
        }
        float ta = (box.min[i] - ray.origin[i]) * ray.inverse[i];
        float tb = (box.max[i] - ray.origin[i]) * ray.inverse[i];
        if (ta > tb) std::swap(ta, tb);
        tNear = std::max(tNear, ta);
        tFar = std::min(tFar, tb);
    }
    // tNear < 0: the origin is inside the box or the box lies behind it.
    if (tNear > tFar || tNear < 0.f || tNear > maxDistance) return false;
    distance = tNear;
    return true;
}

std::uint32_t ColliderGrid::Add(const Bounds& box) {
    auto id = static_cast<std::uint32_t>(boxes_.size());
    boxes_.push_back(box);
    places_.emplace_back();
    stamps_.push_back(0);
    Insert(id);
    return id;
}

bool ColliderGrid::Set(std::uint32_t id, const Bounds& box) {
    if (boxes_[id] == box) return false;
    boxes_[id] = box;
    Place now = PlaceOf(box);
    const Place& was = places_[id];
    // A box that stays on the same cells keeps its list entries, so small moves cost only this
    // comparison. A box from the side list is always filed again, which lets it return to the
    // grid.
    bool sameCells = was.sideIndex == kSide && now.sideIndex == kSide && was.x0 == now.x0 &&
                     was.x1 == now.x1 && was.z0 == now.z0 && was.z1 == now.z1;
    if (!sameCells) {
        Erase(id);
        Insert(id);
    }
    return true;
}

void ColliderGrid::SwapRemove(std::uint32_t id) {
    // Erase comes first because it may update the last box's Place, which is read below.
    Erase(id);
    auto last = static_cast<std::uint32_t>(boxes_.size() - 1);
    if (id != last) {
        // Rename the last box to id in every list that holds it.
        Place& p = places_[last];
        if (p.sideIndex != kSide) {
            side_[p.sideIndex] = id;
        } else {
            for (int z = p.z0; z <= p.z1; ++z) {
                for (int x = p.x0; x <= p.x1; ++x) CellAt(x, z)[p.cellIndex[p.Slot(x, z)]] = id;
            }
        }
        boxes_[id] = boxes_[last];
        places_[id] = p;
    }
    boxes_.pop_back();
    places_.pop_back();
    // The moved box's stamp is not carried over; the next query takes a new stamp, so an old one
    // cannot match.
    stamps_.pop_back();
}

void ColliderGrid::Maintain() {
    std::size_t n = boxes_.size();
    // With nothing built yet, the 17th box triggers the first build. A grid built for 100 boxes is
    // rebuilt above 216 or below 25.
    bool grew = n > 2 * builtFor_ + 16;
    bool shrank = builtFor_ > 64 && n * 4 < builtFor_;
    bool strayed = side_.size() > 2 * sideAtBuild_ + 16 + n / 8;
    if (grew || shrank || strayed) Rebuild();
}

ColliderGrid::Place ColliderGrid::PlaceOf(const Bounds& box) const {
    Place p;
    // The default Place has x1 below x0, which Insert reads as "use the side list".
    if (nx_ == 0 || !Finite(box)) return p;
    float margin = cellSize_ * kCellMargin;
    float fx0 = std::floor((box.min.x - margin - originX_) / cellSize_);
    float fx1 = std::floor((box.max.x + margin - originX_) / cellSize_);
    float fz0 = std::floor((box.min.z - margin - originZ_) / cellSize_);
    float fz1 = std::floor((box.max.z + margin - originZ_) / cellSize_);
    // The range is checked on floats, since converting an out-of-range float to int is undefined.
    if (fx0 < 0.f || fz0 < 0.f || fx1 >= static_cast<float>(nx_) || fz1 >= static_cast<float>(nz_)) return p;
    // This also keeps Slot within cellIndex: 4 by 4 cells just fit, 5 by 4 do not.
    if ((fx1 - fx0 + 1.f) * (fz1 - fz0 + 1.f) > static_cast<float>(kMaxCellsPerBox)) return p;
    p.x0 = static_cast<int>(fx0);
    p.x1 = static_cast<int>(fx1);
    p.z0 = static_cast<int>(fz0);
    p.z1 = static_cast<int>(fz1);
    p.sideIndex = kSide;
    return p;
}

void ColliderGrid::Insert(std::uint32_t id) {
    Place p = PlaceOf(boxes_[id]);
    if (p.x1 < p.x0) {
        p.sideIndex = static_cast<std::uint32_t>(side_.size());
        side_.push_back(id);
    } else {
        for (int z = p.z0; z <= p.z1; ++z) {
            for (int x = p.x0; x <= p.x1; ++x) {
                auto& cell = CellAt(x, z);
                p.cellIndex[p.Slot(x, z)] = static_cast<std::uint32_t>(cell.size());
                cell.push_back(id);
            }
        }
    }
    places_[id] = p;
}

void ColliderGrid::Erase(std::uint32_t id) {
    Place& p = places_[id];
    if (p.sideIndex != kSide) {
        std::uint32_t moved = side_.back();
        side_[p.sideIndex] = moved;
        places_[moved].sideIndex = p.sideIndex;
        side_.pop_back();
    } else {
        // Swap with the cell's last entry and pop; the order within a cell carries no meaning.
        for (int z = p.z0; z <= p.z1; ++z) {
            for (int x = p.x0; x <= p.x1; ++x) {
                auto& cell = CellAt(x, z);
                const std::uint32_t at = p.cellIndex[p.Slot(x, z)];
                const std::uint32_t moved = cell.back();
                cell[at] = moved;
                cell.pop_back();
                // If the last entry was id itself, the pop has already removed it and no other
                // Place needs correcting.
                if (moved != id) {
                    Place& m = places_[moved];
                    m.cellIndex[m.Slot(x, z)] = at;
                }
            }
        }
    }
    p = Place{};
}

void ColliderGrid::Rebuild() {
    // Cells about as many as boxes, and no smaller than the typical box, so a box covers a few cells.
    Bounds area;
    bool any = false;
    std::vector<float> footprints;
    footprints.reserve(boxes_.size());
    for (const Bounds& b : boxes_) {
        if (!Finite(b)) continue;
        if (any) {
            area.Encapsulate(b);
        } else {
            area = b;
            any = true;
        }
        footprints.push_back(std::max(b.max.x - b.min.x, b.max.z - b.min.z));
    }
    cells_.clear();
    side_.clear();
    nx_ = nz_ = 0;
    if (any) {
        float w = area.max.x - area.min.x;
        float h = area.max.z - area.min.z;
        auto mid = footprints.begin() + static_cast<std::ptrdiff_t>(footprints.size() / 2);
        // The median footprint stands for the typical box, so a few huge boxes don't inflate the
        // cells.
        std::nth_element(footprints.begin(), mid, footprints.end());
        float size = std::sqrt(std::max(w * h, 1e-6f) / static_cast<float>(footprints.size()));
        // For 100 boxes of 1 by 1 spread over 50 by 50, the area gives sqrt(2500 / 100) = 5, more
        // than the other terms, and each side gets 10 + 2 cells.
        size = std::max({size, *mid, std::max(w, h) / static_cast<float>(kMaxCellsPerSide - 2), 1e-3f});
        cellSize_ = size;
        // One spare cell on each side, so boxes that move a little stay on the grid.
        originX_ = area.min.x - size;
        originZ_ = area.min.z - size;
        nx_ = std::min(kMaxCellsPerSide, static_cast<int>(std::ceil(w / size)) + 2);
        nz_ = std::min(kMaxCellsPerSide, static_cast<int>(std::ceil(h / size)) + 2);
        cells_.resize(static_cast<std::size_t>(nx_) * static_cast<std::size_t>(nz_));
    }
    // Insert overwrites every Place, so the old ones, which point into the cleared lists, are not
    // read.
    for (std::uint32_t id = 0; id < boxes_.size(); ++id) Insert(id);
    builtFor_ = boxes_.size();
    sideAtBuild_ = side_.size();
}

std::uint32_t ColliderGrid::NextStamp() {
    // A new stamp unmarks all boxes at once. When the counter wraps to 0, the stamps are cleared
    // so that old marks cannot match again; 0 stays reserved for boxes not yet visited.
    if (++stamp_ == 0) {
        std::fill(stamps_.begin(), stamps_.end(), 0u);
        stamp_ = 1;
    }
    return stamp_;
}

}  // namespace platform
