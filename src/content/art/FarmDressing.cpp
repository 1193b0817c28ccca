/*
 * Adds the visible models to a farm whose logic objects already exist, working through the handles
 * those components hold. The root gets a lawn and grid lines first, then the expansions, plain
 * blocks and trucks found under it are dressed in turn. Missing optional parts are skipped, so a
 * farm without a grid or a sign still gets the rest. Nothing checks for earlier dressing, so a
 * second run on the same root would add a second set of objects.
 */
#include "content/art/FarmDressing.h"

#include "content/art/ArtMaterials.h"
#include "content/art/LandModels.h"
#include "content/art/Palette.h"
#include "content/art/PropModels.h"

#include "animation/LandAnimatorControllers.h"
#include "animation/PropAnimation.h"
#include "economy/Truck.h"
#include "grid/Block.h"
#include "grid/GridExpansion.h"
#include "grid/GridManager.h"
#include "ui/UIGridExpansion.h"

#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/TextLabel3D.h"

#include <cmath>

namespace Agrimo {

namespace {

using platform::SceneObject;
using P = Palette;

SceneObject& Child(SceneObject& parent, const char* name, const glm::vec3& at = glm::vec3(0.f),
                   float yaw = 0.f) {
    auto& o = parent.GetEngine().CreateObject(name, &parent);
    o.GetTransform().SetLocalPosition(at);
    if (yaw != 0.f) o.GetTransform().SetLocalEulerAngles({0.f, yaw, 0.f});
    return o;
}

platform::MeshRenderer& Model(SceneObject& o, const PropModels::MeshRef& mesh,
                              platform::MaterialRef material = ArtMaterials::Lit()) {
    return o.AddComponent<platform::MeshRenderer>(mesh, std::move(material));
}

// A stable pseudo-random number in [0, 1) for the n-th prop of a block, so every run lays them alike.
float Scatter(std::uint32_t seed, std::uint32_t n) {
    // Unsigned arithmetic wraps, which the hash relies on. The remainder runs from 0 to 9999, so
    // the result tops out at 0.9999 and a caller can scale it by 3 and truncate to get 0, 1 or 2,
    // but not 3.
    std::uint32_t x = seed * 2654435761u ^ (n + 1u) * 40503u;
    x ^= x >> 15;
    x *= 2246822519u;
    x ^= x >> 13;
    return static_cast<float>(x % 10000u) / 10000.f;
}

std::uint32_t SeedOf(const std::string& name) {
    // FNV-1a over the name's bytes, so renaming an expansion rearranges its props. The cast keeps
    // bytes above 127 from sign-extending where char is signed.
    std::uint32_t h = 2166136261u;
    for (char c : name) h = (h ^ static_cast<std::uint8_t>(c)) * 16777619u;
    return h;
}

// Bushes, rocks, stumps and pines over the locked ground, about one per two tiles, clear of the sign.
void ScatterProps(SceneObject& parent, glm::vec2 extent, float tile, std::uint32_t seed) {
    const int columns = std::max(1, static_cast<int>(std::round(extent.x / tile)));
    const int rows = std::max(1, static_cast<int>(std::round(extent.y / tile)));
    std::uint32_t n = 0;
    for (int x = 0; x < columns; ++x) {
        for (int z = 0; z < rows; ++z) {
            // Each draw moves n on: one for a bare tile, three for a tile too near the sign, six
            // for a placed prop. Adding, dropping or reordering a draw shifts the numbers of the
            // tiles after it and rearranges the field.
            if (Scatter(seed, n++) < 0.4f) continue;
            const float jx = Scatter(seed, n++) - 0.5f;
            const float jz = Scatter(seed, n++) - 0.5f;
            // The jitter keeps a prop within the middle half of its tile, and the subtraction
            // centres the field on the parent. With a tile of 2 and an extent of 6, column 0 spans
            // -3 to -1 and its prop lands between -2.5 and -1.5.
            const glm::vec3 at{(float(x) + 0.5f + 0.5f * jx) * tile - 0.5f * extent.x, 0.02f,
                               (float(z) + 0.5f + 0.5f * jz) * tile - 0.5f * extent.y};
            // Both axes must be close, so this clears a square 1.4 tiles wide. On 3 by 3 tiles it
            // empties just the middle one, as the others lie at least 0.75 tile out on one axis.
            if (std::abs(at.x) < 0.7f * tile && std::abs(at.z) < 0.7f * tile)
                continue;  // the sign stands there
            // Gives about 35% bushes, 25% rocks, 20% pines and 20% stumps. The variant is drawn
            // even for pines and stumps, which ignore it, so the count of draws does not depend on
            // the pick.
            const float pick = Scatter(seed, n++);
            const std::uint32_t variant = static_cast<std::uint32_t>(Scatter(seed, n++) * 3.f);
            auto& prop = Child(parent, "Prop", at, 360.f * Scatter(seed, n++));
            Model(prop, pick < 0.35f  ? PropModels::Bush(variant)
                        : pick < 0.6f ? PropModels::Rock(variant)
                        : pick < 0.8f ? PropModels::Pine()
                                      : PropModels::Stump());
            prop.AddComponent<PropAnimation>().delay = {0.f, 0.35f};
        }
    }
}

platform::ParticleEffect& Confetti(SceneObject& object) {
    auto* fx = object.GetComponent<platform::ParticleEffect>();
    if (!fx) fx = &object.AddComponent<platform::ParticleEffect>();
    object.GetTransform().SetLocalEulerAngles({-90.f, 0.f, 0.f});
    fx->duration = 1.f;
    // With no steady rate, the two bursts are the whole output: 60 + 40 = 100 pieces.
    fx->emission.rateOverTime = 0.f;
    fx->emission.bursts = {{0.f, 60}, {0.15f, 40}};
    fx->emission.startLifetime = 1.6f;
    fx->emission.startSpeed = 6.f;
    fx->emission.startSize = 0.22f;
    fx->emission.startColor = {1.f, 0.75f, 0.3f, 1.f};
    fx->emission.gravity = 0.6f;
    fx->emission.coneAngle = 40.f;
    fx->emission.coneRadius = 1.f;
    return *fx;
}

void DressExpansion(GridExpansion& expansion, float tile) {
    SceneObject& object = expansion.GetSceneObject();
    const glm::vec2 extent = tile * glm::vec2(expansion.cellCount);
    if (auto* ground = expansion.ground.Get()) {
        ground->mesh = PropModels::Patch(extent);
        ground->material = ArtMaterials::Lawn();
    }
    expansion.groundUnlockedColor = P::OpenGround;
    if (auto* locked = expansion.objectToHide.Get()) {
        ScatterProps(*locked, extent, tile, SeedOf(object.Name()));
        if (auto* signObject = locked->FindChild("Sign")) {
            auto& board = Child(*signObject, "Board");
            // The padlock and tick below are not children of this board, so they repeat its 20
            // degree tilt; change the three together.
            board.GetTransform().SetLocalEulerAngles({20.f, 0.f, 0.f});
            Model(board, PropModels::SignBoard());
            if (auto* sign = signObject->GetComponent<UIGridExpansion>()) {
                // Lock or tick on the left of the board, the level on its right; tilted with the board.
                if (auto* lock = sign->lockImages.Get()) {
                    auto& padlock = Child(*lock, "Padlock", {0.f, 0.f, -0.05f});
                    padlock.GetTransform().SetLocalEulerAngles({20.f, 0.f, 0.f});
                    padlock.GetTransform().SetLocalScale(glm::vec3(1.3f));
                    Model(padlock, PropModels::Padlock());
                }
                if (auto* open = sign->unlockImages.Get()) {
                    auto& tick = Child(*open, "Tick", {0.f, 0.f, -0.05f});
                    tick.GetTransform().SetLocalEulerAngles({20.f, 0.f, 0.f});
                    tick.GetTransform().SetLocalScale(glm::vec3(1.3f));
                    Model(tick, PropModels::OpenSign());
                }
                if (auto* text = sign->levelText.Get()) {
                    text->GetTransform().SetLocalPosition({0.18f, -0.08f, -0.14f});
                    text->fontSize = 0.55f;
                    text->color = {0.36f, 0.22f, 0.12f, 1.f};
                }
            }
        }
    }
    if (auto* confetti = expansion.confettiFX.Get()) {
        confetti->GetTransform().SetLocalPosition({0.f, 0.3f, 0.f});
        Confetti(*confetti);
    }
}

void DressBorder(Block& block, float tile) {
    const glm::vec2 extent = tile * glm::vec2(block.cellCount);
    auto& rocks = Child(block.GetSceneObject(), "Rocks");
    Model(rocks, PropModels::RockPile());
    // The shorter side in tiles scales the pile evenly, height included: a block of 2 by 3 cells
    // gives 2, whatever the tile size.
    rocks.GetTransform().SetLocalScale(glm::vec3(std::min(extent.x, extent.y) / tile));
}

void DressTruck(Truck& truck) {
    SceneObject& object = truck.GetSceneObject();
    // The road it came on and leaves by, running the length of the view; at meadow height.
    auto& road = Child(object, "Road", {0.f, -0.19f, 0.f});
    Model(road, PropModels::Road(60.f)).castShadows = false;
    if (auto* animator = truck.animator.Get()) animator->SetController(LandAnimatorControllers::Truck());
    SceneObject* body = truck.truck.Get();
    // The road and the controller are set by now, so a truck without a body still keeps both.
    if (!body) return;
    // The clips move the body; the model turned nose along +z (the road) and set down on the meadow.
    auto& chassis = Child(*body, "Chassis", {0.f, -0.19f, 0.f}, -90.f);
    Model(chassis, PropModels::TruckBody());
    // Positions are in the model's own space, where x runs along the truck with the nose at +x and
    // z runs across it. The two x values are the axles, and both crates below stand behind the
    // middle.
    for (float x : {-0.7f, 0.75f}) {
        for (float z : {-0.48f, 0.48f}) Model(Child(chassis, "Wheel", {x, 0.22f, z}), PropModels::Wheel());
    }
    Model(Child(chassis, "Crate", {-0.7f, 0.48f, -0.2f}, 10.f), PropModels::Crate());
    Model(Child(chassis, "Crate", {-0.25f, 0.48f, 0.18f}, -8.f), PropModels::Crate());
}

}  // namespace

void FarmDressing::Dress(SceneObject& farmRoot, const FarmRecord& farm) {
    auto& engine = farmRoot.GetEngine();
    const glm::vec2 size = farm.tileSize * glm::vec2(float(farm.columns), float(farm.rows));
    // The root's origin is the centre of the first tile, not a corner of the farm, hence the minus
    // one. Four columns of size 2 are 8 wide and run from -1 to 7, with the middle at 0.5 * 2 * 3
    // = 3.
    const glm::vec2 centre = 0.5f * farm.tileSize * glm::vec2(float(farm.columns - 1), float(farm.rows - 1));
    auto& lawn = engine.CreateObject("Lawn", &farmRoot);
    lawn.GetTransform().SetLocalPosition({centre.x, -0.02f, centre.y});
    Model(lawn, PropModels::Lawn(size), ArtMaterials::Lawn()).castShadows = false;

    auto* grid = farmRoot.GetComponent<GridManager>();
    if (grid) {
        if (auto* lines = grid->gridMesh.Get()) {
            auto& look = engine.CreateObject("Lines", lines);
            look.GetTransform().SetLocalPosition({0.f, 0.01f, 0.f});
            auto& r = Model(look, PropModels::GridLines(farm.columns, farm.rows, farm.tileSize),
                            ArtMaterials::Unlit());
            r.castShadows = false;
            // The colour goes into this renderer's own block because the unlit material is shared;
            // setting it on the material would recolour whatever else draws with it.
            platform::MaterialPropertyBlock block;
            block.SetColor("_BaseColor", P::GridLine);
            r.SetPropertyBlock(block);
        }
    }
    for (auto* expansion : farmRoot.GetComponentsInChildren<GridExpansion>(true))
        DressExpansion(*expansion, farm.tileSize);
    for (auto* block : farmRoot.GetComponentsInChildren<Block>(true)) {
        // An expansion can also turn up in the search for blocks; the cast keeps the border rocks
        // off it.
        if (!dynamic_cast<GridExpansion*>(block)) DressBorder(*block, farm.tileSize);
    }
    for (auto* truck : farmRoot.GetComponentsInChildren<Truck>(true)) DressTruck(*truck);
}

}  // namespace Agrimo
