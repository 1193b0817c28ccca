// The GPU copies of the run-time meshes, shared by content: meshes with the same positions, colours and
// triangles (each piece built from the same recipe) share one vertex array, so they can be drawn as
// instances of one draw call. A mesh is looked at again whenever its revision changes; copies no live mesh
// has any more are freed by Collect(). Needs a current context.
#pragma once

#include "platform/render/Mesh.h"

#include <cstdint>
#include <memory>
#include <unordered_map>

namespace platform {

class MeshCache {
public:
    struct GpuMesh {
        unsigned vao = 0;
        unsigned vertexBuffer = 0;
        unsigned indexBuffer = 0;
        int indexCount = 0;
        // The same for meshes of the same content: what instance groups are keyed by.
        std::uint64_t contentKey = 0;
    };

    MeshCache() = default;
    ~MeshCache();
    MeshCache(const MeshCache&) = delete;
    MeshCache& operator=(const MeshCache&) = delete;

    // The GPU copy of the mesh's current content; nullptr for a mesh without triangles. The vertex array has
    // the per-instance slot attribute enabled; the caller points it into its slot buffer before drawing.
    const GpuMesh* Get(const std::shared_ptr<Mesh>& mesh);
    // Frees the copies that no live mesh has any more.
    void Collect();
    // GPU copies held (meshes of one content count once).
    std::size_t Count() const { return meshes_.size(); }

    // A hash of what the GPU copy holds: positions, colours and triangles.
    static std::uint64_t ContentKey(const Mesh& mesh);

private:
    struct Source {
        std::weak_ptr<Mesh> mesh;
        std::uint64_t revision = 0;
        std::uint64_t contentKey = 0;
    };
    static void Release(GpuMesh& m);
    GpuMesh& Upload(const Mesh& mesh, std::uint64_t key);

    std::unordered_map<const Mesh*, Source> sources_;
    std::unordered_map<std::uint64_t, GpuMesh> meshes_;
};

}  // namespace platform
