/*
 * Exercises ray and box queries of the physics service on small scenes with known answers, then on
 * a large random scene against a brute-force reference. Tests build named box colliders through
 * the fixture, change them through their components, and query at once, mostly without stepping
 * the engine. Many checks reduce a hit to the name of its object, while others compare distances
 * worked out by hand. The order in which colliders are enabled matters: it settles ties between
 * equal distances and the order of overlap results.
 */
#include "platform/core/Engine.h"
#include "platform/math/Rotation.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

using namespace platform;

namespace {

// These are layer indices, not masks; LayerTable::Bit turns them into the bit a query mask needs.
constexpr int kTile = 6;
constexpr int kGround = 7;
const glm::vec3 kDown{0.f, -1.f, 0.f};

// Each test gets a fresh engine and so an empty scene. The engine must stay declared above
// physics, because members are initialised in declaration order and the reference is fetched from
// it.
struct RaycastFixture : ::testing::Test {
    Engine engine{std::make_unique<ManualClock>()};
    Physics& physics = engine.GetService<Physics>();

    // The collider gets a zero centre, so the box lies around the object's own position. It is
    // added last, once layer and position are set, and the order of these calls becomes the
    // enabling order that some tests depend on.
    BoxCollider& Box(const std::string& name, const glm::vec3& position, const glm::vec3& size, int layer = 0,
                     SceneObject* parent = nullptr) {
        SceneObject& o = engine.CreateObject(name, parent);
        o.SetLayer(layer);
        o.GetTransform().SetPosition(position);
        return o.AddComponent<BoxCollider>(glm::vec3(0.f), size);
    }

    // A miss becomes the text "none", so no box in these tests may carry that name.
    std::string HitName(const Ray& ray, float maxDistance = 100.f, LayerMask mask = LayerTable::Everything) {
        auto hit = physics.Raycast(ray, maxDistance, mask);
        return hit ? hit->object->Name() : std::string("none");
    }
};

}  // namespace

TEST_F(RaycastFixture, Raycast_NearestAcceptedHitWithinDistance) {
    // Three slabs stacked under a downward ray: tops at y = 3, 2 and 1.
    Box("high", {0, 2.5f, 0}, {2, 1, 2}, 0);
    Box("mid", {0, 1.5f, 0}, {2, 1, 2}, kTile);
    Box("low", {0, 0.5f, 0}, {2, 1, 2}, kGround);
    const Ray ray({0.2f, 10, -0.3f}, kDown);

    struct Case {
        LayerMask mask;
        float maxDistance;
        const char* expected;
    };
    // The ray starts at y = 10, so the tops lie at distances 7, 8 and 9. A mask that leaves out
    // the nearer slabs must let the ray pass on to the next accepted one instead of ending at the
    // first box met.
    const Case cases[] = {
        {LayerTable::Everything, 100.f, "high"},
        {LayerTable::Bit(kTile) | LayerTable::Bit(kGround), 100.f, "mid"},
        {LayerTable::Bit(kGround), 100.f, "low"},
        {LayerTable::Bit(5), 100.f, "none"},
        {LayerTable::Everything, 7.f, "high"},  // the surface exactly at the limit counts
        {LayerTable::Everything, 6.99f, "none"},
        {LayerTable::Bit(kGround), 8.5f, "none"},  // the ground lies beyond the limit
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HitName(ray, c.maxDistance, c.mask), c.expected)
            << "mask " << c.mask << " max " << c.maxDistance;
    }

    auto hit = physics.Raycast(ray, 100.f, LayerTable::Bit(kTile));
    ASSERT_TRUE(hit);
    EXPECT_FLOAT_EQ(hit->distance, 8.f);
    EXPECT_NEAR(glm::distance(hit->point, glm::vec3(0.2f, 2.f, -0.3f)), 0.f, 1e-5f);
    // The hit names both collider and object; they must belong together.
    EXPECT_EQ(&hit->collider->GetSceneObject(), hit->object.Get());
}

