// The tile grid of one farm: builds one tile object per cell at creation, answers cell and neighbourhood
// queries for merging, keeps the set of placed grid objects, shows the grid lines while a piece is selected,
// and writes and restores the placed objects as the grid's save record.
#pragma once

#include "core/SaveRecords.h"
#include "core/Types.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/HandleSet.h"
#include "platform/core/Template.h"
#include "platform/events/Event.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace platform {
class BoxCollider;
class Material;
class MeshRenderer;
class SceneObject;
class Transform;
}  // namespace platform

namespace Agrimo {

class Block;
class DioramaGroup;
class GridObject;
class GridProgression;
class TileVisual;

class GridManager : public platform::Component {
public:
    using Data = GridData;
    using GridObjectData = Agrimo::GridObjectData;

    // One cell of the grid: its indices, its occupant and the block that may lock it.
    class Tile : public platform::Component {
    public:
        std::int32_t X() const { return x_; }
        void SetX(std::int32_t x) { x_ = x; }
        std::int32_t Y() const { return y_; }
        void SetY(std::int32_t y) { y_ = y; }
        // The piece standing on the tile, kept by the units of grid objects.
        Agrimo::GridObject* GridObject() const { return gridObject_.Get(); }
        void SetGridObject(platform::Handle<Agrimo::GridObject> o) { gridObject_ = std::move(o); }
        // The locked volume covering the tile, kept by the blocks.
        Agrimo::Block* Block() const { return block_.Get(); }
        void SetBlock(platform::Handle<Agrimo::Block> b) { block_ = std::move(b); }
        platform::BoxCollider* Collider() const { return collider_.Get(); }
        void SetCollider(platform::Handle<platform::BoxCollider> c) { collider_ = std::move(c); }
        platform::MeshRenderer* Renderer() const { return renderer_.Get(); }
        void SetRenderer(platform::Handle<platform::MeshRenderer> r) { renderer_ = std::move(r); }
        TileVisual* Visual() const { return visual_.Get(); }
        void SetVisual(platform::Handle<TileVisual> v) { visual_ = std::move(v); }

        // Free for obj: nobody else stands on it and no block locks it.
        bool IsAvailable(const Agrimo::GridObject* obj) const;
        // Centre of the collider's world bounds relative to the tile object's origin (the grid root).
        glm::vec3 GetTileCenter() const;
        void Hover(bool show, const Agrimo::GridObject* obj);

    private:
        std::int32_t x_ = 0;
        std::int32_t y_ = 0;
        platform::Handle<Agrimo::GridObject> gridObject_;
        platform::Handle<Agrimo::Block> block_;
        platform::Handle<platform::BoxCollider> collider_;
        platform::Handle<platform::MeshRenderer> renderer_;
        platform::Handle<TileVisual> visual_;
    };

    // --- Authored (set by the farm template before creation)
    std::int32_t numberOfColumns = 8;
    std::int32_t numberOfRows = 8;
    float tileSize = 1.f;
    platform::Handle<platform::SceneObject> gridMesh;  // grid-line overlay, shown in Selection only
    glm::vec3 gridOffset{0.f};
    std::shared_ptr<platform::Material> baseMaterial;
    platform::TemplateRef tileVisual;  // hover marker template; its root carries a TileVisual
    platform::Handle<platform::SceneObject> objectsParent;
    platform::Handle<GridProgression> gridProgression;

