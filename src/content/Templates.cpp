/*
 * Describes in code the objects a farm scene is made of: land pieces, merge bridges, flying items,
 * group bubbles, tile markers and the ground. Most functions return a template around a lambda
 * that adds children and components to the root it is given, and Parts gathers them for the scene.
 * The lambdas capture by value, so they do not depend on the arguments of the call that made them.
 * Inside a builder, handles to the new children are stored in the main component, which is how the
 * game logic reaches them later.
 */
#include "content/Templates.h"

#include "content/SpriteTable.h"
#include "content/art/ArtMaterials.h"
#include "content/art/FarmDressing.h"
#include "content/art/ItemModels.h"
#include "content/art/LandDressing.h"
#include "content/art/PropModels.h"

#include "core/GameResources.h"
#include "core/Layer.h"
#include "dioramas/Diorama.h"
#include "dioramas/DioramaGroup.h"
#include "dioramas/DioramaMergePart.h"
#include "dioramas/GroundAnimation.h"
#include "dioramas/ItemObject.h"
#include "grid/GridManager.h"
#include "grid/GridObjectUnit.h"
#include "grid/TileVisual.h"
#include "ui/UIDiorama.h"
#include "ui/UIDioramaCooldown.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/log/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/TextLabel3D.h"
#include "platform/render/TrailRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace Agrimo {

namespace {

constexpr const char* kPlaceholderShader = "Agrimo/Placeholder";
constexpr float kUnitColliderHeight = 0.4f;
constexpr float kBubbleHeight = 1.2f;  // world units above the group's centre
constexpr float kBubbleSize = 100.f;   // canvas units

template <class T>
platform::Handle<T> HandleOf(T& t) {
    return platform::Handle<T>(&t);
}

// The puff of dust a land raises when it is put down.
void DustPuff(platform::ParticleEffect& fx) {
    // The steady rate is zero, so the puff is the single burst of 18 at time 0. The particles live
    // 0.6 seconds, longer than the effect's own 0.3.
    fx.duration = 0.3f;
    fx.emission.rateOverTime = 0.f;
    fx.emission.bursts = {{0.f, 18}};
    fx.emission.startLifetime = 0.6f;
    fx.emission.startSpeed = 1.8f;
    fx.emission.startSize = 0.2f;
    fx.emission.startColor = {0.9f, 0.82f, 0.66f, 0.8f};
    fx.emission.gravity = 0.2f;
    fx.emission.coneAngle = 80.f;
    fx.emission.coneRadius = 0.5f;
}

// The land record of the game resources with this id; the piece's template is made before the record.
DioramaDataRef FindLand(const std::string& id) {
    // Searches the list afresh for each piece built and skips entries without land data. If there
    // are no resources or no match, it warns and returns null, and the piece is still built with
    // that null record.
    if (const auto* resources = GameResources::Instance()) {
        for (const auto& entry : resources->FarmObjects()) {
            if (entry.landData && entry.landData->ID() == id) return entry.landData;
        }
    }
    platform::Log::Warning("land piece {}: no land record of that id in the game resources", id);
    return nullptr;
}

}  // namespace