TEST_F(RaycastFixture, Raycast_OriginInsideOrBehindIsNotHitButSurfaceOriginIs) {
    Box("box", {0, 0, 0}, {2, 2, 2});
    struct Case {
        Ray ray;
        const char* expected;
        float distance;
    };
    // The box spans -1 to 1 on each axis, so a drop from y = 5 meets it after 4. The diagonal ray
    // goes down 4 units and across 4, and its distance is the true length 4 * sqrt(2), not the 4
    // steps of the unnormalised direction.
    const Case cases[] = {
        {Ray({0, 5, 0}, kDown), "box", 4.f},
        {Ray({3, 5, 0}, kDown), "none", 0.f},             // beside
        {Ray({0, -5, 0}, kDown), "none", 0.f},            // box behind the origin
        {Ray({0, 0, 0}, kDown), "none", 0.f},             // origin inside
        {Ray({0, 1, 0}, kDown), "box", 0.f},              // origin on the top face, going in
        {Ray({0, 1, 0}, {0, 1, 0}), "none", 0.f},         // on the top face, going away
        {Ray({-5, 0.5f, 0.5f}, {1, 0, 0}), "box", 4.f},   // parallel to two axes, inside their slabs
        {Ray({-5, 1.5f, 0.5f}, {1, 0, 0}), "none", 0.f},  // parallel, above the box
        {Ray({-4, 5, 0}, {1, -1, 0}), "box", std::sqrt(2.f) * 4.f},  // diagonal, in through the top at x = 0
    };
    for (const Case& c : cases) {
        auto hit = physics.Raycast(c.ray, 100.f, LayerTable::Everything);
        std::string name = hit ? hit->object->Name() : "none";
        EXPECT_EQ(name, c.expected) << "origin " << c.ray.origin.x << "," << c.ray.origin.y << ","
                                    << c.ray.origin.z;
        // The distance given for a "none" case is only a filler and is not compared.
        if (hit) {
            EXPECT_NEAR(hit->distance, c.distance, 1e-4f);
        }
    }
}

TEST_F(RaycastFixture, Raycast_RotatedBoxIsFoundByItsTurnedBounds) {
    BoxCollider& bar = Box("bar", {0, 0, 0}, {4, 1, 1});  // long along x
    // The bar reaches 2 along its length and 0.5 across it, so a ray 1.5 off the centre hits only
    // when the long side points its way.
    const Ray alongZ({0, 5, 1.5f}, kDown);
    const Ray alongX({1.5f, 5, 0}, kDown);
    EXPECT_EQ(HitName(alongZ), "none");
    EXPECT_EQ(HitName(alongX), "bar");

    bar.GetTransform().SetEulerAngles({0, 90, 0});  // now long along z
    EXPECT_EQ(HitName(alongZ), "bar");
    EXPECT_EQ(HitName(alongX), "none");

    // Turned by 45 degrees the bounds hold all eight turned corners: half extent (4 + 1) / 2 / sqrt(2).
    bar.GetTransform().SetEulerAngles({0, 45, 0});
    Bounds b = bar.WorldBounds();
    const float half = 2.5f / std::sqrt(2.f);
    // Here half is about 1.77, the same on x and z since both extents mix equally at 45 degrees.
    // The height stays 0.5 because the turn is about y.
    EXPECT_NEAR(b.max.x, half, 1e-5f);
    EXPECT_NEAR(b.min.z, -half, 1e-5f);
    EXPECT_NEAR(b.max.y, 0.5f, 1e-5f);
}

