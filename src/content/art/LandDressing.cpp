/*
 * Turns a bare piece into a dressed land: it looks up the builder of a name, and that builder
 * hangs ground, props, creatures and effects below the piece's turning part, while the kind's
 * behaviour goes on the piece's root. The slab kinds share one builder, which lays the ground
 * first and hands it to the kind's own function, because growing plants keep a handle to it. The
 * pond has its own builder with two looks, one whole and one assembled cell by cell. Results are
 * left in the piece's `animator` and `meshProgress`, or in a merge part's `groundAnimation`.
 */
#include "content/art/LandDressing.h"

#include "content/art/ArtMaterials.h"
#include "content/art/FillGrowth.h"
#include "content/art/LandModels.h"
#include "content/art/Palette.h"
#include "content/art/ReadyPop.h"

#include "animation/BeefDioramaAnimation.h"
#include "animation/ChickenAnimation.h"
#include "animation/CowAnimation.h"
#include "animation/CropsAnimation.h"
#include "animation/EggDioramaAnimation.h"
#include "animation/FishAnimation.h"
#include "animation/FishDioramaAnimation.h"
#include "animation/FruitAnimation.h"
#include "animation/HiveAnimator.h"
#include "animation/LandAnimatorControllers.h"
#include "animation/TomatoAnimator.h"
#include "dioramas/Diorama.h"
#include "dioramas/DioramaMergePart.h"
#include "dioramas/FishLandUnit.h"
#include "dioramas/FishLandVisual.h"
#include "dioramas/GroundAnimation.h"
#include "grid/GridObjectUnit.h"

#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"

#include <glm/common.hpp>

#include <cmath>
#include <string>

