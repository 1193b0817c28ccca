// The GPU copies of the run-time meshes: a vertex array per mesh, uploaded the first time the mesh is drawn
// and again whenever its revision changes, and freed once the mesh itself is gone. Needs a current context.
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
        std::uint64_t revision = 0;
        std::weak_ptr<Mesh> source;
    };

    MeshCache() = default;
    ~MeshCache();
    MeshCache(const MeshCache&) = delete;
    MeshCache& operator=(const MeshCache&) = delete;

    // The current GPU copy of the mesh; nullptr for a mesh without triangles. The vertex array has the
    // per-instance attributes enabled; the caller points them into its instance buffer before drawing.
    const GpuMesh* Get(const std::shared_ptr<Mesh>& mesh);
    // Frees the copies of meshes nobody holds any more.
    void Collect();
    std::size_t Count() const { return meshes_.size(); }

private:
    static void Release(GpuMesh& m);
    std::unordered_map<const Mesh*, GpuMesh> meshes_;
};

}  // namespace platform