TEST_F(RaycastFixture, Raycast_SkipsDisabledInactiveAndTriggerColliders) {
    SceneObject& parent = engine.CreateObject("parent");
    BoxCollider& top = Box("top", {0, 2, 0}, {2, 1, 2}, 0, &parent);
    Box("floor", {0, 0, 0}, {10, 1, 10});
    const Ray ray({0, 10, 0}, kDown);
    // The starting answer must be "top", or the later switches to "floor" would prove nothing.
    ASSERT_EQ(HitName(ray), "top");

    top.SetEnabled(false);
    EXPECT_EQ(HitName(ray), "floor") << "disabled";
    top.SetEnabled(true);
    EXPECT_EQ(HitName(ray), "top");

    top.GetSceneObject().SetActive(false);
    EXPECT_EQ(HitName(ray), "floor") << "inactive object";
    top.GetSceneObject().SetActive(true);
    parent.SetActive(false);
    EXPECT_EQ(HitName(ray), "floor") << "inactive parent";
    parent.SetActive(true);
    EXPECT_EQ(HitName(ray), "top");

    top.SetTrigger(true);
    EXPECT_EQ(HitName(ray), "floor") << "trigger";
    // The flag belongs to the service and affects later queries too, so it is put back after this
    // check.
    physics.queriesHitTriggers = true;
    EXPECT_EQ(HitName(ray), "top");
    physics.queriesHitTriggers = false;

    top.GetSceneObject().Destroy();
    engine.Step(0.1);
    EXPECT_EQ(HitName(ray), "floor") << "destroyed";
    // The count shows that the destroyed collider has left the service, which a query result alone
    // could not tell from a collider that is merely skipped.
    EXPECT_EQ(physics.ColliderCount(), 1u);
}

TEST_F(RaycastFixture, Raycast_SeesMovesResizesAndLayerChangesAtOnce) {
    SceneObject& parent = engine.CreateObject("parent");
    BoxCollider& box = Box("box", {0, 0, 0}, {1, 1, 1}, kTile, &parent);
    const Ray ray({5, 10, 0}, kDown);
    // A step and a query run first, so anything kept from them would be out of date after the
    // changes below.
    engine.Step(0.1);
    ASSERT_EQ(HitName(ray), "none");

    // No frame passes between the change and the query.
    parent.GetTransform().SetPosition({5, 0, 0});
    EXPECT_EQ(HitName(ray), "box") << "parent moved";
    box.GetSceneObject().SetLayer(kGround);
    EXPECT_EQ(HitName(ray, 100.f, LayerTable::Bit(kTile)), "none") << "layer changed";
    EXPECT_EQ(HitName(ray, 100.f, LayerTable::Bit(kGround)), "box");
    // The box is now centred on world x = 2 and spans 1.5 to 2.5, short of the ray at x = 5. With
    // size 8 it spans -2 to 6 and covers the ray again.
    box.SetCenter({-3, 0, 0});
    EXPECT_EQ(HitName(ray), "none") << "centre moved off the ray";
    box.SetSize({8, 1, 1});
    EXPECT_EQ(HitName(ray), "box") << "grown back under the ray";
}

TEST_F(RaycastFixture, Raycast_FlatTilesSharingAnEdgeGoToTheFirstEnabled) {
    // Zero-thickness tiles, as built from a quad mesh; the ray runs down their shared edge.
    Box("first", {0.5f, 0, 0.5f}, {1, 0, 1}, kTile);
    BoxCollider& second = Box("second", {1.5f, 0, 0.5f}, {1, 0, 1}, kTile);
    // The first tile spans x from 0 to 1 and the second from 1 to 2, so the ray meets both at
    // distance 1 and only the enabling order can decide.
    const Ray edge({1, 1, 0.5f}, kDown);
    EXPECT_EQ(HitName(edge, 10.f, LayerTable::Bit(kTile)), "first");
    EXPECT_EQ(HitName(Ray({1.7f, 1, 0.5f}, kDown), 10.f, LayerTable::Bit(kTile)), "second");

    // Re-enabling makes "first" the later one.
    BoxCollider& first = *engine.Find("first")->GetComponent<BoxCollider>();
    first.SetEnabled(false);
    first.SetEnabled(true);
    EXPECT_EQ(HitName(edge, 10.f, LayerTable::Bit(kTile)), "second");
    (void)second;
}