namespace Agrimo {

namespace {

using platform::SceneObject;
using P = Palette;

// Wraps a component held by reference in a handle. Naming T, as in H<DioramaAnimation>(animator),
// converts a derived component to its base, so the piece's one `animator` field can hold the
// behaviour of every kind.
template <class T>
platform::Handle<T> H(T& t) {
    return platform::Handle<T>(&t);
}

// Share of a tile's side that the ground covers. With a tileSize of 1 the ground is 0.85 wide,
// which leaves a gap of 0.15 between neighbouring cells for bridges and pond channels to fill.
constexpr float kCellFill = 0.85f;
// Has to equal the 0.16 depth built into LandModels::Bank and BankCorner. It does not scale with
// the tile, so the ground of a cell must stay wider than two banks, 0.32, or the straight banks
// get no length.
constexpr float kBankWidth = 0.16f;

// The layer is copied once, at creation, so an object takes the layer its parent has at that
// moment. Position and yaw (in degrees) are local to the parent.
SceneObject& Child(SceneObject& parent, const char* name, const glm::vec3& at = glm::vec3(0.f),
                   float yaw = 0.f) {
    auto& o = parent.GetEngine().CreateObject(name, &parent);
    o.SetLayer(parent.Layer());
    o.GetTransform().SetLocalPosition(at);
    if (yaw != 0.f) o.GetTransform().SetLocalEulerAngles({0.f, yaw, 0.f});
    return o;
}

platform::MeshRenderer& Model(SceneObject& object, const LandModels::MeshRef& mesh,
                              platform::MaterialRef material = ArtMaterials::Lit()) {
    return object.AddComponent<platform::MeshRenderer>(mesh, std::move(material));
}

SceneObject& Prop(SceneObject& parent, const char* name, const LandModels::MeshRef& mesh, const glm::vec3& at,
                  float yaw = 0.f) {
    auto& o = Child(parent, name, at, yaw);
    Model(o, mesh);
    return o;
}

// Ground cover and small details: they cast no shadow, which would only speckle the ground, and the shadow
// map draws only the props, plants and animals that show one.
SceneObject& Filler(SceneObject& parent, const char* name, const LandModels::MeshRef& mesh, const glm::vec3& at,
                    float yaw = 0.f) {
    auto& o = Child(parent, name, at, yaw);
    Model(o, mesh).castShadows = false;
    return o;
}

// A short burst of small particles rising from the land: a harvest, a boost, a landing.
platform::ParticleEffect& Burst(SceneObject& parent, const char* name, const glm::vec4& color, int count,
                                float height = 0.2f) {
    auto& o = Child(parent, name, {0.f, height, 0.f});
    o.GetTransform().SetLocalEulerAngles({-90.f, 0.f, 0.f});  // the cone points along +z: turned to point up
    auto& fx = o.AddComponent<platform::ParticleEffect>();
    // The effect waits for the behaviour that holds its handle. With no steady rate and one burst
    // at time 0, each play gives a single puff of `count` particles.
    fx.playOnEnable = false;
    fx.duration = 0.4f;
    fx.emission.rateOverTime = 0.f;
    fx.emission.bursts = {{0.f, count}};
    fx.emission.startLifetime = 0.7f;
    fx.emission.startSpeed = 1.6f;
    fx.emission.startSize = 0.12f;
    fx.emission.startColor = color;
    fx.emission.gravity = 0.35f;
    fx.emission.coneAngle = 55.f;
    fx.emission.coneRadius = 0.3f;
    return fx;
}

// The animal's model: an object the state machine drives, with its mesh on the child "Body" that the clips
// move, so the animal components can move and turn the model itself.
platform::Animator& AnimalModel(SceneObject& object, const LandModels::MeshRef& mesh,
                                std::shared_ptr<const platform::AnimatorController> controller,
                                bool castsShadow = true) {
    auto& animator = object.AddComponent<platform::Animator>(std::move(controller));
    Model(Child(object, "Body"), mesh).castShadows = castsShadow;
    return animator;
}

// The slab mesh is centred on its own origin, so the object itself is moved to `centre`, the
// middle of the piece's cells, with its top at height 0.
GroundAnimation& Slab(SceneObject& rotating, const SlabLook& look, glm::vec2 centre, glm::vec2 extent) {
    auto& ground = Child(rotating, "Ground", {centre.x, 0.f, centre.y});
    auto& renderer = Model(ground, LandModels::Slab(look, extent), ArtMaterials::Ground(look));
    renderer.castShadows = false;
    auto& animation = ground.AddComponent<GroundAnimation>();
    animation.mesh = H(renderer);
    return animation;
}

// The bees are animated on their own object, beside the hive rather than under it, so a movement
// of the hive does not carry them along.
void DressHoney(Diorama& piece, SceneObject& cell, SceneObject& root) {
    Filler(cell, "Flowers", LandModels::FlowerPatch(), glm::vec3(0.f));
    auto& hive = Child(cell, "Hive", {0.05f, 0.f, 0.05f});
    Model(hive, LandModels::Hive());
    // Bees circle the hive on a ring the state machine turns.
    auto& bees = Child(cell, "Bees", {0.05f, 0.f, 0.05f});
    bees.AddComponent<platform::Animator>(LandAnimatorControllers::Bees());
    // Named "Body" like the animals' meshes, because that is the child the clips move; under
    // another name the ring would not turn.
    auto& ring = Child(bees, "Body");
    for (int i = 0; i < 3; ++i) {
        // 2.1 radians is about 120 degrees, so the three bees share the ring evenly, each 0.1
        // higher than the last. Turning a bee by minus its angle lays its long axis along the
        // ring: the second one stands at 2.1 radians and is turned by about -120 degrees.
        const float a = 2.1f * float(i);
        auto& bee =
            Filler(ring, "Bee", LandModels::Bee(),
                 {0.36f * std::cos(a), 0.5f + 0.1f * float(i), 0.36f * std::sin(a)}, -glm::degrees(a));
        (void)bee;
    }
    auto& animator = root.AddComponent<HiveAnimator>();
    animator.hive = hive.GetHandle();
    animator.boostFX = H(Burst(cell, "BoostFX", P::BeeYellow, 14, 0.5f));
    piece.animator = H<DioramaAnimation>(animator);
}

void DressWheat(Diorama& piece, SceneObject& cell, SceneObject& root, GroundAnimation& ground) {
    auto& animator = root.AddComponent<CropsAnimation>();
    const glm::vec2 spots[] = {
        {-0.24f, -0.24f}, {0.24f, -0.24f}, {-0.24f, 0.24f}, {0.24f, 0.24f}, {0.f, 0.f}};
    int i = 0;
    for (const auto& s : spots) {
        // Each bunch is turned 40 degrees further than the one before (0, 40, 80, 120, 160), so
        // five copies of one mesh do not look alike.
        auto& crop = Child(cell, "Crop", {s.x, 0.f, s.y}, 40.f * float(i++));
        animator.cropsAnimators.push_back(
            H(crop.AddComponent<platform::Animator>(LandAnimatorControllers::Crop())));
        auto& stalks = Child(crop, "Stalks");
        Model(stalks, LandModels::WheatBunch());
        // The growth scales the child, below the object that carries the state machine. An empty
        // field shows the stalks at 45% of their height and 85% of their width, and they reach
        // full size with the ground's progress.
        auto& grow = stalks.AddComponent<FillGrowth>();
        grow.ground = H(ground);
        grow.scaleGrows = true;
        grow.emptyScale = {0.85f, 0.45f, 0.85f};
        grow.fullScale = glm::vec3(1.f);
    }
    animator.cropsProduceFX.push_back(H(Burst(cell, "HarvestFX", P::Wheat, 16)));
    piece.animator = H<DioramaAnimation>(animator);
}

void DressChicken(Diorama& piece, SceneObject& cell, SceneObject& root) {
    Prop(cell, "Coop", LandModels::Coop(), {0.22f, 0.f, 0.24f}, 180.f);
    Filler(cell, "Trough", LandModels::Trough(), {-0.28f, 0.f, 0.32f}, 90.f);
    Prop(cell, "Fence", LandModels::FenceCorner(), glm::vec3(0.f));
    auto& animator = root.AddComponent<EggDioramaAnimation>();
    const glm::vec3 homes[] = {{-0.22f, 0.f, -0.2f}, {0.2f, 0.f, -0.22f}, {-0.05f, 0.f, 0.08f}};
    const float yaws[] = {200.f, 150.f, 250.f};
    for (int i = 0; i < 3; ++i) {
        // The home is a sibling of the chicken, not its child: it marks the starting point and
        // must stay there while the chicken walks about.
        auto& home = Child(cell, "Home", homes[i]);
        auto& chicken = Child(cell, "Chicken", homes[i], yaws[i]);
        chicken.GetTransform().SetLocalScale(glm::vec3(1.35f));
        auto& component = chicken.AddComponent<ChickenAnimation>();
        component.initialPosition = home.GetHandle();
        // Three levels share the work: the component sits on the chicken, the state machine on
        // "Model", and the mesh on "Body" below it, so walking and clip movement do not write to
        // the same transform.
        component.animator = H(
            AnimalModel(Child(chicken, "Model"), LandModels::Chicken(), LandAnimatorControllers::Chicken()));
        animator.chickens.push_back(H(component));
    }
    animator.eggFX = H(Burst(cell, "EggFX", P::Cream, 12));
    piece.animator = H<DioramaAnimation>(animator);
}

// A fruit that vanishes when picked, grows back, and ripens with the cycle.
void AddFruit(SceneObject& parent, GroundAnimation& ground, const glm::vec3& at, const glm::vec4& ripe,
              float size) {
    // The outer object carries the picking behaviour and the inner "Look" the size and the colour,
    // so the fixed `size` stays out of the way of what FruitAnimation does to its own object.
    auto& fruit = Child(parent, "Fruit", at);
    fruit.AddComponent<FruitAnimation>();
    auto& look = Child(fruit, "Look");
    look.GetTransform().SetLocalScale(glm::vec3(size));
    // Small against its tree, whose shadow it would not change.
    auto& renderer = Model(look, LandModels::Fruit());
    renderer.castShadows = false;
    auto& ripen = look.AddComponent<FillGrowth>();
    ripen.ground = H(ground);
    ripen.tinted = H(renderer);
    // The palette colours are multiplied by the exposure before they become tints; the fourth
    // component is 1 so that alpha stays as it is. The fruit mesh is white, so the tint alone
    // decides its colour.
    const glm::vec4 exposure{ArtMaterials::Exposure, ArtMaterials::Exposure, ArtMaterials::Exposure, 1.f};
    ripen.emptyColor = P::Unripe * exposure;
    ripen.fullColor = ripe * exposure;
}

void DressApple(Diorama& piece, SceneObject& cell, SceneObject& root, GroundAnimation& ground) {
    Filler(cell, "Bush", LandModels::FlowerPatch(), glm::vec3(0.f), 90.f);
    auto& tree = Child(cell, "Tree", {0.f, 0.f, 0.04f});
    Model(tree, LandModels::AppleTree());
    // Positions in the tree's own space, fitted to the crown that LandModels::AppleTree builds:
    // the first apple lies just at the surface of the big leaf blob. If the crown changes size,
    // these have to move with it, or the apples sink in or float.
    const glm::vec3 apples[] = {{0.22f, 0.66f, -0.28f}, {-0.26f, 0.6f, -0.2f}, {0.32f, 0.5f, 0.08f},
                                {-0.06f, 0.5f, -0.36f}, {-0.3f, 0.7f, 0.14f},  {0.08f, 0.86f, -0.16f}};
    for (const auto& a : apples) AddFruit(tree, ground, a, P::AppleRed, 1.1f);
    // The same behaviour as for tomatoes: it works on a list of plants, and here the list holds
    // one tree.
    auto& animator = root.AddComponent<TomatoAnimator>();
    animator.trees.push_back(tree.GetHandle());
    animator.boostFX = H(Burst(cell, "BoostFX", P::LeafLight, 14, 0.6f));
    piece.animator = H<DioramaAnimation>(animator);
}

void DressTomato(Diorama& piece, SceneObject& cell, SceneObject& root, GroundAnimation& ground) {
    auto& animator = root.AddComponent<TomatoAnimator>();
    const glm::vec3 plants[] = {{-0.26f, 0.f, -0.22f}, {0.26f, 0.f, -0.2f}, {0.f, 0.f, 0.26f}};
    int i = 0;
    for (const auto& p : plants) {
        auto& plant = Child(cell, "Plant", p, 70.f * float(i++));
        Model(plant, LandModels::TomatoPlant());
        // The fruits are children of the plant and turn with it, so the steps of 70 degrees also
        // vary where they show. Three fruits on each of three plants make nine.
        AddFruit(plant, ground, {0.12f, 0.2f, -0.08f}, P::TomatoRed, 0.9f);
        AddFruit(plant, ground, {-0.11f, 0.3f, -0.06f}, P::TomatoRed, 0.85f);
        AddFruit(plant, ground, {0.04f, 0.36f, 0.12f}, P::TomatoRed, 0.8f);
        animator.trees.push_back(plant.GetHandle());
    }
    animator.boostFX = H(Burst(cell, "BoostFX", P::TomatoRed, 14, 0.4f));
    piece.animator = H<DioramaAnimation>(animator);
}

void DressCow(Diorama& piece, SceneObject& cell, SceneObject& root) {
    Prop(cell, "Fence", LandModels::FenceCorner(), glm::vec3(0.f));
    Filler(cell, "Trough", LandModels::Trough(), {0.3f, 0.f, 0.34f});
    Filler(cell, "Dressing", LandModels::FlowerPatch(), glm::vec3(0.f), 200.f);
    // The cow's head points along its +z, so a yaw of 215 degrees turns it towards -x and -z, the
    // side the camera looks from.
    auto& cowObject = Child(cell, "Cow", {-0.02f, 0.f, -0.06f}, 215.f);
    auto& cow = cowObject.AddComponent<CowAnimation>();
    // The state machine sits on the same object as CowAnimation, without the "Model" level the
    // chickens have; the mesh is still on a "Body" child.
    cow.animator = H(AnimalModel(cowObject, LandModels::Cow(), LandAnimatorControllers::Cow()));
    auto& animator = root.AddComponent<BeefDioramaAnimation>();
    animator.cow = H(cow);
    animator.boostFX = H(Burst(cell, "BoostFX", P::Milk, 14, 0.5f));
    piece.animator = H<DioramaAnimation>(animator);
}

// The banks of one pond cell, in the side order of its FishLandUnit: a straight bank on each side, corner
// pieces, and the extensions that run a bank on to the edge of the tile where the next side has water.
void PondCell(FishLandUnit& unit, SceneObject& cell, float tileSize) {
    // For a tileSize of 1: c is 0.425 and h is 0.5, the inner edge of a bank lies at 0.265 and its
    // middle at 0.345. An extension runs from 0.265 to 0.5, so it is 0.235 long with its middle at
    // 0.3825, and covers the place of the corner piece plus half the gap.
    const float c = 0.5f * kCellFill * tileSize;  // half the core the water covers
    const float h = 0.5f * tileSize;              // half the tile
    const float inner = c - kBankWidth;
    const float mid = c - 0.5f * kBankWidth;
    const float extLength = h - inner;
    const float extMid = 0.5f * (inner + h);
    // Every bank piece is made up front and switched off; the unit keeps the handles, to show the
    // ones that fit its neighbours.
    auto bank = [&](const char* name, const LandModels::MeshRef& mesh, glm::vec3 at, float yaw) {
        auto& o = Filler(cell, name, mesh, at, yaw);
        o.SetActive(false);
        return o.GetHandle();
    };
    // A straight bank spans only the water between the corners, 0.53 for a tileSize of 1, so that
    // a corner piece or an extension can be put at either end without overlapping it.
    const auto straight = LandModels::Bank(2.f * inner);
    const auto extension = LandModels::Bank(extLength);
    const auto corner = LandModels::BankCorner();
    // Sides: top +z, right +x, bottom -z, left -x.
    unit.normalBorders = {bank("BankTop", straight, {0.f, 0.f, mid}, 0.f),
                          bank("BankRight", straight, {mid, 0.f, 0.f}, 90.f),
                          bank("BankBottom", straight, {0.f, 0.f, -mid}, 180.f),
                          bank("BankLeft", straight, {-mid, 0.f, 0.f}, 270.f)};
    // Clockwise from the top right. The corner mesh is a square with a cone in its middle, so it
    // needs no turning.
    unit.cornerBorders = {
        bank("CornerTR", corner, {mid, 0.f, mid}, 0.f), bank("CornerBR", corner, {mid, 0.f, -mid}, 0.f),
        bank("CornerBL", corner, {-mid, 0.f, -mid}, 0.f), bank("CornerTL", corner, {-mid, 0.f, mid}, 0.f)};
    // The pairs have a fixed order: right before left on the top and bottom sides, top before
    // bottom on the right and left sides. The yaw is that of the side's straight bank, which keeps
    // the strip at the water line facing the pond.
    unit.addedTopBorders = {bank("TopRight", extension, {extMid, 0.f, mid}, 0.f),
                            bank("TopLeft", extension, {-extMid, 0.f, mid}, 0.f)};
    unit.addedRightBorders = {bank("RightTop", extension, {mid, 0.f, extMid}, 90.f),
                              bank("RightBottom", extension, {mid, 0.f, -extMid}, 90.f)};
    unit.addedBotBorders = {bank("BottomRight", extension, {extMid, 0.f, -mid}, 180.f),
                            bank("BottomLeft", extension, {-extMid, 0.f, -mid}, 180.f)};
    unit.addedLeftBorders = {bank("LeftTop", extension, {-mid, 0.f, extMid}, 270.f),
                             bank("LeftBottom", extension, {-mid, 0.f, -extMid}, 270.f)};
}

// One look shared by the pond's floors, its bridges and the shipped table, so that their ground
// material is asked for with the same name and colours.
const SlabLook& PondLook() {
    static const SlabLook look{"Fish", P::Grass, {1.15f, 1.55f, 1.6f, 1.f}, SlabLook::Decoration::Tufts};
    return look;
}

// A piece of pond floor (which carries the sweep) with its water over it.
platform::MeshRenderer& PondWater(SceneObject& parent, const char* name, const glm::vec3& at,
                                  glm::vec2 extent) {
    // The floor's renderer is returned, not the water's, because the sweep runs on the floor. The
    // water is its child and follows it when it is moved or switched off.
    auto& floor = Child(parent, name, at);
    auto& renderer = Model(floor, LandModels::PondFloor(extent), ArtMaterials::Ground(PondLook()));
    renderer.castShadows = false;
    auto& water = Model(Child(floor, "Water"), LandModels::WaterSurface(extent), ArtMaterials::Water());
    water.castShadows = false;
    return renderer;
}

void DressFish(Diorama& piece, SceneObject& rotating, SceneObject& root, const std::vector<glm::ivec2>& cells,
               float tileSize) {
    const float core = kCellFill * tileSize;
    // `cells` must not be empty. The bounds give one rectangle over the whole piece: for cells
    // (0,0) and (1,0) with a tileSize of 1, the middle is (0.5, 0) and the extent 1.85 by 0.85.
    glm::ivec2 lo = cells.front(), hi = cells.front();
    for (const auto& c : cells) {
        lo = glm::min(lo, c);
        hi = glm::max(hi, c);
    }
    const glm::vec2 mid = 0.5f * tileSize * glm::vec2(lo + hi);
    const glm::vec2 extent = tileSize * glm::vec2(hi - lo) + glm::vec2(core);

    auto& pond = Child(rotating, "Pond");
    auto& visual = pond.AddComponent<FishLandVisual>();
    visual.parent = platform::Handle<GridObject>(&piece);

    // Carried: one self-contained pond with a bank all round.
    auto& full = Child(pond, "FullLand", {mid.x, 0.f, mid.y});
    // The floor stops at the inner edge of the banks, so the 1.85 by 0.85 pond of the example gets
    // a floor of 1.53 by 0.53.
    visual.mesh = H(PondWater(full, "Floor", glm::vec3(0.f), extent - glm::vec2(2.f * kBankWidth)));
    const float bx = 0.5f * extent.x - 0.5f * kBankWidth, bz = 0.5f * extent.y - 0.5f * kBankWidth;
    // The banks along x take the full length and with it the corners; those along z are shorter by
    // two bank widths and fit between them.
    Filler(full, "Bank", LandModels::Bank(extent.x), {0.f, 0.f, bz});
    Filler(full, "Bank", LandModels::Bank(extent.x), {0.f, 0.f, -bz}, 180.f);
    Filler(full, "Bank", LandModels::Bank(extent.y - 2.f * kBankWidth), {bx, 0.f, 0.f}, 90.f);
    Filler(full, "Bank", LandModels::Bank(extent.y - 2.f * kBankWidth), {-bx, 0.f, 0.f}, 270.f);
    // Both looks are built at once and this one starts switched off, while the cells' water below
    // starts visible.
    full.SetActive(false);

    // Placed: the water of every cell and a channel between neighbouring cells of this pond.
    const float gap = tileSize - core;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        // Starting at i + 1 visits each pair once, and only cells that share a side get a channel;
        // diagonal ones differ by 2 in the sum. Cells (0,0) and (1,0) get one at (0.5, 0) that is
        // 0.15 wide along x and 0.85 along z.
        for (std::size_t j = i + 1; j < cells.size(); ++j) {
            const glm::ivec2 d = cells[j] - cells[i];
            if (std::abs(d.x) + std::abs(d.y) != 1) continue;
            const glm::vec2 at = 0.5f * tileSize * glm::vec2(cells[i] + cells[j]);
            const glm::vec2 size = d.x != 0 ? glm::vec2(gap, core) : glm::vec2(core, gap);
            visual.addedPlanes.push_back(H(PondWater(pond, "Channel", {at.x, 0.f, at.y}, size)));
        }
    }
    std::size_t index = 0;
    // The turning part has other children too, the pond among them, so the loop picks the units by
    // their GridObjectUnit. The new cells go under the units, which leaves the count taken here
    // valid.
    const std::size_t children = rotating.ChildCount();
    for (std::size_t k = 0; k < children; ++k) {
        SceneObject& unitObject = rotating.Child(k);
        auto* gridUnit = unitObject.GetComponent<GridObjectUnit>();
        if (!gridUnit) continue;
        auto& cell = Child(unitObject, "Cell");
        auto& unit = cell.AddComponent<FishLandUnit>();
        unit.unit = H(*gridUnit);
        unit.waterMesh = H(PondWater(cell, "Water", glm::vec3(0.f), glm::vec2(core)));
        PondCell(unit, cell, tileSize);
        // Only the first unit gets reeds, however many cells the pond has.
        if (index++ == 0) Filler(cell, "Reeds", LandModels::Reeds(), {-0.4f, 0.f, 0.38f});
        visual.landUnits.push_back(H(unit));
    }
    // FishLandVisual takes the place a slab's GroundAnimation has in the other kinds, so the piece
    // can treat a pond like any ground.
    piece.meshProgress = H<GroundAnimation>(visual);

