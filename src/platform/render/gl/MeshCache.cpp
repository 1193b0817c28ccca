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

void MeshCache::Release(GpuMesh& m) {
    if (m.vao) glDeleteVertexArrays(1, &m.vao);
    if (m.vertexBuffer) glDeleteBuffers(1, &m.vertexBuffer);
    if (m.indexBuffer) glDeleteBuffers(1, &m.indexBuffer);
    m = GpuMesh{};
}

void MeshCache::Collect() {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (it->second.source.expired()) {
            Release(it->second);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
}

const MeshCache::GpuMesh* MeshCache::Get(const std::shared_ptr<Mesh>& mesh) {
    if (!mesh || mesh->Vertices().empty()) return nullptr;
    auto it = meshes_.find(mesh.get());
    // A different mesh at the address of a freed one is a new mesh, not a change.
    if (it != meshes_.end() && it->second.source.lock() != mesh) {
        Release(it->second);
        meshes_.erase(it);
        it = meshes_.end();
    }
    if (it != meshes_.end() && it->second.revision == mesh->Revision()) {
        return it->second.indexCount > 0 ? &it->second : nullptr;
    }
    GpuMesh& m = meshes_[mesh.get()];
    if (!m.vao) {
        glGenVertexArrays(1, &m.vao);
        glGenBuffers(1, &m.vertexBuffer);
        glGenBuffers(1, &m.indexBuffer);
        glBindVertexArray(m.vao);
        glBindBuffer(GL_ARRAY_BUFFER, m.vertexBuffer);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(0));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<void*>(offsetof(Vertex, color)));
        for (GLuint a = 2; a <= 7; ++a) {
            glEnableVertexAttribArray(a);
            glVertexAttribDivisor(a, 1);
        }
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indexBuffer);
        glBindVertexArray(0);
    }
    m.source = mesh;
    m.revision = mesh->Revision();

    const auto& positions = mesh->Vertices();
    const auto& colors = mesh->Colors();
    std::vector<Vertex> vertices(positions.size());
    for (std::size_t i = 0; i < positions.size(); ++i) {
        const glm::vec4 c = colors.empty() ? glm::vec4(1.f) : colors[i];
        vertices[i] = Vertex{{positions[i].x, positions[i].y, positions[i].z}, {c.r, c.g, c.b, c.a}};
    }
    std::vector<std::uint32_t> indices = mesh->Indices();
    if (indices.empty()) {
        // Vertices without an index list are read as consecutive triangles.
        for (std::uint32_t i = 0; i + 2 < positions.size(); i += 3) indices.insert(indices.end(), {i, i + 1, i + 2});
    }
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
                 GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
    m.indexCount = static_cast<int>(indices.size());
    return m.indexCount > 0 ? &m : nullptr;
}

}  // namespace platform
