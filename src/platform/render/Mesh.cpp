/*
 * Holds a triangle mesh's lists consistent with each other while they are replaced one at a time.
 * The vertices go in first, since the other setters check their lists against the current vertex
 * count. A refused list leaves the mesh and its revision as they were; an accepted one raises the
 * revision.
 */
#include "platform/render/Mesh.h"

#include "platform/log/Log.h"

#include <cmath>

#include <glm/geometric.hpp>

namespace platform {

namespace {
template <class T>
bool CheckPerVertex(const std::vector<T>& list, std::size_t vertexCount, const std::string& mesh,
                    const char* what) {
    // An empty list passes too, which is how a caller removes normals, colours or uvs.
    if (list.empty() || list.size() == vertexCount) return true;
    Log::Warning("Mesh '{}': {} {} for {} vertices refused", mesh, list.size(), what, vertexCount);
    return false;
}
}  // namespace

void Mesh::SetVertices(std::vector<glm::vec3> vertices) {
    vertices_ = std::move(vertices);
    const std::size_t n = vertices_.size();
    // Lists of the right length stay even though the positions changed, so normals kept here still
    // describe the old shape until they are set or recalculated.
    if (normals_.size() != n) normals_.clear();
    if (colors_.size() != n) colors_.clear();
    if (uvs_.size() != n) uvs_.clear();
    for (std::uint32_t i : indices_) {
        if (i >= n) {
            // One index out of range drops the whole triangle list, so the stored indices can be
            // used without further checks.
            indices_.clear();
            break;
        }
    }
    RecalculateBounds();
    ++revision_;
}

bool Mesh::SetIndices(std::vector<std::uint32_t> indices) {
    if (indices.size() % 3 != 0) {
        Log::Warning("Mesh '{}': {} indices are not whole triangles", name, indices.size());
        return false;
    }
    for (std::uint32_t i : indices) {
        if (i >= vertices_.size()) {
            Log::Warning("Mesh '{}': index {} past the {} vertices", name, i, vertices_.size());
            return false;
        }
    }
    indices_ = std::move(indices);
    ++revision_;
    return true;
}

bool Mesh::SetNormals(std::vector<glm::vec3> normals) {
    if (!CheckPerVertex(normals, vertices_.size(), name, "normals")) return false;
    normals_ = std::move(normals);
    ++revision_;
    return true;
}

bool Mesh::SetColors(std::vector<glm::vec4> colors) {
    if (!CheckPerVertex(colors, vertices_.size(), name, "colours")) return false;
    colors_ = std::move(colors);
    ++revision_;
    return true;
}

bool Mesh::SetUvs(std::vector<glm::vec2> uvs) {
    if (!CheckPerVertex(uvs, vertices_.size(), name, "uvs")) return false;
    uvs_ = std::move(uvs);
    ++revision_;
    return true;
}

void Mesh::Clear() {
    vertices_.clear();
    indices_.clear();
    normals_.clear();
    colors_.clear();
    uvs_.clear();
    bounds_ = Bounds{};
    // Counts on instead of returning to 0, so that a reader comparing revisions notices the
    // emptied mesh.
    ++revision_;
}

void Mesh::RecalculateNormals() {
    std::vector<glm::vec3> sum(vertices_.size(), glm::vec3(0.f));
    for (std::size_t t = 0; t + 2 < indices_.size(); t += 3) {
        const std::uint32_t idx[3] = {indices_[t], indices_[t + 1], indices_[t + 2]};
        const glm::vec3 p[3] = {vertices_[idx[0]], vertices_[idx[1]], vertices_[idx[2]]};
        // Twice the triangle's area is the length of this product; dividing it out leaves the
        // corner angle as the only weight.
        glm::vec3 n = glm::cross(p[1] - p[0], p[2] - p[0]);
        float len = glm::length(n);
        if (len <= 0.f) continue;  // degenerate triangle: no direction to give
        n /= len;
        for (int k = 0; k < 3; ++k) {
            glm::vec3 e1 = p[(k + 1) % 3] - p[k];
            glm::vec3 e2 = p[(k + 2) % 3] - p[k];
            float cosine = glm::dot(e1, e2) / (glm::length(e1) * glm::length(e2));
            // Rounding can push the cosine slightly past 1, where acos gives NaN. In a square
            // split in two, a corner on the diagonal adds 45 + 45 degrees, the same 90 as an
            // undivided corner.
            float angle = std::acos(glm::clamp(cosine, -1.f, 1.f));
            sum[idx[k]] += n * angle;
        }
    }
    for (glm::vec3& n : sum) {
        float len = glm::length(n);
        // Opposite normals can cancel out, so a zero sum is kept instead of divided by its length.
        n = len > 0.f ? n / len : glm::vec3(0.f);
    }
    normals_ = std::move(sum);
    ++revision_;
}

void Mesh::RecalculateBounds() {
    if (vertices_.empty()) {
        bounds_ = Bounds{};
        return;
    }
    // Starts at a real vertex because the default box would pull in the origin: vertices from x =
    // 5 to 7 would give 0 to 7.
    bounds_ = Bounds{vertices_.front(), vertices_.front()};
    for (const glm::vec3& v : vertices_) bounds_.Encapsulate(v);
}

}  // namespace platform
