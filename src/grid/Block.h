// A volume laid over part of the grid that locks the tiles beneath it; a locked tile is never available for
// placing a piece. The trigger volume lives on colliderGo; expansions and border blocks derive from it.
#pragma once

#include "grid/GridManager.h"

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/physics/TriggerListener.h"

#include <glm/vec2.hpp>

#include <vector>

namespace platform {
class BoxCollider;
class SceneObject;
}  // namespace platform

namespace Agrimo {

class Block : public platform::Component {
public:
    // Added at run time to colliderGo: locks every tile whose collider enters the volume, and frees them
    // again when it is destroyed (with colliderGo).
    class ColliderListener : public platform::Component, public platform::TriggerListener {
    public:
        platform::Handle<Block> block;

        const std::vector<platform::Handle<GridManager::Tile>>& TilesBlocked() const { return _tilesBlocked; }
        void OnTriggerEnter(platform::BoxCollider& other) override;

    protected:
        void OnDestroy() override;

    private:
        std::vector<platform::Handle<GridManager::Tile>> _tilesBlocked;
    };

    // --- Authored
    // Carries the trigger volume (and, for expansions, the collider that receives presses).
    platform::Handle<platform::SceneObject> colliderGo;
    // When set, the colliders on colliderGo are fitted over this rectangle of cells of the grid when the
    // listener is set up, so the volume covers exactly those tiles whatever the tile size.
    platform::Handle<GridManager> grid;
    glm::ivec2 cellMin{0};
    glm::ivec2 cellCount{0};

    virtual void Initialize() { SetUpListener(); }
    // Adds the listener to colliderGo (once); does nothing without colliderGo.
    void SetUpListener();
    ColliderListener* Listener() const { return listener_.Get(); }

    // Inset of the fitted volume from the rectangle's edges, as a share of the tile size: neighbouring tiles
    // only touch the volume and stay free.
    static constexpr float FitInset = 0.1f;
    // Height of the fitted volume, centred on the tiles.
    static constexpr float FitHeight = 1.f;

protected:
    platform::Handle<ColliderListener> listener_;

private:
    void FitToCells();
};

}  // namespace Agrimo
