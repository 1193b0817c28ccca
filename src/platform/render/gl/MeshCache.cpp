/*
 * Finds a mesh's GL objects through two tables: from the mesh's address to the hash of its
 * content, and from that hash to the vertex array and buffers. Get refreshes the hash when the
 * mesh is new or changed and uploads content that has no entry yet, so an unchanged mesh costs two
 * lookups. The old copy of a changed mesh stays until Collect finds that no live mesh's recorded
 * hash names it.
 */
#include "platform/render/gl/MeshCache.h"

#include "platform/render/gl/GlApi.h"

#include <vector>

namespace platform {

namespace {
struct Vertex {
    float position[3];
    float color[4];
};
}  // namespace

MeshCache::~MeshCache() {
    for (auto& [key, m] : meshes_) Release(m);
}

// The reset to zero names keeps a second Release of the same struct from deleting anything.
void MeshCache::Release(GpuMesh& m) {
    if (m.vao) glDeleteVertexArrays(1, &m.vao);
    if (m.vertexBuffer) glDeleteBuffers(1, &m.vertexBuffer);
    if (m.indexBuffer) glDeleteBuffers(1, &m.indexBuffer);
    m = GpuMesh{};
}

std::uint64_t MeshCache::ContentKey(const Mesh& mesh) {
    // FNV-1a over the bytes, with the list lengths mixed in so lists cannot shift into one another.
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&h](const void* data, std::size_t bytes) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < bytes; ++i) h = (h ^ p[i]) * 1099511628211ull;
    };
    const std::size_t counts[] = {mesh.Vertices().size(), mesh.Colors().size(), mesh.Indices().size()};
    mix(counts, sizeof(counts));
    mix(mesh.Vertices().data(), mesh.Vertices().size() * sizeof(glm::vec3));
    mix(mesh.Colors().data(), mesh.Colors().size() * sizeof(glm::vec4));
    mix(mesh.Indices().data(), mesh.Indices().size() * sizeof(std::uint32_t));
    return h;
}

// Drops the sources of dead meshes while marking the keys of the others, then sweeps the unmarked
// copies. A copy shared by several meshes therefore stays until the last of them has died or
// changed.
void MeshCache::Collect() {
    std::unordered_map<std::uint64_t, bool> used;
    for (auto it = sources_.begin(); it != sources_.end();) {
        if (it->second.mesh.expired()) {
            it = sources_.erase(it);
        } else {
            used[it->second.contentKey] = true;
            ++it;
        }
    }
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (!used.count(it->first)) {
            Release(it->second);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
}

const MeshCache::GpuMesh* MeshCache::Get(const std::shared_ptr<Mesh>& mesh) {
    // Leaving before the lookup keeps empty meshes from getting a source entry.
    if (!mesh || mesh->Vertices().empty()) return nullptr;
    // A new entry has contentKey 0, which forces the first hash below.
    Source& source = sources_[mesh.get()];
    // A different mesh at the address of a freed one is a new mesh, not a change.
    if (source.mesh.lock() != mesh || source.revision != mesh->Revision() || !source.contentKey) {
        source.mesh = mesh;
        source.revision = mesh->Revision();
        source.contentKey = ContentKey(*mesh);
    }
    auto it = meshes_.find(source.contentKey);
    // Elements of an unordered_map stay in place when others are added, so the pointer handed out
    // holds until Collect erases its entry.
    GpuMesh& m = it != meshes_.end() ? it->second : Upload(*mesh, source.contentKey);
    // Content too small for one triangle keeps its entry with an index count of 0, so it is not
    // uploaded again on the next call.
    return m.indexCount > 0 ? &m : nullptr;
}

MeshCache::GpuMesh& MeshCache::Upload(const Mesh& mesh, std::uint64_t key) {
    GpuMesh& m = meshes_[key];
    m.contentKey = key;
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vertexBuffer);
    glGenBuffers(1, &m.indexBuffer);
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vertexBuffer);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, color)));
    // The instance's slot, one per instance.
    glEnableVertexAttribArray(2);
    glVertexAttribDivisor(2, 1);
    // The vertex array records the index buffer, so this bind has to come while the array is
    // bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indexBuffer);

    const auto& positions = mesh.Vertices();
    const auto& colors = mesh.Colors();
    std::vector<Vertex> vertices(positions.size());
    for (std::size_t i = 0; i < positions.size(); ++i) {
        const glm::vec4 c = colors.empty() ? glm::vec4(1.f) : colors[i];
        vertices[i] = Vertex{{positions[i].x, positions[i].y, positions[i].z}, {c.r, c.g, c.b, c.a}};
    }
    // Seven vertices without an index list become the indices 0 to 5; the seventh vertex belongs
    // to no triangle.
    std::vector<std::uint32_t> indices = mesh.Indices();
    if (indices.empty()) {
        // Vertices without an index list are read as consecutive triangles.
        for (std::uint32_t i = 0; i + 2 < positions.size(); i += 3) indices.insert(indices.end(), {i, i + 1, i + 2});
    }
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
                 GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
    m.indexCount = static_cast<int>(indices.size());
    return m;
}

}  // namespace platform