    // --- Queries
    platform::Transform* Center() const;
    platform::Transform* ObjectsParent() const;
    const platform::HandleSet<Agrimo::GridObject>& PlacedObjects() const { return placed_; }
    // Whether a registered object is of this kind, without a walk over the farm.
    bool HasPlaced(Agrimo::Type type) const { return placedKinds_.count(type) > 0; }
    std::int32_t Columns() const { return columns_; }
    std::int32_t Rows() const { return rows_; }
    // The tile at (x, y), or nullptr outside the grid.
    Tile* TileAt(std::int32_t x, std::int32_t y) const;
    // The tile's transform; coord must lie inside the grid.
    platform::Transform& GetTileAt(glm::ivec2 coord) const;
    // Up to four tiles held in place (no allocation: the group searches ask for them per cell).
    struct AdjacentTiles {
        std::array<Tile*, 4> tiles{};
        std::size_t count = 0;
        Tile* const* begin() const { return tiles.data(); }
        Tile* const* end() const { return tiles.data() + count; }
        std::size_t size() const { return count; }
    };
    // Neighbours inside the grid, in the order (X+1, Y), (X, Y+1), (X-1, Y), (X, Y-1).
    AdjacentTiles GetAdjacentTiles(const Tile& tile) const;
    // Whether the 2 x 2 square whose lowest corner is tile is wholly held by group; adjacentTiles keeps the
    // tiles that passed (tile itself is never tested).
    bool CanHaveASquare(const DioramaGroup* group, Tile& tile, std::vector<Tile*>& adjacentTiles) const;
    const glm::vec3& Bounds() const { return _bounds; }
    // The world box (x, z) of the tiles outside every still locked expansion: the ground in play. False
    // without tiles.
    bool OpenArea(glm::vec2& min, glm::vec2& max) const;

    // --- Registration (null is ignored); each change settles every registered object to Placed.
    void RegisterObject(Agrimo::GridObject* gridObject);
    void UnregisterObject(Agrimo::GridObject* gridObject);
    // Saved pieces spawned by LoadData that have not registered yet (they wait out their load delay).
    std::vector<Agrimo::GridObject*> PendingObjects() const;
    // Releases every registered or pending object to the pool (the release hook unregisters it).
    void ClearGrid();
    // The same with sendBack doing the release (it must send the object to the pool). The objects first
    // gather at the end of the objects parent and leave from there, and IsClearing holds meanwhile, so that
    // each one leaves without searches and its group skips the work kept for pieces that stay.
    void ClearGrid(const std::function<void(Agrimo::GridObject&)>& sendBack);
    bool IsClearing() const { return clearing_; }

    // --- Save record. LoadData keeps a reference to data (it lives in the save container) and respawns the
    // saved pieces; records outside the grid are skipped with a warning. SaveGrid before LoadData does nothing;
    // a piece still waiting to register is written with the record it was restored from, so a save in the
    // first moments after a load keeps every piece.
    void LoadData(Data& data);
    void SaveGrid();

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void ControllerStateChanged(GameState state);
    void GenerateGrid(float size, std::int32_t tileCountX, std::int32_t tileCountY);
    Tile& GenerateTile(float size, std::int32_t x, std::int32_t y);
    void RefreshGrid();
    friend class Agrimo::GridObject;
    // Called by a registered object that leaves Placed, so that a refresh visits only such objects.
    void NoteUnsettled(Agrimo::GridObject& gridObject);

    glm::vec3 _bounds{0.f};
    std::int32_t columns_ = 0;
    std::int32_t rows_ = 0;
    std::vector<platform::Handle<Tile>> _tiles;  // [x * rows + y]
    Data* _data = nullptr;                       // non-owning: the farm's record inside the save container
    platform::HandleSet<Agrimo::GridObject> placed_;  // in registration order (a removal moves the last in)
    std::map<Agrimo::Type, std::int32_t> placedKinds_;  // registered objects per kind, kinds with none left out
    // Every registered object that is not Placed is in here (with repeats and stale entries): a refresh
    // costs what changed since the last one, not the size of the farm.
    std::vector<platform::Handle<Agrimo::GridObject>> unsettled_;
    // Restored pieces until they register or leave, with the record each came from.
    struct PendingPiece {
        platform::Handle<Agrimo::GridObject> piece;
        GridObjectData record;
    };
    std::vector<PendingPiece> pending_;
    void ForgetPending(const Agrimo::GridObject* gridObject);
    bool clearing_ = false;
    platform::SubscriptionId stateSub_ = 0;
    bool subscribed_ = false;
};

}  // namespace Agrimo
