// One draw call for mesh renderers that share a draw state but not a mesh: their meshes' triangles copied
// into one vertex buffer, each vertex tagged with its member's place in the batch, so the vertex shader reads
// that member's transform and colours from the frame's instance texture. Members may move, recolour and
// change freely; one that goes away, changes mesh or turns inside out leaves a hole (drawn as nothing) until
// the batch is built again. Vertices are kept small, since a batch holds a copy per member: positions as
// 16-bit shares of the mesh's own bounds (the member's transform takes them back to mesh space, see
// Member::MeshSpace) and colours as 8 bits a channel, so only meshes with colours within 0..1 belong here.
// Needs a current context and must be destroyed while it is current.
#pragma once

#include "platform/core/Handle.h"
#include "platform/render/MeshRenderer.h"

#include <cstdint>
#include <vector>

#include <glm/mat4x4.hpp>

namespace platform {

class MeshBatch {
public:
    // A member's place is a 16-bit number.
    static constexpr std::size_t kMaxMembers = 65535;

    struct Member {
        Handle<MeshRenderer> renderer;
        std::uint64_t contentKey = 0;  // of the mesh content copied in
        bool mirrored = false;         // its transform turned it inside out when it was copied
        // What takes the stored 16-bit positions (-1..1 over the mesh's bounds) back to mesh space: put it
        // after the member's own transform.
        glm::mat4 meshSpace{1.f};
    };

    MeshBatch() = default;
    ~MeshBatch();
    MeshBatch(const MeshBatch&) = delete;
    MeshBatch& operator=(const MeshBatch&) = delete;

    // Whether a mesh can join a batch: colours within 0..1.
    static bool Accepts(const Mesh& mesh);

    // Copies the members' current meshes in, in the given order (a member's place is its index; at most
    // kMaxMembers), filling in their meshSpace. Mirrored members have their triangles turned round, so every
    // face of the batch winds as an unmirrored one does.
    void Build(std::vector<Member> members);
    // Frees the buffers and forgets the members.
    void Clear();

    const std::vector<Member>& Members() const { return members_; }
    bool Empty() const { return vertexCount_ == 0; }
    unsigned Vao() const { return vao_; }
    // Vertices to draw as a triangle list, three per triangle.
    int VertexCount() const { return vertexCount_; }

private:
    std::vector<Member> members_;
    unsigned vao_ = 0;
    unsigned vertexBuffer_ = 0;
    int vertexCount_ = 0;
};

}  // namespace platform