TEST_F(RaycastFixture, RaycastAll_ListsEveryAcceptedHitNearestFirst) {
    // The boxes are created out of height order, so a list in creation order would fail.
    Box("c", {0, 0.5f, 0}, {2, 1, 2});
    Box("a", {0, 4.5f, 0}, {2, 1, 2});
    Box("skip", {0, 3, 0}, {2, 1, 2}, kTile);
    Box("b", {0, 2, 0}, {2, 1, 2});
    Box("aside", {5, 2, 0}, {2, 1, 2});
    // The skipped box would be hit at 6.5, between a and b, if the mask did not drop it. The limit
    // of 9.2 just lets in c at 9.
    auto hits =
        physics.RaycastAll(Ray({0, 10, 0}, kDown), 9.2f, LayerTable::Everything & ~LayerTable::Bit(kTile));
    std::vector<std::string> names;
    std::vector<float> distances;
    for (auto& h : hits) {
        names.push_back(h.object->Name());
        distances.push_back(h.distance);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(distances, (std::vector<float>{5.f, 7.5f, 9.f}));
    // The nearest top is 5 away, so a limit of 4 gives an empty list.
    EXPECT_TRUE(physics.RaycastAll(Ray({0, 10, 0}, kDown), 4.f, LayerTable::Everything).empty());
}

TEST_F(RaycastFixture, OverlapBox_ListsAcceptedCollidersInEnablingOrder) {
    Box("b", {2, 0, 0}, {1, 1, 1});
    Box("a", {0, 0, 0}, {1, 1, 1});
    Box("tile", {1, 0, 1}, {1, 0, 1}, kTile);
    Box("touching", {3, 0, 0}, {1, 1, 1});  // face to face with the query box only
    Box("zone", {1, 0, 0}, {4, 4, 4}).SetTrigger(true);
    auto names = [&](const Bounds& box, LayerMask mask) {
        std::vector<std::string> out;
        for (auto& c : physics.OverlapBox(box, mask)) out.push_back(c->GetSceneObject().Name());
        return out;
    };
    // The query ends at x = 2.5, exactly where the touching box begins, and a shared face alone is
    // no overlap. The flat tile does count, since it lies inside the query although it has no
    // thickness.
    const Bounds query{{-1, -1, -1}, {2.5f, 1, 2}};
    EXPECT_EQ(names(query, LayerTable::Everything), (std::vector<std::string>{"b", "a", "tile"}));
    EXPECT_EQ(names(query, LayerTable::Bit(kTile)), (std::vector<std::string>{"tile"}));
    physics.queriesHitTriggers = true;
    // The zone joins at the end because it was enabled last, and the tile drops out by its layer.
    EXPECT_EQ(names(query, LayerTable::Bit(0)), (std::vector<std::string>{"b", "a", "zone"}));
}

TEST_F(RaycastFixture, Raycast_UnlimitedDistanceOnALargeScene) {
    // Enough colliders for the spatial grid; rays straight down and level, with no distance limit.
    for (int i = 0; i < 400; ++i)
        Box("t", {static_cast<float>(i % 20), 0, static_cast<float>(i / 20)}, {1, 0, 1});
    Box("target", {7, -3, 7}, {1, 1, 1}, kGround);
    const float inf = std::numeric_limits<float>::infinity();
    // The target lies below the tile at (7, 7), which the mask ignores. The query at (15, 15) has
    // nothing to stop it, so it must end by itself despite the infinite limit.
    EXPECT_EQ(HitName(Ray({7, 50, 7}, kDown), inf, LayerTable::Bit(kGround)), "target");
    EXPECT_EQ(HitName(Ray({15, 50, 15}, kDown), inf, LayerTable::Bit(kGround)), "none")
        << "over the grid, no hit";
    // This ray starts far outside the tiles and runs 3 units below them, so only the target is in
    // its path.
    EXPECT_EQ(HitName(Ray({-100, -3, 7}, {1, 0, 0}), inf, LayerTable::Everything), "target");
}

TEST_F(RaycastFixture, BoxCollider_WithoutSizeFitsTheMeshOfItsRenderer) {
    // A tile quad from x, z = 1..2.3 at height 0.
    auto mesh = std::make_shared<Mesh>();
    mesh->SetVertices({{1, 0, 1}, {1, 0, 2.3f}, {2.3f, 0, 1}, {2.3f, 0, 2.3f}});
    mesh->SetIndices({0, 1, 2, 1, 3, 2});
    SceneObject& tile = engine.CreateObject("tile");
    // The renderer is added before the collider, so its mesh is already there when the collider
    // needs a size.
    tile.AddComponent<MeshRenderer>(mesh, nullptr);
    BoxCollider& fitted = tile.AddComponent<BoxCollider>();
    EXPECT_NEAR(glm::distance(fitted.Center(), glm::vec3(1.65f, 0, 1.65f)), 0.f, 1e-6f);
    EXPECT_NEAR(glm::distance(fitted.Size(), glm::vec3(1.3f, 0, 1.3f)), 0.f, 1e-6f);
    // A unit cube around the origin would end at 0.5, so a hit at x = z = 2 shows that the fitted
    // bounds reach the query.
    EXPECT_EQ(HitName(Ray({2, 1, 2}, kDown)), "tile");

    BoxCollider& plain = engine.CreateObject("plain").AddComponent<BoxCollider>();
    EXPECT_EQ(plain.Size(), glm::vec3(1.f)) << "no renderer: a unit cube";
}

namespace {
// Independent reference: clip the segment [0, maxDistance] against each slab.
bool ReferenceHit(const Ray& ray, const Bounds& b, float maxDistance, float& t) {
    // The values lo and hi bound the part of the ray inside every slab handled so far. Starting lo
    // at 0 rejects boxes behind the origin, whose hi turns negative.
    float lo = 0.f;
    float hi = maxDistance;
    for (int i = 0; i < 3; ++i) {
        float o = ray.origin[i];
        float d = ray.direction[i];
        // A ray parallel to the slab never crosses its faces, so it only has to lie between them.
        // Dividing by zero here could give NaN for an origin on a face.
        if (d == 0.f) {
            if (o < b.min[i] || o > b.max[i]) return false;
            continue;
        }
        float t0 = (b.min[i] - o) / d;
        float t1 = (b.max[i] - o) / d;
        // A negative direction meets the max face first: from y = 5 going down to a box from -1 to
        // 1, t0 = 6 and t1 = 4 are swapped to enter at 4.
        if (t0 > t1) std::swap(t0, t1);
        lo = std::max(lo, t0);
        hi = std::min(hi, t1);
        // Equal values still count, which keeps flat boxes and surfaces exactly at the limit.
        if (lo > hi) return false;
    }
    glm::vec3 p = ray.origin;
    bool inside =
        p.x > b.min.x && p.x < b.max.x && p.y > b.min.y && p.y < b.max.y && p.z > b.min.z && p.z < b.max.z;
    // The comparisons above are strict, so an origin on a face is not inside and is reported with
    // t = 0.
    if (inside) return false;
    t = lo;
    return true;
}
}  // namespace

TEST_F(RaycastFixture, Raycast_AgreesWithBruteForceOverManyBoxes) {
    // Enough boxes for the spatial grid to be built, a few large ones that stay out of its cells, and some
    // that move or switch off between the queries.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> pos(-40.f, 40.f);
    std::uniform_real_distribution<float> height(0.f, 4.f);
    std::uniform_real_distribution<float> size(0.1f, 2.5f);
    std::uniform_real_distribution<float> unit(-1.f, 1.f);
    // A fifth of the boxes hang under groups that move and turn as a whole.
    std::vector<SceneObject*> groups;
    for (int g = 0; g < 10; ++g) groups.push_back(&engine.CreateObject("group"));
    std::vector<BoxCollider*> boxes;
    for (int i = 0; i < 1500; ++i) {
        glm::vec3 s =
            (i % 100 == 0) ? glm::vec3(30.f, 0.5f, 30.f) : glm::vec3(size(rng), size(rng), size(rng));
        // Every fifth box gets a parent, the groups taken in turn: i = 55 gives 11 % 10, group 1.
        // The large slabs have i divisible by 100, so they all hang under group 0 and move
        // together.
        SceneObject* parent = i % 5 == 0 ? groups[static_cast<std::size_t>(i / 5) % groups.size()] : nullptr;
        boxes.push_back(&Box("b" + std::to_string(i), {pos(rng), height(rng), pos(rng)}, s, i % 4, parent));
        boxes.back()->GetTransform().SetEulerAngles({0, 90.f * static_cast<float>(i % 3), 0});
    }
    int hits = 0;
    for (int q = 0; q < 400; ++q) {
        // This happens eight times, at q = 25, 75 and so on up to 375, so queries run both before
        // and after each change. About a quarter of the picked boxes end up disabled, and a later
        // pick may enable them again.
        if (q % 50 == 25) {
            for (int k = 0; k < 30; ++k) {
                BoxCollider* b = boxes[rng() % boxes.size()];
                b->GetTransform().SetPosition({pos(rng) * 1.5f, height(rng), pos(rng) * 1.5f});
                b->SetEnabled(rng() % 4 != 0);
            }
            SceneObject* g = groups[rng() % groups.size()];
            g->GetTransform().SetPosition({pos(rng) * 0.2f, 0.f, pos(rng) * 0.2f});
            g->GetTransform().SetEulerAngles({0, 90.f * static_cast<float>(rng() % 4), 0});
        }
        // Origins spread to 60 while the boxes start within 40, so some rays begin outside the
        // scene.
        glm::vec3 origin{pos(rng) * 1.5f, 20.f + height(rng), pos(rng) * 1.5f};
        glm::vec3 dir = q % 5 == 0 ? kDown : glm::vec3(unit(rng), -1.f, unit(rng));
        if (q % 7 == 0) {  // level rays through the boxes
            dir = glm::vec3(unit(rng), 0.f, unit(rng));
            origin.y = height(rng);
        }
        Ray ray(origin, dir);
        LayerMask mask = q % 3 == 0 ? LayerTable::Everything : (LayerTable::Bit(1) | LayerTable::Bit(2));
        // Steep rays start at y = 20 or higher and the box tops reach at most 4 + 1.25 = 5.25, so
        // the limit of 15 cuts off nearly all of them. Level rays can still hit within it.
        float maxDistance = q % 4 == 0 ? 15.f : 200.f;

        const BoxCollider* expected = nullptr;
        float best = std::numeric_limits<float>::infinity();
        float runnerUp = best;
        for (BoxCollider* b : boxes) {
            if (!b->IsActiveAndEnabled() || !(LayerTable::Bit(b->GetSceneObject().Layer()) & mask)) continue;
            float t = 0.f;
            // The reference counts t in lengths of ray.direction, so comparing it with the hit
            // distance needs Ray to hold a direction of length one.
            if (!ReferenceHit(ray, b->WorldBounds(), maxDistance, t)) continue;
            if (t < best) {
                // The old best becomes the runner-up. A box exactly as near as the best takes the
                // other branch, which makes the gap 0.
                runnerUp = best;
                best = t;
                expected = b;
            } else if (t < runnerUp) {
                runnerUp = t;
            }
        }
        auto hit = physics.Raycast(ray, maxDistance, mask);
        ASSERT_EQ(hit.has_value(), expected != nullptr) << "query " << q;
        if (!hit) continue;
        ++hits;
        EXPECT_NEAR(hit->distance, best, 1e-3f) << "query " << q;
        // When the two nearest boxes are almost equally far, rounding may put either first, so the
        // collider is compared only if the gap is clear. With a single candidate the runner-up
        // stays infinite and the check runs.
        if (runnerUp - best > 1e-3f) {
            EXPECT_EQ(hit->collider.Get(), expected) << "query " << q;
        }
    }
    // Without enough hits the loop could pass on misses alone.
    EXPECT_GT(hits, 100) << "the scene should give the rays plenty to hit";
}
