/*
 * Builds each prop by adding coloured shapes inside a lambda that MeshBuilder::Cached runs only
 * for a name it has not seen. Props with parameters write them into the name, so each size or
 * variant gets its own mesh; lengths are rounded to two decimals there, and sizes that round alike
 * share the first one built. The lambdas finish before Cached returns, so they can capture the
 * arguments by reference.
 */
#include "content/art/PropModels.h"

#include "content/art/MeshBuilder.h"
#include "content/art/Palette.h"

#include "platform/render/Mesh.h"

#include <fmt/format.h>

#include <cmath>
#include <string>

namespace Agrimo {

namespace {

using MeshRef = PropModels::MeshRef;
using P = Palette;

}  // namespace

MeshRef PropModels::Lawn(glm::vec2 extent) {
    return MeshBuilder::Cached(fmt::format("Lawn_{:.2f}x{:.2f}", extent.x, extent.y), [&](MeshBuilder& b) {
        // Meadows far past the farm, so no sky shows round it; the farm itself a step up, in brighter grass.
        b.Box({0.f, -0.8f, 0.f}, {extent.x + 60.f, 0.6f, extent.y + 60.f}, P::Dirt, P::FarmGrassEdge);
        // The far ground's top is at -0.8 + 0.6 = -0.2; this step starts inside it and rises to y
        // = 0, reaching 0.6 past the extent on each side.
        b.BevelBox({0.f, -0.6f, 0.f}, {extent.x + 1.2f, 0.6f, extent.y + 1.2f}, 0.25f, P::Dirt, P::Meadow);
        b.Plate({0.f, 0.002f, 0.f}, extent.x + 0.3f, extent.y + 0.3f, P::FarmGrass);
        // Tufts of grass and small flowers over the meadows round the farm, placed alike on every run.
        std::uint32_t x = 7u;
        for (int i = 0; i < 160; ++i) {
            x = x * 1664525u + 1013904223u;
            // The low bits of such a generator repeat after a few steps, so they are shifted out.
            // u lies in 0..0.9999.
            const float u = float((x >> 8) % 10000u) / 10000.f;
            x = x * 1664525u + 1013904223u;
            const float v = float((x >> 8) % 10000u) / 10000.f;
            const glm::vec3 at{(u - 0.5f) * (extent.x + 24.f), -0.2f, (v - 0.5f) * (extent.y + 24.f)};
            // Keeps the step and a margin round it free, so fewer than 160 pieces may remain. Both
            // numbers are already drawn, so a skipped piece does not shift the later ones.
            if (std::abs(at.x) < 0.5f * extent.x + 1.f && std::abs(at.z) < 0.5f * extent.y + 1.f) continue;
            if (i % 5 == 0)
                b.Sphere(at + glm::vec3(0.f, 0.06f, 0.f), {0.07f, 0.05f, 0.07f}, P::FlowerWhite);
            else
                b.Cone(at, 0.12f, 0.2f, 4, P::GrassDark);
        }
    });
}

MeshRef PropModels::Road(float length) {
    return MeshBuilder::Cached(fmt::format("Road_{:.2f}", length), [&](MeshBuilder& b) {
        b.Plate({0.f, 0.f, 0.f}, 1.5f, length, P::SoilLight);
        for (float x : {-0.3f, 0.3f}) b.Plate({x, 0.003f, 0.f}, 0.22f, length, P::Soil);
    });
}

MeshRef PropModels::GridLines(int columns, int rows, float tile) {
    return MeshBuilder::Cached(fmt::format("GridLines_{}x{}_{:.2f}", columns, rows, tile),
                               [&](MeshBuilder& b) {
                                   const float w = tile * float(columns), d = tile * float(rows), t = 0.035f;
                                   // One line more than there are columns, to close the far edge:
                                   // 4 columns of 1 give lines at -2, -1, 0, 1 and 2.
                                   for (int i = 0; i <= columns; ++i) {
                                       b.Plate({-0.5f * w + tile * float(i), 0.f, 0.f}, t, d, P::White);
                                   }
                                   for (int j = 0; j <= rows; ++j) {
                                       b.Plate({0.f, 0.f, -0.5f * d + tile * float(j)}, w, t, P::White);
                                   }
                               });
}

MeshRef PropModels::TilePlate(float size) {
    return MeshBuilder::Cached(fmt::format("TilePlate_{:.2f}", size), [&](MeshBuilder& b) {
        // BevelBox limits the 0.1 bevel to the height of 0.03, so the edges slope from the top
        // straight down to the base.
        b.BevelBox({0.f, 0.f, 0.f}, {size, 0.03f, size}, 0.1f, P::White, P::White);
    });
}

MeshRef PropModels::Patch(glm::vec2 extent) {
    return MeshBuilder::Cached(fmt::format("Patch_{:.2f}x{:.2f}", extent.x, extent.y), [&](MeshBuilder& b) {
        // The top is at y = 0 and ends 0.03 short on each side, leaving 0.06 between neighbours.
        // The extent must stay above 0.06 for the size to be positive.
        b.Box({0.f, -0.08f, 0.f}, {extent.x - 0.06f, 0.08f, extent.y - 0.06f}, P::White, P::White);
    });
}

MeshRef PropModels::Bush(std::uint32_t seed) {
    return MeshBuilder::Cached(fmt::format("Bush{}", seed % 3), [&](MeshBuilder& b) {
        // The same remainder as in the name: seeds 4 and 7 both mean Bush1, so the shape must not
        // depend on the full seed. Variant 1 has no berry.
        const std::uint32_t s = seed % 3;
        b.Blob({0.f, 0.18f, 0.f}, {0.3f, 0.22f, 0.28f}, 0.15f, 31u + s, P::Bush);
        b.Blob({0.18f, 0.14f, 0.08f}, {0.18f, 0.15f, 0.18f}, 0.15f, 37u + s, P::Leaf);
        if (s != 1) b.Sphere({-0.1f, 0.34f, -0.12f}, {0.04f, 0.04f, 0.04f}, P::AppleRed);
    });
}

MeshRef PropModels::Rock(std::uint32_t seed) {
    return MeshBuilder::Cached(fmt::format("Rock{}", seed % 3), [&](MeshBuilder& b) {
        const std::uint32_t s = seed % 3;
        // A centre at 0.08 with an upright radius of 0.16 sinks the bottom 0.08 below the ground.
        // The variants are 0.24, 0.28 and 0.32 in x radius.
        b.Blob({0.f, 0.08f, 0.f}, {0.24f + 0.04f * float(s), 0.16f, 0.2f}, 0.22f, 51u + s, P::Rock);
        b.Blob({0.2f, 0.04f, 0.1f}, {0.1f, 0.08f, 0.1f}, 0.2f, 57u + s, P::RockDark);
    });
}

MeshRef PropModels::Stump() {
    return MeshBuilder::Cached("Stump", [](MeshBuilder& b) {
        b.Frustum({0.f, 0.f, 0.f}, 0.16f, 0.13f, 0.16f, 7, P::Bark, P::Wood);
        b.Box({0.12f, 0.f, 0.f}, {0.14f, 0.05f, 0.06f}, P::Bark);
    });
}

MeshRef PropModels::Pine() {
    return MeshBuilder::Cached("Pine", [](MeshBuilder& b) {
        b.Cylinder({0.f, 0.f, 0.f}, 0.06f, 0.2f, 5, P::Bark, P::Bark);
        // The tiers overlap: this cone starts below the trunk's top at 0.2, and the next starts at
        // 0.42, below this one's tip at 0.57.
        b.Cone({0.f, 0.15f, 0.f}, 0.34f, 0.42f, 7, P::LeafDark);
        b.Cone({0.f, 0.42f, 0.f}, 0.26f, 0.36f, 7, P::Leaf);
    });
}

MeshRef PropModels::SignBoard() {
    return MeshBuilder::Cached("SignBoard", [](MeshBuilder& b) {
        // The origin lies within the board, 1.5 above the foot of the post. The post ends at -0.3,
        // hidden inside the board, which begins at -0.45.
        b.Box({0.f, -1.5f, 0.f}, {0.1f, 1.2f, 0.1f}, P::WoodDark, P::WoodDark);
        b.BevelBox({0.f, -0.45f, 0.f}, {1.1f, 0.7f, 0.12f}, 0.06f, P::WoodDark, P::WoodDark);
        b.Box({0.f, -0.4f, -0.065f}, {0.98f, 0.6f, 0.01f}, P::SignBoard);
    });
}

MeshRef PropModels::Padlock() {
    return MeshBuilder::Cached("Padlock", [](MeshBuilder& b) {
        b.Frustum({-0.27f, -0.12f, -0.1f}, 0.09f, 0.09f, 0.03f, 8, P::RockDark, P::RockDark);
        // Turned 90 degrees about x, the cylinder's axis points along z, so it stands up as a
        // disc. Without the reset after it the body would be turned too.
        b.Place({-0.27f, 0.f, -0.1f}, {90.f, 0.f, 0.f});
        b.Cylinder({0.f, -0.02f, 0.f}, 0.07f, 0.04f, 8, P::RockDark, P::RockDark);
        b.ResetPlacement();
        b.BevelBox({-0.27f, -0.3f, -0.1f}, {0.26f, 0.2f, 0.08f}, 0.03f, P::GoldDark, P::Gold);
        b.Box({-0.27f, -0.23f, -0.145f}, {0.04f, 0.07f, 0.01f}, P::Black);
    });
}

MeshRef PropModels::OpenSign() {
    // A green tick: the expansion can be opened.
    return MeshBuilder::Cached("OpenSign", [](MeshBuilder& b) {
        const glm::vec4 green{0.3f, 0.8f, 0.35f, 1.f};
        b.Place({-0.36f, -0.24f, -0.1f}, {0.f, 0.f, 45.f});
        b.Box({0.f, 0.f, 0.f}, {0.08f, 0.18f, 0.06f}, green);
        // Replaces the first stroke's placement, so the angles do not add up. This stroke leans to
        // +x and ends near x = 0, y = 0.
        b.Place({-0.22f, -0.26f, -0.1f}, {0.f, 0.f, -40.f});
        b.Box({0.f, 0.f, 0.f}, {0.08f, 0.34f, 0.06f}, green);
        b.ResetPlacement();
    });
}

MeshRef PropModels::RockPile() {
    return MeshBuilder::Cached("RockPile", [](MeshBuilder& b) {
        b.Blob({0.f, 0.14f, 0.f}, {0.4f, 0.3f, 0.36f}, 0.2f, 61u, P::Rock);
        b.Blob({0.3f, 0.08f, -0.25f}, {0.2f, 0.16f, 0.18f}, 0.2f, 62u, P::RockDark);
        b.Blob({-0.3f, 0.06f, 0.26f}, {0.18f, 0.13f, 0.2f}, 0.2f, 63u, P::RockDark);
        b.Blob({-0.26f, 0.05f, -0.3f}, {0.12f, 0.09f, 0.12f}, 0.2f, 64u, P::Rock);
        b.Cone({0.35f, 0.f, 0.3f}, 0.08f, 0.14f, 4, P::GrassDark);
    });
}

MeshRef PropModels::TruckBody() {
    return MeshBuilder::Cached("TruckBody", [](MeshBuilder& b) {
        // Chassis, cargo bed with crates, cab with windows, lights.
        b.Box({0.f, 0.2f, 0.f}, {2.2f, 0.14f, 0.9f}, P::Tyre, P::Tyre);
        b.BevelBox({-0.35f, 0.34f, 0.f}, {1.45f, 0.14f, 1.f}, 0.04f, P::TruckBody, P::TruckBody);
        for (float z : {-0.47f, 0.47f}) b.Box({-0.35f, 0.48f, z}, {1.45f, 0.22f, 0.06f}, P::TruckBody);
        b.Box({-1.05f, 0.48f, 0.f}, {0.06f, 0.22f, 1.f}, P::TruckBody);
        // The truck faces +x. The cab starts at x = 0.43, just clear of the bed, which ends at
        // 0.375.
        b.BevelBox({0.78f, 0.34f, 0.f}, {0.7f, 0.72f, 0.98f}, 0.1f, P::TruckCab, P::TruckCab);
        // Side windows just proud of the cab's sides and below its rounded roof edge, so that seen from
        // above they leave no light frame round the roof (where the truck's hand points).
        b.Box({0.92f, 0.66f, 0.f}, {0.36f, 0.24f, 0.995f}, P::Glass);
        b.Box({1.14f, 0.7f, 0.f}, {0.02f, 0.24f, 0.8f}, P::Glass);
        for (float z : {-0.34f, 0.34f}) b.Box({1.14f, 0.42f, z}, {0.03f, 0.1f, 0.14f}, P::Cream);
        b.Box({1.14f, 0.24f, 0.f}, {0.08f, 0.1f, 1.f}, P::Hubcap);
    });
}

MeshRef PropModels::Wheel() {
    return MeshBuilder::Cached("Wheel", [](MeshBuilder& b) {
        // The axle is turned onto z and runs through the origin, so a turn about z spins the wheel
        // in place. The hub is 0.02 longer and shows 0.01 on each side.
        b.Place({0.f, 0.f, 0.f}, {90.f, 0.f, 0.f});
        b.Cylinder({0.f, -0.09f, 0.f}, 0.22f, 0.18f, 10, P::Tyre, P::Tyre);
        b.Cylinder({0.f, -0.1f, 0.f}, 0.1f, 0.2f, 6, P::Hubcap, P::Hubcap);
        b.ResetPlacement();
    });
}

MeshRef PropModels::Crate() {
    return MeshBuilder::Cached("Crate", [](MeshBuilder& b) {
        b.BevelBox({0.f, 0.f, 0.f}, {0.36f, 0.3f, 0.36f}, 0.03f, P::WoodDark, P::Wood);
        // The crate is solid, so the fruit is sunk into its top at 0.3: this one spans 0.26 to
        // 0.40.
        b.Sphere({-0.06f, 0.33f, 0.04f}, {0.07f, 0.07f, 0.07f}, P::AppleRed);
        b.Sphere({0.07f, 0.33f, -0.05f}, {0.07f, 0.07f, 0.07f}, P::TomatoRed);
        b.Sphere({0.06f, 0.33f, 0.08f}, {0.06f, 0.06f, 0.06f}, P::Unripe);
    });
}

}  // namespace Agrimo
