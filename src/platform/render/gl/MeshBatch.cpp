/*
 * Packs the meshes of many renderers into one vertex buffer behind one vertex array. Build counts
 * the corners first, so the buffer is sized once, then walks the members again, shrinks each
 * corner to 12 bytes and sends the result to GL in chunks. Both walks skip a member without a
 * renderer or mesh, but it keeps its index, so a vertex's slot still matches the place in
 * Members(). Build starts from Clear and sets vertexCount_ last, so a build without corners leaves
 * the batch empty.
 */
#include "platform/render/gl/MeshBatch.h"

#include "platform/render/gl/GlApi.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <glm/gtc/matrix_transform.hpp>

namespace platform {

namespace {
// 6 bytes of position, 2 of slot and 4 of colour leave no padding; the assertion below holds the
// layout to that.
struct Vertex {
    std::int16_t position[3];  // shares of the mesh's half extents around its centre
    std::uint16_t slot;
    std::uint8_t color[4];
};
static_assert(sizeof(Vertex) == 12);

// Written to the GL buffer in pieces of this many vertices, so a large batch needs no second full copy.
constexpr std::size_t kChunk = 16384;

// Rounds to the nearest step: 0.5 becomes 16384, which GL reads back as about 0.50002. The clamp
// keeps a value rounded just past 1 from overflowing 16 bits.
std::int16_t Share(float v) { return static_cast<std::int16_t>(std::lround(std::clamp(v, -1.f, 1.f) * 32767.f)); }
std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); }

// The triangle corners of a mesh in drawing order; vertices without an index list are consecutive triangles.
std::size_t CornerCount(const Mesh& mesh) {
    return mesh.Indices().empty() ? mesh.Vertices().size() / 3 * 3 : mesh.Indices().size();
}
}  // namespace

MeshBatch::~MeshBatch() { Clear(); }

bool MeshBatch::Accepts(const Mesh& mesh) {
    return std::all_of(mesh.Colors().begin(), mesh.Colors().end(), [](const glm::vec4& c) {
        return c.r >= 0.f && c.g >= 0.f && c.b >= 0.f && c.a >= 0.f && c.r <= 1.f && c.g <= 1.f && c.b <= 1.f &&
               c.a <= 1.f;
    });
}

// Zeroing the names makes a second call do nothing, so the destructor may follow an explicit
// Clear.
void MeshBatch::Clear() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (vertexBuffer_) glDeleteBuffers(1, &vertexBuffer_);
    vao_ = vertexBuffer_ = 0;
    vertexCount_ = 0;
    members_.clear();
}

void MeshBatch::Build(std::vector<Member> members) {
    Clear();
    members_ = std::move(members);
    // Members past the limit are dropped, since their index would not fit the slot.
    if (members_.size() > kMaxMembers) members_.resize(kMaxMembers);
    std::size_t total = 0;
    for (Member& m : members_) {
        const MeshRenderer* r = m.renderer.Get();
        if (!r || !r->mesh) continue;
        total += CornerCount(*r->mesh);
        const Bounds& b = r->mesh->GetBounds();
        glm::vec3 half = b.Extents();
        // A flat mesh has no extent on some axis; 1 replaces it there, because a zero scale has no
        // inverse.
        for (int i = 0; i < 3; ++i) half[i] = half[i] > 0.f ? half[i] : 1.f;
        // With x from -2 to 6 the centre is 2 and the half extent 4: x = 4 is stored as the share
        // 0.5, and 2 + 0.5 * 4 gives 4 again.
        m.meshSpace = glm::scale(glm::translate(glm::mat4(1.f), b.Center()), half);
    }
    if (total == 0) return;

    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vertexBuffer_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(total * sizeof(Vertex)), nullptr, GL_STATIC_DRAW);
    std::vector<Vertex> chunk;
    chunk.reserve(std::min(total, kChunk));
    std::size_t written = 0;
    auto flush = [&] {
        // A full chunk is 16384 * 12 = 196608 bytes, so the second one starts at that offset.
        glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(written * sizeof(Vertex)),
                        static_cast<GLsizeiptr>(chunk.size() * sizeof(Vertex)), chunk.data());
        written += chunk.size();
        chunk.clear();
    };
    for (std::size_t slot = 0; slot < members_.size(); ++slot) {
        const Member& m = members_[slot];
        const MeshRenderer* r = m.renderer.Get();
        if (!r || !r->mesh) continue;
        const Mesh& mesh = *r->mesh;
        const glm::mat4 toShares = glm::inverse(m.meshSpace);
        const auto& positions = mesh.Vertices();
        const auto& colors = mesh.Colors();
        const auto& indices = mesh.Indices();
        const std::size_t corners = CornerCount(mesh);
        for (std::size_t i = 0; i < corners; ++i) {
            // A mirrored member's triangles swap their last two corners.
            const std::size_t corner = m.mirrored && i % 3 != 0 ? (i % 3 == 1 ? i + 1 : i - 1) : i;
            // In a mirrored member the triangle 3, 4, 5 is read as 3, 5, 4.
            const std::size_t v = indices.empty() ? corner : indices[corner];
            const glm::vec3 p = glm::vec3(toShares * glm::vec4(positions[v], 1.f));
            const glm::vec4 c = colors.empty() ? glm::vec4(1.f) : colors[v];
            chunk.push_back(Vertex{{Share(p.x), Share(p.y), Share(p.z)}, static_cast<std::uint16_t>(slot),
                                   {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)}});
            if (chunk.size() == kChunk) flush();
        }
    }
    if (!chunk.empty()) flush();
    glEnableVertexAttribArray(0);
    // Each pointer call records the buffer bound now. The locations are those MeshCache uses, but
    // the slot has no divisor here: it comes with each vertex.
    glVertexAttribPointer(0, 3, GL_SHORT, GL_TRUE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 1, GL_UNSIGNED_SHORT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, slot)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, color)));
    glBindVertexArray(0);
    vertexCount_ = static_cast<int>(written);
}

}  // namespace platform
