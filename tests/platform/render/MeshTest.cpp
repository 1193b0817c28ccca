#include "platform/log/Log.h"
#include "platform/render/Bounds.h"
#include "platform/render/Mesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

using namespace platform;

namespace {

void ExpectNear(const glm::vec3& a, const glm::vec3& b, const std::string& what) {
    EXPECT_NEAR(glm::distance(a, b), 0.f, 1e-5f) << what << ": (" << a.x << ", " << a.y << ", " << a.z << ")";
}

// Unit cube around the origin with 8 shared corners; each face split along a different diagonal so that a
// corner belongs to one triangle of some faces and two of others.
Mesh SharedCube() {
    Mesh m;
    std::vector<glm::vec3> v;
    for (int i = 0; i < 8; ++i) {
        v.push_back({(i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f});
    }
    m.SetVertices(v);
    // Clockwise seen from outside.
    m.SetIndices({
        0, 2, 3, 0, 3, 1,  // -z
        4, 5, 7, 4, 7, 6,  // +z
        0, 4, 6, 0, 6, 2,  // -x
        1, 3, 7, 1, 7, 5,  // +x
        0, 1, 5, 0, 5, 4,  // -y
        2, 6, 7, 2, 7, 3,  // +y
    });
    return m;
}

}  // namespace

TEST(Mesh, RecalculateNormals_QuadFacesUpAndCubeCornersAverageTheirFaces) {
    // A tile quad: vertices in the grid's order, triangles clockwise seen from above.
    Mesh quad;
    quad.SetVertices({{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {1, 0, 1}});
    ASSERT_TRUE(quad.SetIndices({0, 1, 2, 1, 3, 2}));
    quad.RecalculateNormals();
    ASSERT_EQ(quad.Normals().size(), 4u);
    for (const glm::vec3& n : quad.Normals()) ExpectNear(n, {0, 1, 0}, "quad");

    // Shared corners point diagonally out, whichever way each face was split.
    Mesh cube = SharedCube();
    cube.RecalculateNormals();
    for (std::size_t i = 0; i < cube.Vertices().size(); ++i) {
        ExpectNear(cube.Normals()[i], glm::normalize(cube.Vertices()[i]), "corner " + std::to_string(i));
    }

    // Reversed winding faces the other way; an unused vertex gets no direction.
    Mesh flipped;
    flipped.SetVertices({{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {5, 5, 5}});
    flipped.SetIndices({0, 2, 1});
    flipped.RecalculateNormals();
    ExpectNear(flipped.Normals()[0], {0, -1, 0}, "flipped");
    ExpectNear(flipped.Normals()[3], {0, 0, 0}, "unused");
}

TEST(Mesh, BoundsFollowVerticesAndMismatchedListsAreRefused) {
    Mesh m;
    m.name = "strip";
    EXPECT_EQ(m.GetBounds(), Bounds{});
    m.SetVertices({{1, 2, 3}, {-1, 0, 5}, {0, 4, 4}});
    EXPECT_EQ(m.GetBounds().min, glm::vec3(-1, 0, 3));
    EXPECT_EQ(m.GetBounds().max, glm::vec3(1, 4, 5));

    LogCapture log;
    EXPECT_FALSE(m.SetIndices({0, 1}));
    EXPECT_FALSE(m.SetIndices({0, 1, 3}));
    EXPECT_FALSE(m.SetUvs({{0, 0}}));
    EXPECT_TRUE(m.SetIndices({0, 1, 2}));
    EXPECT_TRUE(m.SetColors({glm::vec4(1.f), glm::vec4(1.f), glm::vec4(1.f)}));
    EXPECT_EQ(log.Count(LogLevel::Warning), 3u);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "strip"));

    // Fewer vertices: the triangle and the colours no longer fit and are dropped.
    m.SetVertices({{0, 0, 0}, {2, 0, 0}});
    EXPECT_TRUE(m.Indices().empty());
    EXPECT_TRUE(m.Colors().empty());
    EXPECT_EQ(m.GetBounds().max, glm::vec3(2, 0, 0));
}

TEST(Bounds, OverlapsCountsSharedVolumeNotTouchingFaces) {
    const Bounds unit{{0, 0, 0}, {1, 1, 1}};
    struct Case {
        const char* what;
        Bounds other;
        bool overlaps;
    };
    const Case cases[] = {
        {"inside", {{0.25f, 0.25f, 0.25f}, {0.75f, 0.75f, 0.75f}}, true},
        {"partly", {{0.5f, 0.5f, 0.5f}, {2, 2, 2}}, true},
        {"face to face", {{1, 0, 0}, {2, 1, 1}}, false},
        {"within rounding of the face", {{0.99999f, 0, 0}, {2, 1, 1}}, false},
        {"clearly across the face", {{0.99f, 0, 0}, {2, 1, 1}}, true},
        {"apart", {{3, 3, 3}, {4, 4, 4}}, false},
        {"flat inside", {{0.2f, 0.5f, 0.2f}, {0.8f, 0.5f, 0.8f}}, true},
        {"flat on the bottom face", {{0.2f, 0.f, 0.2f}, {0.8f, 0.f, 0.8f}}, true},
        {"flat below", {{0.2f, -0.1f, 0.2f}, {0.8f, -0.1f, 0.8f}}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(unit.Overlaps(c.other), c.overlaps) << c.what;
        EXPECT_EQ(c.other.Overlaps(unit), c.overlaps) << c.what << " (swapped)";
    }
}

TEST(Bounds, TransformedHoldsEveryTransformedCorner) {
    const Bounds box = Bounds::FromCenterSize({1, 0, 0}, {2, 1, 4});
    glm::mat4 m = glm::translate(glm::mat4(1.f), glm::vec3(5, 1, 0));
    m = glm::rotate(m, glm::radians(30.f), glm::vec3(0, 1, 0));
    m = glm::rotate(m, glm::radians(20.f), glm::vec3(1, 0, 0));
    m = glm::scale(m, glm::vec3(2, 1, 0.5f));
    Bounds expected{glm::vec3(1e9f), glm::vec3(-1e9f)};
    for (int i = 0; i < 8; ++i) {
        glm::vec3 corner{(i & 1) ? box.max.x : box.min.x, (i & 2) ? box.max.y : box.min.y,
                         (i & 4) ? box.max.z : box.min.z};
        expected.Encapsulate(glm::vec3(m * glm::vec4(corner, 1.f)));
    }
    Bounds got = box.Transformed(m);
    ExpectNear(got.min, expected.min, "min");
    ExpectNear(got.max, expected.max, "max");
}
