/*
 * Turns an icon name into a small item mesh. A table maps each known name to a build function, and
 * related items share one shape routine with different colours, as wheat and golden wheat do. A
 * request goes through the mesh cache under a prefixed name, and the table is consulted inside the
 * build callback, where a name without an entry gets a plain gem.
 */
#include "content/art/ItemModels.h"

#include "content/art/MeshBuilder.h"
#include "content/art/Palette.h"

#include "platform/render/Mesh.h"

#include <glm/gtc/constants.hpp>

#include <cmath>
#include <functional>
#include <map>
#include <string>

namespace Agrimo {

namespace {

using P = Palette;
using Build = std::function<void(MeshBuilder&)>;

void Jar(MeshBuilder& b, const glm::vec4& content, const glm::vec4& lid) {
    // The body rises from -0.16 by 0.24 to 0.08, exactly where the lid starts, so a new body
    // height means moving the lid too.
    b.Frustum({0.f, -0.16f, 0.f}, 0.13f, 0.14f, 0.24f, 8, content, content);
    b.Cylinder({0.f, 0.08f, 0.f}, 0.1f, 0.06f, 8, lid, lid);
    b.Box({0.f, -0.08f, -0.14f}, {0.14f, 0.1f, 0.01f}, P::Cream);
}

void Sheaf(MeshBuilder& b, const glm::vec4& grain) {
    for (int i = 0; i < 5; ++i) {
        // Five stalks fan out from one foot at -30, -15, 0, 15 and 30 degrees.
        const float a = -30.f + 15.f * float(i);
        b.Place({0.f, -0.16f, 0.f}, {0.f, 0.f, a});
        b.Cylinder({0.f, 0.f, 0.f}, 0.014f, 0.26f, 4, P::Stem, P::Stem);
        b.Sphere({0.f, 0.3f, 0.f}, {0.035f, 0.07f, 0.035f}, grain);
    }
    // Without this the band would be built in the last stalk's frame, tilted by 30 degrees.
    b.ResetPlacement();
    b.Cylinder({0.f, -0.06f, 0.f}, 0.04f, 0.04f, 6, P::Roof, P::Roof);
}

void Egg(MeshBuilder& b, const glm::vec4& shell) {
    b.Sphere({0.f, 0.f, 0.f}, {0.12f, 0.16f, 0.12f}, shell);
}

void Apple(MeshBuilder& b, const glm::vec4& skin) {
    b.Blob({0.f, 0.f, 0.f}, {0.15f, 0.14f, 0.15f}, 0.04f, 4u, skin);
    b.Box({0.f, 0.12f, 0.f}, {0.02f, 0.07f, 0.02f}, P::Bark);
    b.Place({0.05f, 0.17f, 0.f}, {0.f, 0.f, -35.f});
    b.Sphere({0.f, 0.f, 0.f}, {0.06f, 0.015f, 0.03f}, P::Leaf);
    b.ResetPlacement();
}

void Tomato(MeshBuilder& b, const glm::vec4& skin, float radius, float x) {
    b.Sphere({x, 0.f, 0.f}, {radius, 0.8f * radius, radius}, skin);
    for (int i = 0; i < 5; ++i) {
        const float a = glm::two_pi<float>() * float(i) / 5.f;
        // The leaves sit at 0.78 of the radius because the flattened sphere, 0.8 high at its top,
        // has dropped to about 0.73 this far from the axis. Lower down they would sink into the
        // skin.
        b.Box({x + 0.4f * radius * std::cos(a), 0.78f * radius, 0.4f * radius * std::sin(a)},
              {0.04f, 0.012f, 0.04f}, P::Leaf);
    }
}

void Fish(MeshBuilder& b, const glm::vec4& body, const glm::vec4& belly) {
    b.Sphere({0.f, 0.f, 0.f}, {0.18f, 0.1f, 0.05f}, body);
    b.Sphere({0.02f, -0.03f, 0.f}, {0.12f, 0.05f, 0.045f}, belly);
    b.Triangle({-0.15f, 0.f, 0.f}, {-0.26f, 0.1f, 0.f}, {-0.26f, -0.1f, 0.f}, body);
    b.Box({0.1f, 0.02f, -0.05f}, {0.025f, 0.025f, 0.01f}, P::Black);
}

void Star(MeshBuilder& b, const glm::vec4& color, float r) {
    // A five-pointed star with some depth, standing up to face the camera.
    const glm::vec3 front{0.f, 0.f, -0.05f}, back{0.f, 0.f, 0.05f};
    // Ten steps of 36 degrees start straight up and alternate between tip and notch. With r = 0.2
    // the notches lie at 0.09, and an even i runs from a tip to the next notch.
    for (int i = 0; i < 10; ++i) {
        const float a0 = glm::half_pi<float>() + glm::pi<float>() * float(i) / 5.f;
        const float a1 = glm::half_pi<float>() + glm::pi<float>() * float(i + 1) / 5.f;
        const float r0 = i % 2 == 0 ? r : 0.45f * r, r1 = i % 2 == 0 ? 0.45f * r : r;
        const glm::vec3 p0{r0 * std::cos(a0), r0 * std::sin(a0), 0.f},
            p1{r1 * std::cos(a1), r1 * std::sin(a1), 0.f};
        b.Triangle(front, p1, p0, color);
        // The outline points swap places against the front triangle, so that both sides face
        // outwards.
        b.Triangle(back, p0, p1, color);
    }
}

const std::map<std::string, Build, std::less<>>& Builders() {
    // The transparent comparator lets find take a string_view without building a string.
    static const std::map<std::string, Build, std::less<>> builders = {
        {"honey", [](MeshBuilder& b) { Jar(b, P::Honey, P::Wood); }},
        {"royal_jelly", [](MeshBuilder& b) { Jar(b, P::Jelly, P::Gold); }},
        {"wheat", [](MeshBuilder& b) { Sheaf(b, P::Wheat); }},
        {"golden_wheat", [](MeshBuilder& b) { Sheaf(b, P::Gold); }},
        {"egg", [](MeshBuilder& b) { Egg(b, P::Cream); }},
        {"golden_egg", [](MeshBuilder& b) { Egg(b, P::Gold); }},
        {"apple", [](MeshBuilder& b) { Apple(b, P::AppleRed); }},
        {"golden_apple", [](MeshBuilder& b) { Apple(b, P::Gold); }},
        {"tomato", [](MeshBuilder& b) { Tomato(b, P::TomatoRed, 0.15f, 0.f); }},
        {"cherry_tomato",
         [](MeshBuilder& b) {
             // Centres at -0.08 and 0.09 with radius 0.09 make the pair overlap by 0.01, so they
             // read as one bunch.
             Tomato(b, P::TomatoRed, 0.09f, -0.08f);
             Tomato(b, P::AppleRed, 0.09f, 0.09f);
         }},
        {"fish", [](MeshBuilder& b) { Fish(b, P::FishOrange, P::FishBelly); }},
        {"salmon", [](MeshBuilder& b) { Fish(b, P::Salmon, P::Cream); }},
        {"milk",
         [](MeshBuilder& b) {
             // Body, neck and cap are stacked: each starts at the height where the one below ends,
             // 0.07 and then 0.14.
             b.BevelBox({0.f, -0.17f, 0.f}, {0.17f, 0.24f, 0.17f}, 0.03f, P::Milk, P::Milk);
             b.Frustum({0.f, 0.07f, 0.f}, 0.08f, 0.045f, 0.07f, 6, P::Milk, P::Milk);
             b.Cylinder({0.f, 0.14f, 0.f}, 0.05f, 0.04f, 6, P::MilkCap, P::MilkCap);
             b.Box({0.f, -0.1f, -0.088f}, {0.12f, 0.08f, 0.005f}, P::MilkCap);
         }},
        {"cheese",
         [](MeshBuilder& b) {
             // A wedge: a triangle in plan, cut from a wheel.
             const float h = 0.16f, y0 = -0.08f;
             // Corners in plan: c is the point of the wedge, a and d the ends of its wide back.
             // With base and up added, the wedge runs from -0.08 to 0.08.
             const glm::vec3 a{-0.16f, 0.f, -0.12f}, c{0.18f, 0.f, 0.f}, d{-0.16f, 0.f, 0.12f};
             const glm::vec3 up{0.f, h, 0.f}, base{0.f, y0, 0.f};
             b.Triangle(base + a + up, base + d + up, base + c + up, P::Cheese);
             b.Triangle(base + a, base + c, base + d, P::Cheese);
             b.Quad(base + a, base + a + up, base + c + up, base + c, P::Cheese);
             b.Quad(base + c, base + c + up, base + d + up, base + d, P::Cheese);
             b.Quad(base + d, base + d + up, base + a + up, base + a, P::GoldDark);
             b.Sphere(base + glm::vec3(0.f, h, 0.f), {0.025f, 0.005f, 0.025f}, P::GoldDark);
         }},
        {"money",
         [](MeshBuilder& b) {
             // Tips the coin up from lying flat, so its top face with the raised bar turns towards
             // -z, the side the star's front faces.
             b.Place({0.f, 0.f, 0.f}, {-70.f, 0.f, 0.f});
             b.Cylinder({0.f, -0.03f, 0.f}, 0.17f, 0.06f, 12, P::GoldDark, P::Gold);
             b.Box({0.f, 0.03f, 0.f}, {0.05f, 0.01f, 0.16f}, P::GoldDark);
             b.ResetPlacement();
         }},
        {"xp_star", [](MeshBuilder& b) { Star(b, P::XpStar, 0.2f); }},
    };
    return builders;
}

}  // namespace

// False does not mean there is no mesh: For still builds the fallback gem for such a name.
bool ItemModels::Knows(std::string_view icon) {
    return Builders().find(icon) != Builders().end();
}

std::shared_ptr<platform::Mesh> ItemModels::For(std::string_view icon) {
    // The builders work in a box about 0.4 wide; the item template scales it to Size.
    return MeshBuilder::Cached("Item_" + std::string(icon), [icon](MeshBuilder& b) {
        // The callback holds only a view of the caller's text, so it must run while that text is
        // alive.
        if (auto it = Builders().find(icon); it != Builders().end()) {
            it->second(b);
        } else {
            // The fallback widens from a point to 0.16 and the cone closes it again, a gem from
            // -0.1 to 0.1.
            b.Frustum({0.f, -0.1f, 0.f}, 0.f, 0.16f, 0.1f, 6, P::Glass, P::White);
            b.Cone({0.f, 0.f, 0.f}, 0.16f, 0.1f, 6, P::Glass);
        }
    });
}

}  // namespace Agrimo