    // The fish swims back and forth across the whole pond.
    auto& swim = Child(rotating, "Fish", {mid.x - 0.3f * extent.x, -0.03f, mid.y});
    swim.AddComponent<ReadyPop>().ground = H<GroundAnimation>(visual);
    auto& fish = swim.AddComponent<FishAnimation>();
    // Under the water, it shadows nothing.
    fish.animator = H(AnimalModel(Child(swim, "Model"), LandModels::Fish(), LandAnimatorControllers::Fish(), false));
    // Fractions of the pond's extent, so the path stretches with the piece: in a pond 1.85 long,
    // -0.32 lies 0.592 left of the middle. They stay well below one half to keep the fish off the
    // banks.
    const glm::vec2 path[] = {{-0.32f, -0.15f}, {-0.08f, 0.18f}, {0.12f, -0.18f}, {0.34f, 0.14f}};
    for (const auto& p : path) {
        // The targets hang on the turning part, not on the fish; as its children they would move
        // along with it and never be reached.
        auto& target =
            Child(rotating, "FishTarget", {mid.x + p.x * extent.x, -0.03f, mid.y + p.y * extent.y});
        fish.targets.push_back(target.GetHandle());
    }
    auto& animator = root.AddComponent<FishDioramaAnimation>();
    animator.fish = H(fish);
    animator.boostFX = H(Burst(pond, "BoostFX", P::Water, 16, 0.1f));
    piece.animator = H<DioramaAnimation>(animator);
}

void DressPondBridge(DioramaMergePart& part, float tileSize) {
    // Water joining two ponds; the cells' bank extensions line its open sides.
    SceneObject& root = part.GetSceneObject();
    const float core = kCellFill * tileSize;
    const float gap = tileSize - core;
    auto& floor = Child(root, "Ground");
    // The floor is twice as long as the gap and reaches half a gap under each neighbour, while the
    // water fills just the gap. With a tileSize of 1 that is 0.3 of floor and 0.15 of water.
    auto& renderer = Model(floor, LandModels::PondFloor({core, 2.f * gap}), ArtMaterials::Ground(PondLook()));
    renderer.castShadows = false;
    Model(Child(floor, "Water"), LandModels::WaterSurface({core, gap}), ArtMaterials::Water()).castShadows = false;
    auto& animation = floor.AddComponent<GroundAnimation>();
    animation.mesh = H(renderer);
    part.groundAnimation = H(animation);
}

// The models that stand on the first cell of a slab kind, without the ground they ripen with.
LandDressing::Models WithoutGround(void (*dress)(Diorama&, SceneObject&, SceneObject&)) {
    return [dress](Diorama& piece, SceneObject& cell, SceneObject& root, GroundAnimation&) { dress(piece, cell, root); };
}

}  // namespace

