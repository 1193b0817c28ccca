// The colours of the world's models: one friendly, sunny set shared by every land, prop and item, chosen to
// read apart from each other seen from above on a phone.
#pragma once

#include <glm/vec4.hpp>

namespace Agrimo {

// Holds plain constants: red, green, blue and alpha, each from 0 to 1. PropModels passes them to
// MeshBuilder, whose Color is the same vec4 type, and they are stored in the vertices when a mesh
// is built. A colour changed here therefore shows on every model that names it, sometimes in
// unrelated places, so look up its users first. All are opaque except Water and GridLine. Pairs
// such as Wood and WoodDark can serve as the top and sides of one shape.
class Palette {
public:
    using Color = glm::vec4;

    // Land and ground
    static inline const Color Grass{0.47f, 0.74f, 0.33f, 1.f};
    static inline const Color GrassLight{0.62f, 0.83f, 0.40f, 1.f};
    static inline const Color GrassDark{0.33f, 0.58f, 0.27f, 1.f};
    // In Lawn this colours the top of the raised step under the farm; the wide ground beyond takes
    // FarmGrassEdge.
    static inline const Color Meadow{0.55f, 0.80f, 0.42f, 1.f};
    static inline const Color Soil{0.62f, 0.42f, 0.26f, 1.f};
    static inline const Color SoilDark{0.46f, 0.30f, 0.19f, 1.f};
    // The surface of Road, with the darker Soil for the two strips along it.
    static inline const Color SoilLight{0.74f, 0.54f, 0.35f, 1.f};
    static inline const Color Sand{0.93f, 0.84f, 0.60f, 1.f};
    // The sides of both slabs in Lawn. BevelBox mixes 35% of it into the slopes: with Meadow on
    // top, their green is 0.65 * 0.80 + 0.35 * 0.40 = 0.66.
    static inline const Color Dirt{0.55f, 0.40f, 0.28f, 1.f};
    static inline const Color FarmGrass{0.56f, 0.78f, 0.38f, 1.f};
    static inline const Color FarmGrassEdge{0.44f, 0.64f, 0.30f, 1.f};
    static inline const Color LockedGround{0.50f, 0.58f, 0.36f, 1.f};
    static inline const Color OpenGround{0.60f, 0.80f, 0.42f, 1.f};
    // Water
    static inline const Color Water{0.30f, 0.66f, 0.92f, 0.72f};
    static inline const Color PondFloor{0.24f, 0.47f, 0.62f, 1.f};
    static inline const Color Bank{0.80f, 0.72f, 0.50f, 1.f};
    // Plants
    static inline const Color Leaf{0.30f, 0.62f, 0.25f, 1.f};
    static inline const Color LeafLight{0.45f, 0.74f, 0.30f, 1.f};
    static inline const Color LeafDark{0.22f, 0.48f, 0.22f, 1.f};
    static inline const Color Bark{0.55f, 0.36f, 0.22f, 1.f};
    static inline const Color Wheat{0.96f, 0.80f, 0.32f, 1.f};
    static inline const Color WheatDark{0.86f, 0.64f, 0.22f, 1.f};
    static inline const Color Stem{0.56f, 0.70f, 0.28f, 1.f};
    // Besides the fruit in Crate, this is the berry on Bush.
    static inline const Color AppleRed{0.89f, 0.20f, 0.18f, 1.f};
    static inline const Color TomatoRed{0.95f, 0.30f, 0.20f, 1.f};
    static inline const Color Unripe{0.55f, 0.78f, 0.28f, 1.f};
    static inline const Color FlowerPink{0.98f, 0.55f, 0.72f, 1.f};
    static inline const Color FlowerWhite{0.98f, 0.97f, 0.92f, 1.f};
    static inline const Color FlowerPurple{0.68f, 0.52f, 0.92f, 1.f};
    // Animals and their homes
    static inline const Color HiveGold{0.98f, 0.74f, 0.24f, 1.f};
    static inline const Color HiveDark{0.82f, 0.56f, 0.16f, 1.f};
    static inline const Color BeeYellow{1.f, 0.86f, 0.20f, 1.f};
    static inline const Color Black{0.16f, 0.14f, 0.14f, 1.f};
    // Slightly warm, not pure white. GridLines, TilePlate and Patch are built in it, so a tint
    // multiplied onto them would come out a little darker and yellower than given.
    static inline const Color White{0.98f, 0.97f, 0.94f, 1.f};
    static inline const Color Cream{0.99f, 0.93f, 0.80f, 1.f};
    static inline const Color Comb{0.92f, 0.22f, 0.20f, 1.f};
    static inline const Color Beak{0.98f, 0.62f, 0.16f, 1.f};
    static inline const Color CowSpot{0.22f, 0.20f, 0.20f, 1.f};
    static inline const Color CowNose{0.97f, 0.68f, 0.68f, 1.f};
    static inline const Color Horn{0.93f, 0.88f, 0.76f, 1.f};
    static inline const Color FishOrange{1.f, 0.55f, 0.22f, 1.f};
    static inline const Color FishBelly{1.f, 0.85f, 0.62f, 1.f};
    static inline const Color BarnRed{0.80f, 0.26f, 0.22f, 1.f};
    static inline const Color Roof{0.62f, 0.30f, 0.24f, 1.f};
    static inline const Color Wood{0.78f, 0.58f, 0.36f, 1.f};
    static inline const Color WoodDark{0.60f, 0.42f, 0.26f, 1.f};
    static inline const Color Straw{0.95f, 0.85f, 0.50f, 1.f};
    // Props
    static inline const Color Rock{0.62f, 0.62f, 0.64f, 1.f};
    // Padlock uses it too, for the parts next to its gold body.
    static inline const Color RockDark{0.48f, 0.48f, 0.52f, 1.f};
    static inline const Color Bush{0.28f, 0.56f, 0.26f, 1.f};
    static inline const Color SignBoard{0.90f, 0.72f, 0.45f, 1.f};
    // The truck
    static inline const Color TruckBody{0.26f, 0.55f, 0.88f, 1.f};
    static inline const Color TruckCab{0.95f, 0.38f, 0.30f, 1.f};
    static inline const Color Glass{0.72f, 0.90f, 0.98f, 1.f};
    // Also the truck's chassis, so a change here shows on both Wheel and TruckBody.
    static inline const Color Tyre{0.20f, 0.20f, 0.22f, 1.f};
    // The bar across the truck's front shares it.
    static inline const Color Hubcap{0.80f, 0.80f, 0.82f, 1.f};
    // Items
    static inline const Color Gold{1.f, 0.80f, 0.18f, 1.f};
    // The sides of the padlock's body, with Gold on its top.
    static inline const Color GoldDark{0.88f, 0.62f, 0.10f, 1.f};
    static inline const Color Honey{0.98f, 0.68f, 0.12f, 1.f};
    static inline const Color Jelly{0.98f, 0.92f, 0.70f, 1.f};
    static inline const Color Milk{0.97f, 0.97f, 0.97f, 1.f};
    static inline const Color MilkCap{0.30f, 0.55f, 0.92f, 1.f};
    static inline const Color Cheese{1.f, 0.83f, 0.30f, 1.f};
    static inline const Color Salmon{0.98f, 0.52f, 0.48f, 1.f};
    static inline const Color XpStar{0.55f, 0.45f, 0.98f, 1.f};
    // Markers
    static inline const Color GridLine{1.f, 1.f, 1.f, 0.45f};
};

}  // namespace Agrimo
