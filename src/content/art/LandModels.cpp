/*
 * Builds the low-poly meshes of the lands from boxes, cones, spheres and blobs. Each method gives
 * MeshBuilder::Cached a key and a function that adds the shapes, so the key has to name everything
 * the shape depends on; the sized meshes put their extents into it. Height 0 is the top of the
 * ground: slabs, floors and banks reach down from it and props stand on it. A box is placed by the
 * middle of its underside, a sphere by its centre.
 */
#include "content/art/LandModels.h"

#include "content/art/MeshBuilder.h"
#include "content/art/Palette.h"

#include "platform/render/Mesh.h"

#include <fmt/format.h>

#include <cmath>
#include <string>

namespace Agrimo {

namespace {

using MeshRef = LandModels::MeshRef;
using P = Palette;

// Scales the colour and leaves alpha alone; a factor below 1 darkens.
glm::vec4 Shade(const glm::vec4& c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}

}  // namespace

// The key holds the look's name but not its colours, so two looks of the same name and size share
// one mesh. Extents are rounded to three decimals there.
MeshRef LandModels::Slab(const SlabLook& look, glm::vec2 extent) {
    return MeshBuilder::Cached(
        fmt::format("Slab{}_{:.3f}x{:.3f}", look.name, extent.x, extent.y), [&](MeshBuilder& b) {
            b.BevelBox({0.f, -SlabHeight, 0.f}, {extent.x, SlabHeight, extent.y}, Bevel, P::Dirt, look.top);
        });
}

MeshRef LandModels::Joint(const SlabLook& look, glm::vec2 extent) {
    // A hair lower than the slabs it joins, so the overlapping tops never flicker.
    return MeshBuilder::Cached(
        fmt::format("Joint{}_{:.3f}x{:.3f}", look.name, extent.x, extent.y), [&](MeshBuilder& b) {
            // Starts at the same depth as a slab but is 0.003 less high, which puts its top at
            // -0.003.
            b.Box({0.f, -SlabHeight, 0.f}, {extent.x, SlabHeight - 0.003f, extent.y}, P::Dirt, look.top);
        });
}

// One mesh for one cell, the same for all cells of a look, and its size does not follow the tile.
// The name alone is the key, as both the decoration and the tuft colour come from the look.
MeshRef LandModels::Dressing(const SlabLook& look) {
    return MeshBuilder::Cached(fmt::format("Dressing{}", look.name), [&](MeshBuilder& b) {
        const glm::vec4 tuft = Shade(look.top, 0.82f);
        switch (look.decoration) {
            case SlabLook::Decoration::Furrows:
                // Furrows across the field.
                for (int i = -1; i <= 1; ++i) {
                    // Three ridges along x, at z -0.32, 0 and 0.32.
                    b.Box({0.f, 0.f, 0.32f * float(i)}, {0.95f, 0.025f, 0.08f}, P::SoilDark);
                }
                break;
            case SlabLook::Decoration::Straw:
                for (int i = 0; i < 6; ++i) {
                    // Steps of 1.1 radians spread six straws once round the cell, the last at 5.5,
                    // short of the full circle at 6.28.
                    const float a = 1.1f * float(i);
                    b.Box({0.42f * std::cos(a), 0.f, 0.4f * std::sin(a)}, {0.07f, 0.02f, 0.03f}, P::Straw);
                }
                break;
            case SlabLook::Decoration::Tufts:
                for (int i = 0; i < 5; ++i) {
                    // Five tufts 1.3 radians apart, from 0.4 to 5.6, so none lands on another.
                    const float a = 1.3f * float(i) + 0.4f;
                    b.Cone({0.4f * std::cos(a), 0.f, 0.38f * std::sin(a)}, 0.05f, 0.09f, 4, tuft);
                }
                break;
        }
    });
}

MeshRef LandModels::Hive() {
    return MeshBuilder::Cached("Hive", [](MeshBuilder& b) {
        b.BevelBox({0.f, 0.f, 0.f}, {0.52f, 0.07f, 0.52f}, 0.02f, P::WoodDark, P::Wood);
        // Five radii for four rings: each ring ends with the radius the next one starts with, so
        // the wall has no steps. The array must stay one longer than the loop.
        const float r[] = {0.27f, 0.29f, 0.27f, 0.22f, 0.12f};
        float y = 0.07f;
        for (int i = 0; i < 4; ++i) {
            const glm::vec4 c = i % 2 == 0 ? P::HiveGold : P::HiveDark;
            b.Frustum({0.f, y, 0.f}, r[i], r[i + 1], 0.11f, 9, c, c);
            y += 0.11f;
        }
        // After four rings of 0.11 on the 0.07 foot, y is 0.51, and the cap closes the opening
        // there.
        b.Sphere({0.f, y, 0.f}, {0.1f, 0.06f, 0.1f}, P::HiveGold);
        // The entrance faces the camera.
        b.Box({0.f, 0.09f, -0.26f}, {0.12f, 0.07f, 0.05f}, P::Black);
    });
}

MeshRef LandModels::Bee() {
    return MeshBuilder::Cached("Bee", [](MeshBuilder& b) {
        b.Sphere({0.f, 0.f, 0.f}, {0.05f, 0.045f, 0.07f}, P::BeeYellow);
        // The stripe is 0.002 wider and higher than the body, whose full size is 0.1 by 0.09, so
        // it shows all round.
        b.Box({0.f, -0.046f, 0.f}, {0.102f, 0.092f, 0.025f}, P::Black);
        b.Box({0.f, 0.03f, 0.f}, {0.16f, 0.01f, 0.05f}, P::White);
    });
}

MeshRef LandModels::FlowerPatch() {
    return MeshBuilder::Cached("FlowerPatch", [](MeshBuilder& b) {
        // All flowers stand at least 0.42 from the middle, which leaves room for the hive, tree or
        // cow that shares the cell.
        const glm::vec3 at[] = {{-0.38f, 0, -0.3f}, {0.36f, 0, -0.36f}, {0.4f, 0, 0.3f},
                                {-0.34f, 0, 0.36f}, {-0.42f, 0, 0.02f}, {0.05f, 0, -0.42f}};
        const glm::vec4 heads[] = {P::FlowerPink, P::FlowerWhite, P::FlowerPurple};
        // Six flowers over three colours: i % 3 uses each colour twice.
        for (int i = 0; i < 6; ++i) {
            b.Cylinder(at[i], 0.012f, 0.1f, 4, P::Stem, P::Stem);
            b.Sphere(at[i] + glm::vec3(0.f, 0.11f, 0.f), {0.045f, 0.03f, 0.045f}, heads[i % 3],
                     MeshBuilder::Detail::Low);
            b.Sphere(at[i] + glm::vec3(0.f, 0.13f, 0.f), {0.018f, 0.015f, 0.018f}, P::BeeYellow,
                     MeshBuilder::Detail::Low);
        }
    });
}

MeshRef LandModels::WheatBunch() {
    return MeshBuilder::Cached("WheatBunch", [](MeshBuilder& b) {
        const glm::vec2 at[] = {{0.f, 0.f},       {0.09f, 0.05f},  {-0.08f, 0.06f}, {0.05f, -0.09f},
                                {-0.07f, -0.07f}, {0.12f, -0.03f}, {-0.12f, 0.f}};
        for (int i = 0; i < 7; ++i) {
            // Heights repeat as 0.26, 0.29 and 0.32. The ear reaches 0.075 below its centre, which
            // lies 0.05 above the stalk's end, so the two overlap. Each ear gets its own seed, 7
            // to 13, and with it its own shape.
            const float h = 0.26f + 0.03f * float(i % 3);
            const glm::vec3 base{at[i].x, 0.f, at[i].y};
            b.Cylinder(base, 0.012f, h, 4, P::Stem, P::Stem);
            b.Blob(base + glm::vec3(0.f, h + 0.05f, 0.f), {0.03f, 0.075f, 0.03f}, 0.1f, 7u + unsigned(i),
                   i % 2 ? P::Wheat : P::WheatDark, MeshBuilder::Detail::Low);
        }
        b.Cone({0.f, 0.f, 0.f}, 0.12f, 0.12f, 5, P::Stem);
    });
}

MeshRef LandModels::Coop() {
    return MeshBuilder::Cached("Coop", [](MeshBuilder& b) {
        const float w = 0.42f, d = 0.34f, h = 0.26f;
        b.Box({0.f, 0.f, 0.f}, {w, h, d}, P::BarnRed, P::BarnRed);
        // A pitched roof with its ridge along x, overhanging a little.
        const float rw = 0.5f * w + 0.04f, rd = 0.5f * d + 0.05f, ridge = h + 0.16f;
        b.Quad({-rw, h, -rd}, {-rw, ridge, 0.f}, {rw, ridge, 0.f}, {rw, h, -rd}, P::Roof);
        b.Quad({-rw, h, rd}, {rw, h, rd}, {rw, ridge, 0.f}, {-rw, ridge, 0.f}, P::Roof);
        b.Triangle({-0.5f * w, h, -0.5f * d}, {-0.5f * w, ridge - 0.02f, 0.f}, {-0.5f * w, h, 0.5f * d},
                   P::BarnRed);
        b.Triangle({0.5f * w, h, -0.5f * d}, {0.5f * w, h, 0.5f * d}, {0.5f * w, ridge - 0.02f, 0.f},
                   P::BarnRed);
        // The door stands out 0.015 from the wall, or it would be hidden in it.
        b.Box({0.f, 0.f, -0.5f * d - 0.005f}, {0.12f, 0.16f, 0.02f}, P::Black);
        b.Box({0.f, 0.f, -0.5f * d - 0.1f}, {0.08f, 0.015f, 0.18f}, P::Wood);
    });
}

MeshRef LandModels::Chicken() {
    return MeshBuilder::Cached("Chicken", [](MeshBuilder& b) {
        for (float x : {-0.04f, 0.04f}) b.Cylinder({x, 0.f, 0.f}, 0.012f, 0.07f, 4, P::Beak, P::Beak);
        b.Sphere({0.f, 0.15f, 0.f}, {0.11f, 0.1f, 0.13f}, P::White);
        b.Cone({0.f, 0.17f, -0.11f}, 0.06f, 0.1f, 5, P::Cream);
        b.Sphere({0.f, 0.26f, 0.09f}, {0.07f, 0.075f, 0.07f}, P::White);
        b.Box({0.f, 0.32f, 0.09f}, {0.02f, 0.04f, 0.07f}, P::Comb);
        // A cone points up; the placement turns the beak by 90 degrees to point along +z. It holds
        // for every shape that follows, so it must be reset before the eyes are added.
        b.Place({0.f, 0.26f, 0.15f}, {90.f, 0.f, 0.f});
        b.Cone({0.f, 0.f, 0.f}, 0.025f, 0.06f, 4, P::Beak);
        b.ResetPlacement();
        for (float x : {-0.035f, 0.035f}) b.Box({x, 0.28f, 0.15f}, {0.015f, 0.02f, 0.01f}, P::Black);
        b.Box({0.f, 0.22f, 0.15f}, {0.02f, 0.04f, 0.02f}, P::Comb);
    });
}

MeshRef LandModels::Trough() {
    return MeshBuilder::Cached("Trough", [](MeshBuilder& b) {
        // The second colour is the top's, which makes a solid box look like a trough full of
        // straw.
        b.Box({0.f, 0.f, 0.f}, {0.3f, 0.08f, 0.12f}, P::WoodDark, P::Straw);
    });
}

MeshRef LandModels::FenceCorner() {
    // Posts and rails along two sides of a cell (-x and +z), framing the land without hiding it.
    return MeshBuilder::Cached("FenceCorner", [](MeshBuilder& b) {
        const float e = 0.47f;
        // Four posts on each side, at -0.47, -0.157, 0.157 and 0.47.
        for (int i = 0; i < 4; ++i) {
            const float t = -e + 2.f * e * float(i) / 3.f;
            b.Box({-e, 0.f, t}, {0.04f, 0.16f, 0.04f}, P::WoodDark, P::Wood);
            b.Box({t, 0.f, e}, {0.04f, 0.16f, 0.04f}, P::WoodDark, P::Wood);
        }
        b.Box({-e, 0.1f, 0.f}, {0.02f, 0.03f, 2.f * e}, P::Wood);
        b.Box({0.f, 0.1f, e}, {2.f * e, 0.03f, 0.02f}, P::Wood);
    });
}

MeshRef LandModels::Cow() {
    return MeshBuilder::Cached("Cow", [](MeshBuilder& b) {
        for (float x : {-0.1f, 0.1f}) {
            for (float z : {-0.16f, 0.16f}) b.Box({x, 0.f, z}, {0.07f, 0.17f, 0.07f}, P::White, P::White);
        }
        // The body starts at 0.15 and the legs end at 0.17, so no gap shows between them.
        b.BevelBox({0.f, 0.15f, 0.f}, {0.32f, 0.22f, 0.48f}, 0.05f, P::White, P::White);
        // The spots stand out 0.005 from the hide, the first at the sides and the second at the
        // top; flush faces would flicker.
        b.Box({0.f, 0.24f, 0.05f}, {0.33f, 0.1f, 0.14f}, P::CowSpot);
        b.Box({0.06f, 0.3f, -0.14f}, {0.2f, 0.075f, 0.1f}, P::CowSpot);
        b.Cone({0.f, 0.33f, -0.24f}, 0.025f, 0.14f, 4, P::White);
        // The head, towards +z.
        b.BevelBox({0.f, 0.28f, 0.3f}, {0.2f, 0.18f, 0.16f}, 0.03f, P::White, P::White);
        b.Box({0.f, 0.26f, 0.385f}, {0.17f, 0.08f, 0.04f}, P::CowNose);
        for (float x : {-0.05f, 0.05f}) b.Box({x, 0.37f, 0.39f}, {0.025f, 0.03f, 0.01f}, P::Black);
        // The sign mirrors horn and ear: the horn leans 30 degrees outwards on its side. The ear
        // comes after the reset and stays level.
        for (float s : {-1.f, 1.f}) {
            b.Place({0.1f * s, 0.45f, 0.28f}, {0.f, 0.f, -30.f * s});
            b.Cone({0.f, 0.f, 0.f}, 0.022f, 0.08f, 4, P::Horn);
            b.ResetPlacement();
            b.Box({0.14f * s, 0.4f, 0.26f}, {0.08f, 0.03f, 0.05f}, P::CowSpot);
        }
    });
}

MeshRef LandModels::AppleTree() {
    return MeshBuilder::Cached("AppleTree", [](MeshBuilder& b) {
        // The trunk ends at 0.4, inside the big blob, which reaches down to about 0.32. The seeds
        // are fixed, so the tree has the same shape in every run.
        b.Frustum({0.f, 0.f, 0.f}, 0.085f, 0.06f, 0.4f, 6, P::Bark, P::Bark);
        b.Blob({0.f, 0.62f, 0.f}, {0.38f, 0.3f, 0.38f}, 0.12f, 3u, P::Leaf);
        b.Blob({0.2f, 0.52f, -0.12f}, {0.2f, 0.17f, 0.2f}, 0.1f, 5u, P::LeafLight);
        b.Blob({-0.18f, 0.56f, 0.1f}, {0.2f, 0.18f, 0.2f}, 0.1f, 8u, P::LeafLight);
        b.Blob({0.f, 0.84f, 0.02f}, {0.2f, 0.14f, 0.2f}, 0.1f, 11u, P::LeafLight);
    });
}

MeshRef LandModels::TomatoPlant() {
    return MeshBuilder::Cached("TomatoPlant", [](MeshBuilder& b) {
        b.Box({0.f, 0.f, 0.f}, {0.03f, 0.5f, 0.03f}, P::Wood);
        // Three leaf blobs, narrower and lighter towards the top, hide most of the stake. The
        // fruit positions in DressTomato are fitted to them.
        b.Blob({0.f, 0.16f, 0.f}, {0.16f, 0.1f, 0.16f}, 0.2f, 21u, P::LeafDark);
        b.Blob({0.02f, 0.3f, 0.02f}, {0.14f, 0.09f, 0.14f}, 0.2f, 22u, P::Leaf);
        b.Blob({-0.01f, 0.43f, 0.f}, {0.1f, 0.07f, 0.1f}, 0.2f, 23u, P::LeafLight);
    });
}

MeshRef LandModels::Fruit() {
    return MeshBuilder::Cached("Fruit", [](MeshBuilder& b) {
        // White throughout, because the colour comes from the renderer's tint as the fruit ripens.
        b.Sphere({0.f, 0.f, 0.f}, {0.075f, 0.07f, 0.075f}, P::White);
        b.Box({0.f, 0.065f, 0.f}, {0.012f, 0.03f, 0.012f}, P::White);
    });
}

MeshRef LandModels::Fish() {
    return MeshBuilder::Cached("Fish", [](MeshBuilder& b) {
        // Centred on the origin instead of standing on it, so the object's height is the fish's
        // depth. The head points along +z.
        b.Sphere({0.f, 0.f, 0.f}, {0.07f, 0.08f, 0.17f}, P::FishOrange);
        b.Sphere({0.f, -0.03f, 0.02f}, {0.055f, 0.05f, 0.12f}, P::FishBelly);
        // The tail fin, behind (-z), and a dorsal fin.
        b.Triangle({0.f, 0.f, -0.14f}, {0.f, 0.09f, -0.26f}, {0.f, -0.09f, -0.26f}, P::FishOrange);
        b.Triangle({0.f, 0.07f, 0.05f}, {0.f, 0.13f, -0.05f}, {0.f, 0.07f, -0.08f}, P::FishOrange);
        for (float x : {-0.055f, 0.055f}) b.Box({x, 0.02f, 0.11f}, {0.02f, 0.025f, 0.025f}, P::Black);
    });
}

MeshRef LandModels::PondFloor(glm::vec2 extent) {
    return MeshBuilder::Cached(
        fmt::format("PondFloor_{:.3f}x{:.3f}", extent.x, extent.y), [&](MeshBuilder& b) {
            // The top lies at -0.14, which leaves 0.09 of depth below the water at -0.05.
            b.Box({0.f, -SlabHeight, 0.f}, {extent.x, SlabHeight - 0.14f, extent.y}, P::Dirt, P::PondFloor);
        });
}

MeshRef LandModels::WaterSurface(glm::vec2 extent) {
    return MeshBuilder::Cached(fmt::format("Water_{:.3f}x{:.3f}", extent.x, extent.y), [&](MeshBuilder& b) {
        b.Plate({0.f, -0.05f, 0.f}, extent.x, extent.y, P::White);
    });
}

MeshRef LandModels::Bank(float length) {
    return MeshBuilder::Cached(fmt::format("Bank_{:.3f}", length), [&](MeshBuilder& b) {
        // The depth of 0.16 has to match kBankWidth in LandDressing.
        b.Box({0.f, -SlabHeight, 0.f}, {length, SlabHeight, 0.16f}, P::Dirt, P::Grass);
        // A strip on the -z side, which faces the water. It runs from -0.06 to -0.02 and so covers
        // the water line at -0.05.
        b.Box({0.f, -0.06f, -0.07f}, {length, 0.04f, 0.03f}, P::Bank, P::Bank);
    });
}

MeshRef LandModels::BankCorner() {
    return MeshBuilder::Cached("BankCorner", [](MeshBuilder& b) {
        // Square, so it closes any corner without being turned.
        b.Box({0.f, -SlabHeight, 0.f}, {0.16f, SlabHeight, 0.16f}, P::Dirt, P::Grass);
        b.Cone({0.f, 0.f, 0.f}, 0.04f, 0.08f, 4, P::GrassDark);
    });
}

MeshRef LandModels::Reeds() {
    return MeshBuilder::Cached("Reeds", [](MeshBuilder& b) {
        for (int i = 0; i < 4; ++i) {
            // The stems alternate between x -0.02 and 0.02, and each head sinks a little over its
            // stem's end.
            const glm::vec3 at{0.04f * float(i % 2) - 0.02f, 0.f, 0.05f * float(i) - 0.08f};
            b.Cylinder(at, 0.01f, 0.18f + 0.04f * float(i % 3), 4, P::Stem, P::Stem);
            b.Sphere(at + glm::vec3(0.f, 0.2f + 0.04f * float(i % 3), 0.f), {0.018f, 0.04f, 0.018f}, P::Bark);
        }
    });
}

}  // namespace Agrimo