// The one place other code gets the ground's side from; 0.85 for a tileSize of 1.
float LandDressing::GroundSize(float tileSize) {
    return kCellFill * tileSize;
}

LandArt::Builder LandDressing::Slabbed(SlabLook look, Models models) {
    LandArt::Builder builder;
    // `look` and `models` are captured by value, since the builder is stored and runs long after
    // this call has returned.
    builder.piece = [look, models](Diorama& piece, SceneObject& rotating, const std::vector<glm::ivec2>& cells,
                                   float tileSize) {
        // `cells` must not be empty. One slab covers the bounds of all cells, the gaps between
        // them included, so a piece needs no bridges inside itself: cells (0,0) and (0,1) with a
        // tileSize of 1 give a slab of 0.85 by 1.85 around (0, 0.5).
        glm::ivec2 lo = cells.front(), hi = cells.front();
        for (const auto& c : cells) {
            lo = glm::min(lo, c);
            hi = glm::max(hi, c);
        }
        const float cell = GroundSize(tileSize);
        const glm::vec2 mid = 0.5f * tileSize * glm::vec2(lo + hi);
        auto& ground = Slab(rotating, look, mid, tileSize * glm::vec2(hi - lo) + glm::vec2(cell));
        // Set before the models are made, which receive the same ground to ripen with.
        piece.meshProgress = H(ground);
        for (const auto& c : cells) {
            Filler(rotating, "Dressing", LandModels::Dressing(look), tileSize * glm::vec3(c.x, 0.f, c.y));
        }
        // The kind's models stand on the first cell.
        auto& first = Child(rotating, "Models", tileSize * glm::vec3(cells.front().x, 0.f, cells.front().y));
        // The pop sits on the parent of all the models, apart from the slab and its decoration.
        first.AddComponent<ReadyPop>().ground = H(ground);
        // An empty `models` is allowed and leaves a slab with its decoration only. The behaviour
        // goes on the piece's root, the props on `first`.
        if (models) models(piece, first, piece.GetSceneObject(), ground);
    };
    builder.bridge = [look](DioramaMergePart& part, float tileSize) {
        const float core = GroundSize(tileSize);
        const float gap = tileSize - core;
        auto& ground = Child(part.GetSceneObject(), "Ground");
        // Longer than the gap, so that it reaches half a gap plus one bevel under each slab, past
        // the sloped edge. Otherwise a groove would show along both seams. With a tileSize of 1
        // the length is 0.3 plus two bevels.
        auto& renderer = Model(ground, LandModels::Joint(look, {core, 2.f * gap + 2.f * LandModels::Bevel}),
                               ArtMaterials::Ground(look));
        renderer.castShadows = false;
        auto& animation = ground.AddComponent<GroundAnimation>();
        animation.mesh = H(renderer);
        part.groundAnimation = H(animation);
    };
    return builder;
}