// The box is centred on the origin. Each face has its own four vertices, 24 in all, so that
// RecalculateNormals finds no vertex shared between faces and the edges stay hard.
std::shared_ptr<platform::Mesh> Templates::BoxMesh(const glm::vec3& size) {
    const glm::vec3 h = 0.5f * size;
    // Four corners per face, listed clockwise seen from outside.
    const glm::vec3 faces[6][4] = {
        {{-h.x, h.y, -h.z}, {-h.x, h.y, h.z}, {h.x, h.y, h.z}, {h.x, h.y, -h.z}},        // +y
        {{-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, -h.y, h.z}, {-h.x, -h.y, h.z}},    // -y
        {{h.x, -h.y, -h.z}, {h.x, h.y, -h.z}, {h.x, h.y, h.z}, {h.x, -h.y, h.z}},        // +x
        {{-h.x, -h.y, h.z}, {-h.x, h.y, h.z}, {-h.x, h.y, -h.z}, {-h.x, -h.y, -h.z}},    // -x
        {{h.x, -h.y, h.z}, {h.x, h.y, h.z}, {-h.x, h.y, h.z}, {-h.x, -h.y, h.z}},        // +z
        {{-h.x, -h.y, -h.z}, {-h.x, h.y, -h.z}, {h.x, h.y, -h.z}, {h.x, -h.y, -h.z}},    // -z
    };
    std::vector<glm::vec3> vertices;
    std::vector<std::uint32_t> indices;
    for (const auto& face : faces) {
        // Taken before the insert, so it is the index of this face's first corner. The quad is cut
        // along its 0-2 diagonal: the second face has base 4 and gives the triangles 4, 5, 6 and
        // 4, 6, 7.
        const auto base = static_cast<std::uint32_t>(vertices.size());
        vertices.insert(vertices.end(), std::begin(face), std::end(face));
        indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    auto mesh = std::make_shared<platform::Mesh>();
    mesh->name = "Box";
    mesh->SetVertices(std::move(vertices));
    mesh->SetIndices(std::move(indices));
    // Normals are worked out from the positions and triangles, so both must be set first.
    mesh->RecalculateNormals();
    return mesh;
}

// Every call makes a new material, so a change to one does not show on another.
std::shared_ptr<platform::Material> Templates::PlaceholderMaterial(const std::string& name) {
    return std::make_shared<platform::Material>(name, kPlaceholderShader);
}

GameScene::Parts Templates::Parts(float tileSize, std::map<std::string, std::string> artByLand) {
    GameScene::Parts parts;
    // A land without an authored art name is drawn by the builder named after its kind.
    auto art = [artByLand](const DioramaData::Authored& land) {
        auto it = artByLand.find(land.id);
        return it != artByLand.end() ? it->second : std::string(TypeName(land.type));
    };
    // The art name is looked up when the scene asks for a land's template, and both lambdas keep
    // their own copy of the lookup with its map.
    parts.landPiece = [tileSize, art](const DioramaData::Authored& land) { return LandPiece(land, art(land), tileSize); };
    parts.mergeLand = [tileSize, art](const DioramaData::Authored& land) { return MergeLand(land, art(land), tileSize); };
    parts.flyingItem = [](const ResourceRecord& resource) { return FlyingItem(resource); };
    // The group and the tile marker do not depend on a land or resource, so one template of each
    // is made here, while the entries above are functions called with a record.
    parts.group = Group();
    parts.tileMarker = TileMarker(tileSize);
    parts.farmExtras = [](platform::SceneObject& root, const FarmRecord& farm) { FarmGround(root, farm); };
    return parts;
}

GameScene::Parts Templates::Parts(const GameContent& content) {
    // Pieces are shared by every farm, so every farm lays its tiles out alike; the loader gives 1.3.
    std::map<std::string, std::string> artByLand;
    // emplace keeps the first entry if two lands share an id.
    for (const auto& l : content.lands) artByLand.emplace(l.id, l.art);
    return Parts(content.farms.empty() ? 1.3f : content.farms.front().tileSize, std::move(artByLand));
}

platform::TemplateRef Templates::LandPiece(const DioramaData::Authored& land, const std::string& art, float tileSize) {
    // Copied out of the record because the builder may run after the reference to it has gone.
    const std::string id = land.id;
    const Type type = land.type;
    // A land without units counts as one cell at the origin. The list is therefore never empty,
    // which the use of units.front() below relies on.
    const std::vector<glm::ivec2> cells = land.units.empty() ? std::vector<glm::ivec2>{{0, 0}} : land.units;
    return platform::MakeTemplate(id, [id, type, art, cells, tileSize](platform::SceneObject& root) {
        auto& e = root.GetEngine();
        auto& piece = root.AddComponent<Diorama>();
        piece.landData = FindLand(id);
        piece.type = type;

        // The units hang under this child and not under the root, so turning it turns the land
        // while the dust and the overlay, which are children of the root, keep their own
        // orientation.
        auto& rotating = e.CreateObject("Rotate", &root);
        piece.parentOnRotate = rotating.GetHandle();
        piece.parentToChangeLayerOnDrag = rotating.GetHandle();
        const int gridObjectLayer = e.Layers().IndexOf(Layer::Names[0]);
        rotating.SetLayer(gridObjectLayer);
        // Only the collider is scaled by CellFill; the spacing of the units below uses the full
        // tile size.
        const float cell = CellFill * tileSize;
        for (const auto& c : cells) {
            auto& unit = e.CreateObject("Unit", &rotating);
            unit.SetLayer(gridObjectLayer);
            // The cell's y runs along world z: with tiles of 1.3, cell {1, 2} sits at x 1.3 and z
            // 2.6.
            unit.GetTransform().SetLocalPosition({tileSize * float(c.x), 0.f, tileSize * float(c.y)});
            unit.AddComponent<platform::BoxCollider>(glm::vec3(0.f), glm::vec3(cell, kUnitColliderHeight, cell));
            piece.units.emplace_back(&unit.AddComponent<GridObjectUnit>());
        }
        // The first cell listed for the land becomes its centre unit, so the order of land.units
        // matters.
        piece.centerUnit = piece.units.front();

        // The slab with its production sweep, the kind's models and its animation behaviour.
        LandDressing::Dress(piece, rotating, art, cells, tileSize);

        auto& dust = e.CreateObject("DustFX", &root);
        dust.GetTransform().SetLocalEulerAngles({-90.f, 0.f, 0.f});  // emits along +z: turned to rise
        auto& fx = dust.AddComponent<platform::ParticleEffect>();
        // Otherwise the puff would go off as soon as the piece appears; the piece gets a handle to
        // start it itself.
        fx.playOnEnable = false;
        DustPuff(fx);
        piece.dustEndDragFX = HandleOf(fx);

        auto& overlay = e.CreateObject("Overlay", &root);
        overlay.SetLayer(e.Layers().IndexOf(Layer::Names[3]));
        auto& ui = overlay.AddComponent<UIDiorama>();
        auto& selection = e.CreateObject("Selection", &overlay);
        ui.selection = selection.GetHandle();
        ui.inventoryButton = e.CreateObject("Inventory", &selection).GetHandle();
        auto& arrow = e.CreateObject("HoldArrow", &overlay);
        // Hidden at first; the overlay has handles to both the object and its image, to show the
        // arrow and to fill it round the circle.
        arrow.SetActive(false);
        ui.holdArrow = arrow.GetHandle();
        auto& fill = arrow.AddComponent<platform::Image>();
        fill.sprite = "hold_arrow";
        fill.type = platform::Image::Type::Filled;
        fill.fillMethod = platform::Image::FillMethod::Radial360;
        ui.holdArrowFill = HandleOf(fill);
        // Stored as the DioramaView base, so the piece does not depend on the concrete overlay
        // class.
        piece.overlay = platform::Handle<DioramaView>(&ui);
    });
}

platform::TemplateRef Templates::MergeLand(const DioramaData::Authored& land, const std::string& art, float tileSize) {
    // The suffix keeps this template's name apart from the land piece's, which is the bare id.
    return platform::MakeTemplate(land.id + "Merge", [art, tileSize](platform::SceneObject& root) {
        auto& part = root.AddComponent<DioramaMergePart>();
        // Tile centres lie half a land's height below a placed land's top.
        part.offset = glm::vec3(0.f, MergeHeight, 0.f);
        LandDressing::DressBridge(part, art, tileSize);
    });
}

platform::TemplateRef Templates::FlyingItem(const ResourceRecord& resource) {
    // A resource without an icon name uses its id to choose the model.
    const std::string icon = resource.icon.empty() ? resource.id : resource.icon;
    return platform::MakeTemplate(resource.id + "Item", [icon](platform::SceneObject& root) {
        auto& e = root.GetEngine();
        auto& item = root.AddComponent<ItemObject>();
        item.waitTimeAfterExplosion = ItemWaitAfterExplosion;
        auto& trail = root.AddComponent<platform::TrailRenderer>();
        // The trail starts switched off, and the item keeps a handle to it so that it can be
        // turned on for the flight.
        trail.emitting = false;
        item.trail = HandleOf(trail);
        trail.startWidth = 0.1f;
        trail.time = 0.15f;
        trail.startColor = {1.f, 0.95f, 0.75f, 0.8f};
        // The same tint as the start with zero alpha, so the tail fades out without changing
        // colour.
        trail.endColor = {1.f, 0.95f, 0.75f, 0.f};
        auto& model = e.CreateObject("Model", &root);
        // The scale is relative to a model size of 0.4: a Size of 0.4 would leave the model as it
        // is, and 0.2 would halve it.
        model.GetTransform().SetLocalScale(glm::vec3(ItemModels::Size / 0.4f));
        model.AddComponent<platform::MeshRenderer>(ItemModels::For(icon), ArtMaterials::Lit()).castShadows = false;
        auto& count = e.CreateObject("Count", &root);
        count.GetTransform().SetLocalPosition({0.f, 0.4f, 0.f});
        auto& label = count.AddComponent<platform::TextLabel3D>();
        label.fontSize = 0.45f;
        // The count stays hidden until something enables the label through countText.
        label.SetEnabled(false);
        item.countText = HandleOf(label);
    });
}

platform::TemplateRef Templates::Group() {
    // One child, the bubble, carries the cooldown logic, and its face carries everything that is
    // drawn and tapped. The group is linked to the cooldown last, once its button, icon and glow
    // are set.
    return platform::MakeTemplate("DioramaGroup", [](platform::SceneObject& root) {
        auto& e = root.GetEngine();
        auto& group = root.AddComponent<DioramaGroup>();
        auto& bubble = e.CreateObject("Bubble", &root);
        bubble.SetLayer(e.Layers().IndexOf(Layer::Names[3]));
        auto& cooldown = bubble.AddComponent<UIDioramaCooldown>();
        // The bubble's own scale is tweened open and shut, so the world-space canvas sits on a child that
        // floats over the lands, in canvas units of a hundredth of a world unit.
        auto& face = e.CreateObject("Face", &bubble);
        face.GetTransform().SetLocalPosition({0.f, kBubbleHeight, 0.f});
        // At this scale the face's 100 canvas units come to 1 world unit while the bubble is at
        // full scale, and the icon's 70 units to 0.7.
        face.GetTransform().SetLocalScale(glm::vec3(0.01f));
        face.AddComponent<platform::Canvas>().renderMode = platform::RenderMode::WorldSpace;
        platform::RectTransform::Of(face).SetSizeDelta({kBubbleSize, kBubbleSize});
        face.AddComponent<platform::Image>().sprite = SpriteTable::HarvestBubble;  // the part a tap lands on
        cooldown.button = HandleOf(face.AddComponent<platform::Button>());
        auto& iconObject = e.CreateObject("ResourceIcon", &face);
        platform::RectTransform::Of(iconObject).SetSizeDelta(glm::vec2(0.7f * kBubbleSize));
        auto& icon = iconObject.AddComponent<platform::Image>();
        // The icon lies over the face, so it must not take the tap meant for the button there.
        icon.raycastTarget = false;
        cooldown.resourceIcon = HandleOf(icon);
        cooldown.glowFx = e.CreateObject("Glow", &face).GetHandle();
        // The group knows the bubble only as a ProductionBubble, as a piece knows its overlay only
        // as a DioramaView.
        group.dioramaCooldown = platform::Handle<ProductionBubble>(&cooldown);
    });
}

platform::TemplateRef Templates::TileMarker(float tileSize) {
    return platform::MakeTemplate("TileMarker", [tileSize](platform::SceneObject& root) {
        // The plate is a little smaller than its tile, so neighbouring markers stay apart: for a
        // tile of 1.3 it is 1.17, which leaves a gap of 0.13.
        auto& renderer = root.AddComponent<platform::MeshRenderer>(PropModels::TilePlate(0.9f * tileSize),
                                                                   ArtMaterials::Unlit());
        renderer.castShadows = false;
        auto& visual = root.AddComponent<TileVisual>();
        visual.mesh = HandleOf(renderer);
    });
}

// Works directly on the farm's root instead of returning a template, because its size depends on
// the farm's columns and rows.
void Templates::FarmGround(platform::SceneObject& farmRoot, const FarmRecord& farm) {
    auto& e = farmRoot.GetEngine();
    auto& ground = e.CreateObject("Ground", &farmRoot);
    ground.SetLayer(e.Layers().IndexOf(Layer::Names[4]));
    // Tile centres lie at whole multiples of the tile size from the farm's origin.
    const glm::vec2 size = farm.tileSize * glm::vec2(float(farm.columns), float(farm.rows));
    // One less than the count, because the first centre is at 0: four columns of 1.3 have centres
    // from 0 to 3.9, so the middle is 1.95.
    const glm::vec2 centre = 0.5f * farm.tileSize * glm::vec2(float(farm.columns - 1), float(farm.rows - 1));
    ground.GetTransform().SetLocalPosition({centre.x, 0.f, centre.y});
    // Far wider than the farm, so a piece dragged past the edge still follows the finger.
    const float margin = 4.f * std::max(size.x, size.y);
    // Centred 0.5 down and 0.2 thick, the box has its top 0.4 below the ground object's origin,
    // clear of things standing at the farm's own height.
    ground.AddComponent<platform::BoxCollider>(glm::vec3(0.f, -0.5f, 0.f),
                                               glm::vec3(size.x + margin, 0.2f, size.y + margin));
    FarmDressing::Dress(farmRoot, farm);
}

}  // namespace Agrimo
