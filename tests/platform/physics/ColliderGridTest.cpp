#include "platform/physics/ColliderGrid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace platform;

// The index must actually narrow a query down, or every ray costs a scan of the scene.
TEST(ColliderGrid, ShortRaysAndSmallBoxesVisitOnlyNearbyCandidates) {
    ColliderGrid grid;
    for (int z = 0; z < 40; ++z) {
        for (int x = 0; x < 40; ++x) {
            grid.Add(Bounds::FromCenterSize({x + 0.5f, 0.f, z + 0.5f}, {1.f, 0.f, 1.f}));
        }
    }
    auto ground = grid.Add(Bounds{{-10, -1, -10}, {50, 0, 50}});
    grid.Maintain();
    ASSERT_GT(grid.CellCount(), 100u);
    EXPECT_EQ(grid.SideCount(), 1u) << "only the ground is too large for the cells";

    std::vector<std::uint32_t> seen;
    PreparedRay down(Ray({12.3f, 1.f, 30.7f}, {0, -1, 0}));
    grid.VisitRay(down, 10.f, [&](std::uint32_t id) {
        seen.push_back(id);
        return 10.f;
    });
    EXPECT_LT(seen.size(), 12u);
    EXPECT_NE(std::find(seen.begin(), seen.end(), 30u * 40u + 12u), seen.end()) << "the tile under the ray";
    EXPECT_NE(std::find(seen.begin(), seen.end(), ground), seen.end());

    seen.clear();
    grid.VisitBox(Bounds{{5.2f, -1, 5.2f}, {6.8f, 1, 6.8f}}, [&](std::uint32_t id) { seen.push_back(id); });
    EXPECT_LT(seen.size(), 30u);
    for (std::uint32_t id : {5u * 40u + 5u, 5u * 40u + 6u, 6u * 40u + 5u, 6u * 40u + 6u}) {
        EXPECT_NE(std::find(seen.begin(), seen.end(), id), seen.end()) << id;
    }

    // Removing a box renames the last one; the renamed box is still found where it lies.
    grid.SwapRemove(0);
    seen.clear();
    grid.VisitBox(Bounds{{-9, -0.5f, -9}, {49, 0.5f, 49}}, [&](std::uint32_t id) { seen.push_back(id); });
    EXPECT_EQ(seen.size(), grid.Size());
    seen.clear();
    grid.VisitRay(PreparedRay(Ray({-5, 1, -5}, {0, -1, 0})), 10.f, [&](std::uint32_t id) {
        seen.push_back(id);
        return 10.f;
    });
    EXPECT_EQ(seen, (std::vector<std::uint32_t>{0u})) << "the ground now has id 0";
}

// Boxes stacked in a few crowded cells (as objects spawned at one point are), some spanning several cells,
// then removed and moved in a mixed order: every query still visits exactly the boxes that lie there.
TEST(ColliderGrid, CrowdedCellsStayExactThroughManyRemovalsAndMoves) {
    ColliderGrid grid;
    std::vector<Bounds> boxes;  // the expected box of each id
    auto add = [&](const Bounds& b) {
        EXPECT_EQ(grid.Add(b), boxes.size());
        boxes.push_back(b);
    };
    for (int i = 0; i < 300; ++i) {
        const float x = static_cast<float>(i % 3) * 10.f;
        const float w = i % 7 == 0 ? 3.f : 1.f;  // every seventh covers several cells
        add(Bounds::FromCenterSize({x + 0.5f, 0.f, 0.5f}, {w, 1.f, w}));
    }
    for (int i = 0; i < 20; ++i) add(Bounds::FromCenterSize({i * 1.5f, 0.f, 8.f}, {1.f, 1.f, 1.f}));
    grid.Maintain();
    ASSERT_GT(grid.CellCount(), 1u);

    auto remove = [&](std::uint32_t id) {
        grid.SwapRemove(id);
        boxes[id] = boxes.back();
        boxes.pop_back();
    };
    for (std::uint32_t k = 0; k < 200; ++k) remove((k * 37u) % static_cast<std::uint32_t>(boxes.size()));
    for (std::uint32_t id = 0; id < boxes.size(); id += 5) {
        boxes[id] = Bounds::FromCenterSize({20.5f, 0.f, 8.f}, {1.f, 1.f, 1.f});
        grid.Set(id, boxes[id]);
    }
    ASSERT_EQ(grid.Size(), boxes.size());

    auto expectSame = [&](const Bounds& query) {
        std::vector<std::uint32_t> seen, want;
        grid.VisitBox(query, [&](std::uint32_t id) {
            if (grid.Box(id).Overlaps(query)) seen.push_back(id);
        });
        for (std::uint32_t id = 0; id < boxes.size(); ++id) {
            EXPECT_EQ(grid.Box(id), boxes[id]) << id;
            if (boxes[id].Overlaps(query)) want.push_back(id);
        }
        std::sort(seen.begin(), seen.end());
        EXPECT_EQ(seen, want);
    };
    for (float x : {0.5f, 10.5f, 20.5f}) {
        expectSame(Bounds::FromCenterSize({x, 0.f, 0.5f}, {0.2f, 0.2f, 0.2f}));
        expectSame(Bounds::FromCenterSize({x, 0.f, 8.f}, {0.2f, 0.2f, 0.2f}));
    }
    expectSame(Bounds{{-5.f, -1.f, -5.f}, {40.f, 1.f, 12.f}});

    // A ray down onto the crowded cell meets every box stacked there.
    std::vector<std::uint32_t> hit, want;
    PreparedRay down(Ray({10.5f, 5.f, 0.5f}, {0, -1, 0}));
    grid.VisitRay(down, 20.f, [&](std::uint32_t id) {
        float t = 0.f;
        if (ColliderGrid::IntersectRay(down, grid.Box(id), 20.f, t)) hit.push_back(id);
        return 20.f;
    });
    for (std::uint32_t id = 0; id < boxes.size(); ++id) {
        float t = 0.f;
        if (ColliderGrid::IntersectRay(down, boxes[id], 20.f, t)) want.push_back(id);
    }
    std::sort(hit.begin(), hit.end());
    EXPECT_FALSE(want.empty());
    EXPECT_EQ(hit, want);
}
