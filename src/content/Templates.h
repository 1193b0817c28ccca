// The game's object templates built from the authored records: each land kind's piece (units with their
// colliders, rotating part, ground visual, overlay), its group land piece, each resource's flying item, the
// diorama group with its bubble, the tile marker and a farm's ground. Their looks come from content/art.
#pragma once

#include "content/GameContent.h"
#include "content/GameScene.h"
#include "core/DioramaData.h"

#include "platform/core/Template.h"

#include <glm/vec3.hpp>

#include <memory>
#include <map>
#include <string>

namespace platform {
class Material;
class Mesh;
class SceneObject;
}  // namespace platform

namespace Agrimo {

class Templates {
public:
    // Seconds a flying item rests on the ground between its hop and its flight.
    static constexpr float ItemWaitAfterExplosion = 0.15f;
    // Share of a tile that a piece's collider and ground cover.
    static constexpr float CellFill = 0.85f;
    // Height of a merge piece over its tiles' centres, so it lies level with the lands it joins.
    static constexpr float MergeHeight = 0.5f;

    // Every builder the scene needs, for pieces laid out on tiles of tileSize.
    // `artByLand`: the art builder's name of each land ID (by default the name of the land's kind).
    static GameScene::Parts Parts(float tileSize, std::map<std::string, std::string> artByLand = {});
    // The same with the tile size of the content's farms.
    static GameScene::Parts Parts(const GameContent& content);

    // The piece of a land kind; it finds its land record in the game resources when it is built.
    static platform::TemplateRef LandPiece(const DioramaData::Authored& land, const std::string& art, float tileSize);
    static platform::TemplateRef MergeLand(const DioramaData::Authored& land, const std::string& art, float tileSize);
    static platform::TemplateRef FlyingItem(const ResourceRecord& resource);
    static platform::TemplateRef Group();
    static platform::TemplateRef TileMarker(float tileSize);
    // The ground the dragged pieces slide over, under the whole farm and well beyond it.
    static void FarmGround(platform::SceneObject& farmRoot, const FarmRecord& farm);

    // A box of the given size centred on the origin, with its faces split so the normals stay hard.
    static std::shared_ptr<platform::Mesh> BoxMesh(const glm::vec3& size);
    static std::shared_ptr<platform::Material> PlaceholderMaterial(const std::string& name);
};

}  // namespace Agrimo
