#include "content/art/MeshBuilder.h"

#include "platform/render/Mesh.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace Agrimo;

namespace {

// Six times the volume the mesh's triangles enclose, positive when their winding (a, b, c with
// cross(b - a, c - a) as the face's normal) turns every face outwards. The renderer culls the faces
// turned away from the camera by this winding, so an inside-out shape would show its far side only.
float SignedVolume(const platform::Mesh& mesh) {
    const auto& v = mesh.Vertices();
    const auto& idx = mesh.Indices();
    float volume = 0.f;
    for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
        volume += glm::dot(v[idx[i]], glm::cross(v[idx[i + 1]], v[idx[i + 2]]));
    }
    return volume;
}

struct Shape {
    std::string name;
    std::function<void(MeshBuilder&)> build;
};

const glm::vec4 kGrey{0.5f, 0.5f, 0.5f, 1.f};

const std::vector<Shape>& ClosedShapes() {
    static const std::vector<Shape> shapes = {
        {"box", [](MeshBuilder& b) { b.Box({0.2f, 0.1f, -0.3f}, {1.f, 0.5f, 0.7f}, kGrey); }},
        {"bevel box", [](MeshBuilder& b) { b.BevelBox({0.f, 0.f, 0.f}, {1.f, 0.6f, 0.8f}, 0.1f, kGrey, kGrey); }},
        {"cylinder", [](MeshBuilder& b) { b.Cylinder({0.f, 0.f, 0.f}, 0.4f, 1.f, 7, kGrey, kGrey); }},
        {"truncated cone", [](MeshBuilder& b) { b.Frustum({0.f, 0.2f, 0.f}, 0.5f, 0.2f, 0.8f, 6, kGrey, kGrey); }},
        {"cone", [](MeshBuilder& b) { b.Cone({0.3f, 0.f, 0.f}, 0.4f, 1.f, 5, kGrey); }},
        {"sphere", [](MeshBuilder& b) { b.Sphere({0.f, 0.5f, 0.f}, {0.4f, 0.3f, 0.5f}, kGrey); }},
        {"lumpy blob", [](MeshBuilder& b) { b.Blob({0.f, 0.f, 0.f}, {0.5f, 0.5f, 0.5f}, 0.3f, 7u, kGrey); }},
        {"low detail blob",
         [](MeshBuilder& b) {
             b.Blob({0.f, 0.f, 0.f}, {0.05f, 0.08f, 0.05f}, 0.1f, 9u, kGrey, MeshBuilder::Detail::Low);
         }},
        // A mirroring placement must not turn the shape inside out.
        {"mirrored box",
         [](MeshBuilder& b) {
             b.Place({0.f, 0.f, 0.f}, {0.f, 30.f, 0.f}, {-1.f, 1.f, 1.f});
             b.Box({0.2f, 0.f, 0.f}, {1.f, 0.5f, 0.7f}, kGrey);
         }},
        {"mirrored blob",
         [](MeshBuilder& b) {
             b.Place({0.f, 0.f, 0.f}, {0.f, 0.f, 0.f}, {1.f, -1.f, -1.f});
             b.Blob({0.f, 0.f, 0.f}, {0.5f, 0.4f, 0.5f}, 0.2f, 3u, kGrey);
         }},
    };
    return shapes;
}

}  // namespace

TEST(MeshBuilder, ClosedShapesFaceOutwards) {
    for (const Shape& shape : ClosedShapes()) {
        MeshBuilder b(shape.name);
        shape.build(b);
        EXPECT_GT(SignedVolume(*b.Build()), 0.f) << shape.name;
    }
}

TEST(MeshBuilder, PlateFacesUp) {
    for (const glm::vec3 scale : {glm::vec3(1.f), glm::vec3(-1.f, 1.f, 1.f)}) {
        MeshBuilder b("plate");
        b.Place({0.f, 0.f, 0.f}, {0.f, 0.f, 0.f}, scale);
        b.Plate({0.f, 0.1f, 0.f}, 1.f, 2.f, kGrey);
        const auto mesh = b.Build();
        const auto& v = mesh->Vertices();
        ASSERT_EQ(v.size(), 6u);
        for (std::size_t i = 0; i < v.size(); i += 3) {
            EXPECT_GT(glm::cross(v[i + 1] - v[i], v[i + 2] - v[i]).y, 0.f) << "scale x " << scale.x;
        }
    }
}
