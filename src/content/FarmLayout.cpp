/*
 * Turns a farm record's cell rectangles into blocks under the farm root, plus the truck beside
 * them. Each rectangle goes through CellsCentre for its position and tile size times cell count
 * for its extent, so a block's collider, ground and sign can all sit around its own origin.
 * Expansions also get a sign driven by their events, and a confetti object and tutorial hand that
 * start inactive; border blocks get only the locking volume. The grid's size, tile size and offset
 * must be set before Build runs, because positions are computed once from them.
 */
#include "content/FarmLayout.h"

#include "economy/Truck.h"
#include "grid/Block.h"
#include "grid/GridExpansion.h"
#include "grid/GridManager.h"
#include "grid/GridProgression.h"
#include "onboarding/OnboardingCaption.h"
#include "onboarding/OnboardingHand.h"
#include "ui/UIGridExpansion.h"
#include "ui/UILocalizedText.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/TextLabel3D.h"
#include "platform/ui/Canvas.h"

#include <memory>

namespace Agrimo {

namespace {

// The trigger that locks the tiles and, for expansions, a solid twin of it that receives presses. Both are
// fitted over the cells again once the tiles exist.
platform::SceneObject& AddVolume(platform::SceneObject& blockObject, const glm::vec3& size, bool pressable) {
    // A separate child holds the colliders, so the block can keep one handle to the whole volume.
    auto& go = blockObject.GetEngine().CreateObject("Collider", &blockObject);
    auto& trigger = go.AddComponent<platform::BoxCollider>(glm::vec3(0.f), size);
    trigger.SetTrigger(true);
    if (pressable) go.AddComponent<platform::BoxCollider>(glm::vec3(0.f), size);
    return go;
}

// A flat rectangle centred on the origin, with size.y running along z. Both triangles are wound so
// that the cross product of their edges points up (+y); swapping two indices would turn that face
// downwards.
std::shared_ptr<platform::Mesh> Quad(const glm::vec2& size) {
    auto mesh = std::make_shared<platform::Mesh>();
    const float x = 0.5f * size.x;
    const float z = 0.5f * size.y;
    mesh->SetVertices({{-x, 0.f, -z}, {-x, 0.f, z}, {x, 0.f, -z}, {x, 0.f, z}});
    mesh->SetIndices({0, 1, 2, 1, 3, 2});
    mesh->RecalculateNormals();
    return mesh;
}

// The block covers cells from r.cell up to, but not including, r.cell + r.size: cell (8, 0) with
// size (4, 6) takes columns 8 to 11 and rows 0 to 5. The level is not copied here; BuildExpansion
// sets it.
void Configure(Block& block, GridManager& grid, const BlockRecord& r, platform::SceneObject& collider) {
    block.colliderGo = collider.GetHandle();
    block.grid = platform::Handle<GridManager>(&grid);
    block.cellMin = r.cell;
    block.cellCount = r.size;
}

// The sign follows its expansion: its level, the lock opening, a refused press, the end of the reveal.
void ShowOnSign(GridExpansion& expansion, UIGridExpansion& sign) {
    // The callbacks capture a handle by value, since the reference parameter is gone by the time
    // the events fire.
    const platform::Handle<UIGridExpansion> s(&sign);
    expansion.SignShown.Subscribe(sign, [s](bool reached, std::int32_t level) {
        s.Get()->UpdateImage(reached);
        s.Get()->Initialize(level);
    });
    expansion.SignReady.Subscribe(sign, [s] { s.Get()->UpdateImage(true); });
    expansion.Refused.Subscribe(sign, [s] { s.Get()->Shake(); });
    expansion.Opened.Subscribe(sign, [s] { s.Get()->StopTweens(); });
}

void BuildExpansion(platform::SceneObject& root, GridManager& grid, GridProgression& progression, const BlockRecord& r) {
    platform::Engine& engine = root.GetEngine();
    auto& object = engine.CreateObject(r.name, &root);
    object.GetTransform().SetLocalPosition(FarmLayout::CellsCentre(grid, r.cell, r.size));
    const glm::vec2 extent = grid.tileSize * glm::vec2(r.size);
    auto& expansion = object.AddComponent<GridExpansion>();
    Configure(expansion, grid, r, AddVolume(object, {extent.x, Block::FitHeight, extent.y}, true));
    expansion.levelToUnlock = r.levelToUnlock;

    // Sits just above the tiles while locked; sinks below them once open.
    auto& ground = engine.CreateObject("Ground", &object);
    ground.GetTransform().SetLocalPosition({0.f, 0.02f, 0.f});
    auto& renderer = ground.AddComponent<platform::MeshRenderer>(Quad(extent), nullptr);
    renderer.castShadows = false;
    // The tint is set on this renderer's property block, so each expansion's ground carries its
    // own colour.
    platform::MaterialPropertyBlock locked;
    locked.SetColor(GridExpansion::Emission(), {0.42f, 0.5f, 0.3f, 1.f});
    renderer.SetPropertyBlock(locked);
    expansion.ground = platform::Handle<platform::MeshRenderer>(&renderer);

    // The sign hangs under this object, so hiding it takes the level text and both image groups
    // along, while the ground, confetti and hand are siblings and stay unaffected.
    auto& lockedLook = engine.CreateObject("Locked", &object);
    expansion.objectToHide = lockedLook.GetHandle();
    auto& signObject = engine.CreateObject("Sign", &lockedLook);
    signObject.GetTransform().SetLocalPosition({0.f, FarmLayout::SignHeight, 0.f});
    auto& sign = signObject.AddComponent<UIGridExpansion>();
    auto& text = engine.CreateObject("LevelText", &signObject).AddComponent<platform::TextLabel3D>();
    sign.levelText = platform::Handle<platform::TextLabel3D>(&text);
    sign.lockImages = engine.CreateObject("LockImages", &signObject).GetHandle();
    sign.unlockImages = engine.CreateObject("UnlockImages", &signObject).GetHandle();
    ShowOnSign(expansion, sign);

    auto& confetti = engine.CreateObject("Confetti", &object);
    confetti.AddComponent<platform::ParticleEffect>();
    confetti.SetActive(false);
    expansion.confettiFX = confetti.GetHandle();
    auto& hand = engine.CreateObject("HandCanvas", &object);
    hand.GetTransform().SetLocalPosition({0.f, FarmLayout::SignHeight, 0.f});
    hand.GetTransform().SetLocalScale(glm::vec3(0.01f));
    hand.AddComponent<platform::Canvas>().renderMode = platform::RenderMode::WorldSpace;
    // The expansion only shows its canvas, so the hand taps from the start and whenever it is shown.
    OnboardingHand::Build(hand).ShowTapAnimation();
    OnboardingCaption::Build(hand, "tutorial.expansion", {0.f, 130.f}, {760.f, 130.f}, true);
    hand.SetActive(false);
    expansion.handCanvas = hand.GetHandle();

    // Appending keeps the records' order, which the farm data declares to be the save order;
    // sorting or inserting here would break that match.
    progression.gridExpansions.emplace_back(&expansion);
}

// Built like an expansion's volume but without the solid twin, so only the trigger exists. A 12 x
// 1 strip at tile size 1.3 gets an extent of 15.6 by 1.3.
void BuildBorder(platform::SceneObject& root, GridManager& grid, GridProgression& progression, const BlockRecord& r) {
    auto& object = root.GetEngine().CreateObject(r.name, &root);
    object.GetTransform().SetLocalPosition(FarmLayout::CellsCentre(grid, r.cell, r.size));
    const glm::vec2 extent = grid.tileSize * glm::vec2(r.size);
    auto& block = object.AddComponent<Block>();
    Configure(block, grid, r, AddVolume(object, {extent.x, Block::FitHeight, extent.y}, false));
    progression.outBorderBlocks.emplace_back(&block);
}

// The truck with its tutorial hand over it, hidden until the truck shows it.
void BuildTruck(platform::SceneObject& farmRoot, const glm::vec3& localPosition) {
    Truck& truck = Truck::Build(farmRoot, localPosition);
    // Parented to the truck, so the hand moves with it.
    auto& hand = farmRoot.GetEngine().CreateObject("Hand", &truck.GetSceneObject());
    hand.GetTransform().SetLocalPosition({0.f, 2.f, 0.f});
    // A small world-space canvas holding the hand widget, a hundredth of a world unit per canvas unit.
    hand.GetTransform().SetLocalScale(glm::vec3(0.01f));
    hand.AddComponent<platform::Canvas>().renderMode = platform::RenderMode::WorldSpace;
    OnboardingHand& widget = OnboardingHand::Build(hand);
    // The widget is looked up again at each showing, and nothing happens if it no longer exists.
    truck.HandShown.Subscribe(widget, [w = platform::Handle<OnboardingHand>(&widget)] {
        if (OnboardingHand* h = w.Get()) h->ShowTapAnimation();
    });
    // Smaller than the farm's captions: the camera comes close to the truck.
    auto& caption = OnboardingCaption::Build(hand, "tutorial.truck", {0.f, 110.f}, {760.f, 130.f}, true);
    // The scale goes on the caption's parent, so whatever else that parent holds shrinks too; a
    // caption without a parent keeps its size.
    if (auto* pill = caption.GetSceneObject().Parent()) pill->GetTransform().SetLocalScale(glm::vec3(0.6f));
    hand.SetActive(false);
    truck.hand = hand.GetHandle();
}

}  // namespace

glm::vec3 FarmLayout::CellsCentre(const GridManager& grid, glm::ivec2 cell, glm::ivec2 size) {
    // Tiles are laid from the grid's origin minus half its width (whole columns), plus its offset.
    const float s = grid.tileSize;
    // Columns set the shift on both axes, and integer division drops the odd one. With 8 columns,
    // tile size 1.3 and an offset of 4.55, cell (0, 0) of size (2, 2) gives 1.3 - 5.2 + 4.55 =
    // 0.65 on x and z.
    const float half = static_cast<float>(grid.numberOfColumns / 2) * s;
    const glm::vec2 centre = (glm::vec2(cell) + 0.5f * glm::vec2(size)) * s - glm::vec2(half);
    return glm::vec3(centre.x, 0.f, centre.y) + grid.gridOffset;
}

void FarmLayout::Build(platform::SceneObject& farmRoot, const FarmRecord& farm) {
    auto* grid = farmRoot.GetComponent<GridManager>();
    auto* progression = farmRoot.GetComponent<GridProgression>();
    if (!grid || !progression) return;
    for (const auto& r : farm.expansions) BuildExpansion(farmRoot, *grid, *progression, r);
    for (const auto& r : farm.borderBlocks) BuildBorder(farmRoot, *grid, *progression, r);
    // CellsCentre does not clamp, so the truck may stand outside the grid: with those same
    // numbers, cell (-2, 0) lands at x = -2.6, z = 0.
    BuildTruck(farmRoot, CellsCentre(*grid, farm.truckCell, {1, 1}));
}

}  // namespace Agrimo