SlabLook LandDressing::ShippedLook(std::string_view name) {
    using D = SlabLook::Decoration;
    // The sweep's tint multiplies the ground's own colour: warm and ripe for crops and flowers, fresh for
    // pasture, bright for the pond.
    static const SlabLook looks[] = {
        {"Honey", P::Meadow, {1.45f, 1.15f, 0.45f, 1.f}, D::Tufts},
        {"Wheat", P::Soil, {1.45f, 1.2f, 0.5f, 1.f}, D::Furrows},
        {"Chicken", P::GrassLight, {1.35f, 1.2f, 0.7f, 1.f}, D::Straw},
        {"Apple", P::Grass, {1.3f, 1.2f, 0.6f, 1.f}, D::Tufts},
        {"Tomato", P::SoilLight, {1.4f, 1.05f, 0.6f, 1.f}, D::Furrows},
        {"Cow", P::GrassDark, {1.3f, 1.3f, 0.75f, 1.f}, D::Tufts},
        PondLook()};
    // An unknown name keeps its own name in the look it gets, so its cached meshes do not mix with
    // a shipped kind's; the sweep's tint and the tufts come from SlabLook's defaults.
    for (const SlabLook& look : looks) {
        if (look.name == name) return look;
    }
    return SlabLook{std::string(name), P::Grass};
}

