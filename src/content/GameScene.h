// Builds the game's scene from the authored content: the layer names, the registry of records with the farm
// templates, and the long-lived objects (persistence, game manager, experience, upgrades, inventory, spawner,
// camera, touch dispatcher, HUD). The templates of land pieces and flying items come from the parts given
// in Parts, so the folders that own those pieces plug them in without this file knowing their insides.
#pragma once

#include "core/SaveContainer.h"

#include "content/GameContent.h"
#include "core/DioramaData.h"
#include "core/GameResources.h"
#include "core/Localization.h"

#include "platform/core/Engine.h"
#include "platform/core/LayerTable.h"
#include "platform/core/Template.h"

#include <functional>
#include <memory>

namespace Agrimo {

class GameScene {
public:
    // Optional builders of templates; an empty one leaves the template empty (nothing can be spawned of it).
    struct Parts {
        // The land piece of a kind (its pool prefab and inventory-bar piece).
        std::function<platform::TemplateRef(const DioramaData::Authored&)> landPiece;
        // The piece that joins two cells of a group of that kind.
        std::function<platform::TemplateRef(const DioramaData::Authored&)> mergeLand;
        // The flying item of a resource (money and experience included).
        std::function<platform::TemplateRef(const ResourceRecord&)> flyingItem;
        // Extra components on a farm's root after its grid, grid progression and requests were added.
        std::function<void(platform::SceneObject& farmRoot, const FarmRecord&)> farmExtras;
        // The diorama group with its bubble.
        platform::TemplateRef group;
        // The hover marker of a tile.
        platform::TemplateRef tileMarker;
    };

    // The name of the scene's root object.
    static constexpr const char* SceneName = "Game";

    // Layer indices of the scene; fixed so that saved and tested values agree.
    static void DefineLayers(platform::LayerTable& table);
    // The registry's records and templates built from the content.
    static GameResources::Authored BuildResources(const GameContent& content, const Parts& parts);
    // The text tables of the content, for the scene's Localization.
    static Localization::Authored Texts(const GameContent& content);
    // A farm root with its grid (tile centres at whole multiples of the tile size from the root), grid
    // progression and requests.
    static platform::TemplateRef FarmTemplate(const FarmRecord& farm);
    // The whole scene as one template: its components are created together, in the order listed in it.
    // What the save may hold for this content: farms, their grid sizes, the level table's length.
    static Corvel::SaveLimits SaveLimitsOf(const GameContent& content);
    static platform::TemplateRef SceneTemplate(const GameContent& content, const Parts& parts);
    // Defines the layers and instantiates the scene; the game starts with the next frame. Without parts the
    // game's own templates are used.
    static platform::SceneObject& Build(platform::Engine& engine, const GameContent& content);
    static platform::SceneObject& Build(platform::Engine& engine, const GameContent& content, const Parts& parts);
    // A new game in place of the running one: the stored game is put aside under a backup key, the scene is
    // destroyed and, at the end of the frame, built again from a new save.
    static void StartOver(platform::Engine& engine, std::shared_ptr<const GameContent> content, Parts parts);
};

}  // namespace Agrimo
