// Dresses a land piece's template through the art builder its land names (LandArt): its slab (the ground
// visual with the production sweep), the models of its kind with the animation behaviour and state machines
// that move them, and its effects; the merge pieces of a kind get the matching bridge and filler look. Holds
// the shipped builders (hive and bees, wheat, chickens and coop, apple tree, tomato plants, pond and fish,
// cow) and the slab builder that most of them share.
#pragma once

#include "content/art/LandArt.h"

#include <glm/vec2.hpp>

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class SceneObject;
}

class Diorama;

namespace Agrimo {

class DioramaMergePart;
class GroundAnimation;

class LandDressing {
public:
    // The models standing on the first cell of a slab (`cell`), their animation behaviour on the piece's root.
    using Models = std::function<void(Diorama& piece, platform::SceneObject& cell, platform::SceneObject& root,
                                      GroundAnimation& ground)>;

    // `rotating` is the piece's turning part, whose "Unit" children stand on `cells` tileSize apart. A name
    // without a builder leaves the piece bare (the content loader refuses such lands).
    static void Dress(Diorama& piece, platform::SceneObject& rotating, std::string_view art,
                      const std::vector<glm::ivec2>& cells, float tileSize);
    // A bridge for a gap along z between two cells (turned by the group for gaps along x).
    static void DressBridge(DioramaMergePart& part, std::string_view art, float tileSize);
    // Side of a land's ground on a tile.
    static float GroundSize(float tileSize);

    // A builder for a land on one slab in `look`, with its decoration on every cell and `models` on the first.
    static LandArt::Builder Slabbed(SlabLook look, Models models);
    // The colours of a shipped kind's slab (plain grass for another name).
    static SlabLook ShippedLook(std::string_view name);
    // The builders of the shipped kinds, under their kinds' names; a new kind's builder is added here.
    static void RegisterShipped(std::map<std::string, LandArt::Builder, std::less<>>& builders);
};

}  // namespace Agrimo