// Writes to the map it is given and must not go through LandArt::Register or Find: it runs while
// LandArt is still initialising that map.
void LandDressing::RegisterShipped(std::map<std::string, LandArt::Builder, std::less<>>& builders) {
    builders["Honey"] = Slabbed(ShippedLook("Honey"), WithoutGround(DressHoney));
    // Wheat, apple and tomato are passed directly because their plants ripen with the ground; the
    // animal kinds and the hive go through WithoutGround.
    builders["Wheat"] = Slabbed(ShippedLook("Wheat"), DressWheat);
    builders["Chicken"] = Slabbed(ShippedLook("Chicken"), WithoutGround(DressChicken));
    builders["Apple"] = Slabbed(ShippedLook("Apple"), DressApple);
    builders["Tomato"] = Slabbed(ShippedLook("Tomato"), DressTomato);
    builders["Cow"] = Slabbed(ShippedLook("Cow"), WithoutGround(DressCow));
    builders["Fish"] = LandArt::Builder{
        [](Diorama& piece, SceneObject& rotating, const std::vector<glm::ivec2>& cells, float tileSize) {
            DressFish(piece, rotating, piece.GetSceneObject(), cells, tileSize);
        },
        DressPondBridge};
}

void LandDressing::Dress(Diorama& piece, SceneObject& rotating, std::string_view art,
                         const std::vector<glm::ivec2>& cells, float tileSize) {
    // Both the entry and its function are checked, as a builder may be registered with only one of
    // the two, and calling an empty std::function throws.
    if (const LandArt::Builder* builder = LandArt::Find(art); builder && builder->piece) {
        builder->piece(piece, rotating, cells, tileSize);
    }
}

void LandDressing::DressBridge(DioramaMergePart& part, std::string_view art, float tileSize) {
    // A kind without a bridge leaves the merge part as it is, with `groundAnimation` untouched.
    if (const LandArt::Builder* builder = LandArt::Find(art); builder && builder->bridge) builder->bridge(part, tileSize);
}

}  // namespace Agrimo
