// Geometry built at run time: vertex positions with optional normals, colours and texture coordinates, and a
// triangle list. A mesh is a value (copying copies the data); renderers share one through std::shared_ptr.
// Front faces wind clockwise seen from the front, so their normal is cross(b - a, c - a).
#pragma once

#include "platform/render/Bounds.h"

#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace platform {

class Mesh {
public:
    std::string name;

    const std::vector<glm::vec3>& Vertices() const { return vertices_; }
    const std::vector<std::uint32_t>& Indices() const { return indices_; }
    const std::vector<glm::vec3>& Normals() const { return normals_; }
    const std::vector<glm::vec4>& Colors() const { return colors_; }
    const std::vector<glm::vec2>& Uvs() const { return uvs_; }

    // Setting the vertices recalculates the bounds and empties the lists that no longer fit the new count.
    // Normals, colours and uvs are either empty or one per vertex; a list of another length is refused with a
    // warning, as are indices that are not whole triangles or name a missing vertex.
    void SetVertices(std::vector<glm::vec3> vertices);
    bool SetIndices(std::vector<std::uint32_t> indices);
    bool SetNormals(std::vector<glm::vec3> normals);
    bool SetColors(std::vector<glm::vec4> colors);
    bool SetUvs(std::vector<glm::vec2> uvs);
    // Empties every list and the bounds.
    void Clear();

    // Smooth normals: each vertex gets the average of the normals of the triangles that use it, weighted by
    // the triangle's angle at that vertex (so the result does not depend on how a face was split into
    // triangles). Hard edges come from separate vertices per face. A vertex no triangle uses gets (0, 0, 0).
    void RecalculateNormals();
    // Bounds around the vertices in the mesh's own space; empty mesh: a zero box at the origin.
    void RecalculateBounds();
    const Bounds& GetBounds() const { return bounds_; }

    std::size_t TriangleCount() const { return indices_.size() / 3; }
    // Goes up whenever the geometry changes, so a renderer knows when to upload the mesh again.
    std::uint64_t Revision() const { return revision_; }

private:
    std::vector<glm::vec3> vertices_;
    std::vector<std::uint32_t> indices_;
    std::vector<glm::vec3> normals_;
    std::vector<glm::vec4> colors_;
    std::vector<glm::vec2> uvs_;
    Bounds bounds_;
    std::uint64_t revision_ = 0;
};

}  // namespace platform
