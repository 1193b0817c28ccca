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
