/*
 * Builds the grid of tiles, keeps track of the pieces standing on it and converts them to and from
 * save records. Tiles are generated in OnCreate, which must precede LoadData because records are
 * matched to tiles by coordinate. A loaded piece waits in pending_ until RegisterObject moves it
 * to placed_; SaveGrid writes both lists, so a save during that delay keeps the piece. Pieces that
 * are not yet in the Placed state queue in unsettled_, and RefreshGrid, run at the end of
 * registering and unregistering, settles them.
 */
#include "grid/GridManager.h"

#include <algorithm>

#include "core/GameManager.h"
#include "grid/GridExpansion.h"
#include "grid/GridObject.h"
#include "grid/GridProgression.h"
#include "grid/SpawnManager.h"
#include "grid/TileVisual.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/log/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/pool/ObjectPool.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"

#include <fmt/format.h>
#include <glm/common.hpp>

namespace Agrimo {

// --- Tile

bool GridManager::Tile::IsAvailable(const Agrimo::GridObject* obj) const {
    // A piece does not stand in its own way, so it can return to the tile it already occupies.
    // With a null `obj` the tile must be empty, and a block rules the tile out in both cases.
    const Agrimo::GridObject* occupant = gridObject_.Get();
    return (!occupant || occupant == obj) && !block_.Get();
}

glm::vec3 GridManager::Tile::GetTileCenter() const {
    const auto* collider = collider_.Get();
    const glm::vec3 origin = GetTransform().Position();
    // This is an offset from the tile's origin, not a world position; callers add the origin back,
    // as OpenArea does. It is needed because generated tiles share one origin and differ in their
    // mesh and collider.
    return collider ? collider->WorldBounds().Center() - origin : glm::vec3(0.f);
}

void GridManager::Tile::Hover(bool show, const Agrimo::GridObject* obj) {
    if (auto* visual = visual_.Get()) visual->Show(show, IsAvailable(obj));
}

// --- Grid

void GridManager::OnCreate() {
    GenerateGrid(tileSize, numberOfColumns, numberOfRows);
    if (auto* gm = GameManager::Instance()) {
        stateSub_ = gm->StateChanged.Subscribe(*this, [this](GameState s) { ControllerStateChanged(s); });
        subscribed_ = true;
    }
}

void GridManager::OnDestroy() {
    // The game manager may already be gone at shutdown; the subscription is owner-bound either way.
    if (auto* gm = GameManager::Instance(); gm && subscribed_) gm->StateChanged.Unsubscribe(stateSub_);
    subscribed_ = false;
}

platform::Transform* GridManager::Center() const {
    auto* mesh = gridMesh.Get();
    return mesh ? &mesh->GetTransform() : nullptr;
}

platform::Transform* GridManager::ObjectsParent() const {
    auto* parent = objectsParent.Get();
    return parent ? &parent->GetTransform() : nullptr;
}

GridManager::Tile* GridManager::TileAt(std::int32_t x, std::int32_t y) const {
    if (x < 0 || y < 0 || x >= columns_ || y >= rows_) return nullptr;
    // Tiles are stored column by column: in a grid of 4 columns and 3 rows, (2, 1) is at 2 * 3 + 1
    // = 7. GenerateGrid fills the vector with the same formula, so the two must change together.
    return _tiles[static_cast<std::size_t>(x) * static_cast<std::size_t>(rows_) + static_cast<std::size_t>(y)].Get();
}

platform::Transform& GridManager::GetTileAt(glm::ivec2 coord) const {
    Tile* tile = TileAt(coord.x, coord.y);
    // Unlike TileAt, which answers null, this throws for a coordinate without a tile, since it has
    // to return a reference.
    if (!tile) throw ArgumentOutOfRange("coord");
    return tile->GetTransform();
}

GridManager::AdjacentTiles GridManager::GetAdjacentTiles(const Tile& tile) const {
    AdjacentTiles out;
    const std::int32_t x = tile.X();
    const std::int32_t y = tile.Y();
    // Neighbours come in a fixed order: right, up, left, down. Those beyond the edge are left out,
    // so a corner of a larger grid gives two and only the first `count` entries count.
    if (x + 1 < columns_) out.tiles[out.count++] = TileAt(x + 1, y);
    if (y + 1 < rows_) out.tiles[out.count++] = TileAt(x, y + 1);
    if (x - 1 >= 0) out.tiles[out.count++] = TileAt(x - 1, y);
    if (y - 1 >= 0) out.tiles[out.count++] = TileAt(x, y - 1);
    return out;
}

// Tests the two by two square that has `tile` at its lowest x and y. The list is also meaningful
// when the answer is false: it then holds the tile and those of its neighbours in the square that
// belong to the group.
bool GridManager::CanHaveASquare(const DioramaGroup* group, Tile& tile, std::vector<Tile*>& adjacentTiles) const {
    adjacentTiles.clear();
    adjacentTiles.push_back(&tile);
    const std::int32_t x = tile.X();
    const std::int32_t y = tile.Y();
    const bool right = x + 1 < columns_;
    const bool up = y + 1 < rows_;
    if (right) adjacentTiles.push_back(TileAt(x + 1, y));
    if (up) adjacentTiles.push_back(TileAt(x, y + 1));
    if (right && up) adjacentTiles.push_back(TileAt(x + 1, y + 1));
    // From the last element down to the second: the tile itself is never tested.
    for (std::size_t i = adjacentTiles.size(); i-- > 1;) {
        const Agrimo::GridObject* occupant = adjacentTiles[i]->GridObject();
        // Going backwards, an erase shifts only elements that were already tested, so the
        // remaining indices stay right.
        if (!occupant || occupant->Group() != group) adjacentTiles.erase(adjacentTiles.begin() + static_cast<std::ptrdiff_t>(i));
    }
    // On the last column or row at most two tiles were collected, so the answer there is false.
    return adjacentTiles.size() == 4;
}

void GridManager::RegisterObject(Agrimo::GridObject* gridObject) {
    if (!gridObject) return;
    platform::Handle<Agrimo::GridObject> h(gridObject);
    // Insert succeeds only for a piece not yet in the set, so registering the same piece twice
    // does not raise the count of its kind twice.
    if (placed_.Insert(h)) ++placedKinds_[gridObject->Type()];
    // The piece is now in placed_; left in pending_ as well, it would be saved twice.
    ForgetPending(gridObject);
    // Must be set before RefreshGrid, which passes over pieces that are not registered on this
    // grid.
    gridObject->registeredOn_ = platform::Handle<GridManager>(this);
    if (gridObject->State() != State::Placed) unsettled_.push_back(std::move(h));
    RefreshGrid();
}

void GridManager::UnregisterObject(Agrimo::GridObject* gridObject) {
    if (!gridObject) return;
    if (placed_.Erase(platform::Handle<Agrimo::GridObject>(gridObject))) {
        const auto kind = placedKinds_.find(gridObject->Type());
        // A kind that drops to zero loses its entry, so the keys of placedKinds_ are the kinds
        // present. The count is found by the piece's current type, which therefore must not change
        // while it is registered.
        if (kind != placedKinds_.end() && --kind->second == 0) placedKinds_.erase(kind);
    }
    ForgetPending(gridObject);
    // A piece that has since been registered on another grid keeps that link.
    if (gridObject->registeredOn_.Get() == this) gridObject->registeredOn_.Reset();
    RefreshGrid();
}

void GridManager::ForgetPending(const Agrimo::GridObject* gridObject) {
    if (pending_.empty()) return;
    pending_.erase(std::remove_if(pending_.begin(), pending_.end(),
                                  [gridObject](const PendingPiece& p) {
                                      const Agrimo::GridObject* o = p.piece.Get();
                                      // Entries whose piece no longer exists are swept out along
                                      // the way.
                                      return !o || o == gridObject;
                                  }),
                   pending_.end());
}

std::vector<Agrimo::GridObject*> GridManager::PendingObjects() const {
    std::vector<Agrimo::GridObject*> out;
    for (const PendingPiece& p : pending_) {
        if (Agrimo::GridObject* o = p.piece.Get()) out.push_back(o);
    }
    return out;
}

// Only queues the piece; its state changes at the next RefreshGrid.
void GridManager::NoteUnsettled(Agrimo::GridObject& gridObject) { unsettled_.emplace_back(&gridObject); }

void GridManager::RefreshGrid() {
    // Taken out first: a state change may run subclass code that registers, lifts or releases objects, and
    // what it unsettles waits for the next refresh.
    std::vector<platform::Handle<Agrimo::GridObject>> candidates;
    candidates.swap(unsettled_);
    for (auto& h : candidates) {
        Agrimo::GridObject* o = h.Get();
        // Tested again at this point because an earlier state change in this loop may have
        // destroyed the piece, lifted it off this grid or settled it.
        if (o && o->registeredOn_.Get() == this && o->State() != State::Placed) o->SetState(State::Placed);
    }
}

void GridManager::ClearGrid() {
    auto& pool = GetEngine().GetService<platform::ObjectPool>();
    ClearGrid([&pool](Agrimo::GridObject& o) { pool.Release(o.GetSceneObject()); });
}

void GridManager::ClearGrid(const std::function<void(Agrimo::GridObject&)>& sendBack) {
    // Works on a copy, because sending a piece back may unregister it and so change placed_ during
    // the loop.
    std::vector<platform::Handle<Agrimo::GridObject>> objects(placed_.begin(), placed_.end());
    // Pieces still in their load delay leave too, or a clear right after a load would leave them behind.
    for (const PendingPiece& p : pending_) {
        if (p.piece.Get()) objects.push_back(p.piece);
    }
    std::vector<platform::SceneObject*> sceneObjects;
    sceneObjects.reserve(objects.size());
    for (auto& h : objects) {
        if (auto* o = h.Get()) sceneObjects.push_back(&o->GetSceneObject());
    }
    platform::SceneObject* holder = objectsParent.Get();
    if (!holder) holder = &GetSceneObject();
    // Gathers the pieces under one holder in list order, which the reverse loop below depends on.
    holder->AppendChildren(sceneObjects);
    // Last first: each one is then the last child of the holder when it leaves.
    clearing_ = true;
    for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
        if (Agrimo::GridObject* o = it->Get()) sendBack(*o);
    }
    clearing_ = false;
    // Covers pieces that `sendBack` did not unregister. It has to happen before placed_ is
    // emptied, as they could not be found through it afterwards.
    for (const auto& h : placed_) {
        if (Agrimo::GridObject* o = h.Get(); o && o->registeredOn_.Get() == this) o->registeredOn_.Reset();
    }
    placed_.Clear();
    placedKinds_.clear();
    unsettled_.clear();
    pending_.clear();
}

void GridManager::LoadData(Data& data) {
    _data = &data;
    if (auto* progression = gridProgression.Get()) progression->LoadData(data.gridProgressionData);
    auto* gm = GameManager::Instance();
    SpawnManager* spawner = gm ? gm->GetSpawnManager() : nullptr;
    // Nothing called in this loop may lead to SaveGrid, which clears the very list being walked.
    for (const GridObjectData& record : data.GridObjectDatas) {
        Tile* tile = TileAt(record.X, record.Y);
        if (!tile) {
            platform::Log::Warning("saved grid piece at ({}, {}) lies outside the {} x {} grid; skipped", record.X,
                                   record.Y, columns_, rows_);
            continue;
        }
        Agrimo::GridObject* piece = spawner ? spawner->SpawnOnLoad(record.Type, record.YRotation, *tile) : nullptr;
        // The record is kept with the piece so that SaveGrid can write it back unchanged while the
        // piece has not registered yet.
        if (piece) pending_.push_back({platform::Handle<Agrimo::GridObject>(piece), record});
    }
}

void GridManager::SaveGrid() {
    if (!_data) return;
    // The list is rebuilt from the live pieces on each save, not patched.
    _data->GridObjectDatas.clear();
    for (const auto& h : placed_) {
        const Agrimo::GridObject* o = h.Get();
        // A registered piece without a tile has no coordinates to store and is left out.
        if (!o || !o->CurrentTile()) continue;
        GridObjectData record;
        record.X = o->CurrentTile()->X();
        record.Y = o->CurrentTile()->Y();
        record.YRotation = o->LatestRotation().y;
        record.Type = o->Type();
        _data->GridObjectDatas.push_back(record);
    }
    for (const PendingPiece& p : pending_) {
        if (p.piece.Get()) _data->GridObjectDatas.push_back(p.record);
    }
    // By tile: a restored game registers its pieces in another order, and must write the same save text.
    std::sort(_data->GridObjectDatas.begin(), _data->GridObjectDatas.end(),
              [](const GridObjectData& a, const GridObjectData& b) { return a.Y != b.Y ? a.Y < b.Y : a.X < b.X; });
}

void GridManager::ControllerStateChanged(GameState state) {
    auto* mesh = gridMesh.Get();
    if (!mesh) return;
    // Other states leave the grid mesh as it was.
    if (state == GameState::Selection) mesh->SetActive(true);
    if (state == GameState::Gameplay) mesh->SetActive(false);
}

// Gives the world rectangle, with z in the vectors' y, that encloses the open tiles; locked tiles
// lying between them fall inside it too. Without an open tile it returns false and leaves `min`
// and `max` untouched. Expansions are judged by their record and not by the tiles' blocks, so the
// ground counts as open from the start of the reveal.
bool GridManager::OpenArea(glm::vec2& min, glm::vec2& max) const {
    std::vector<const GridExpansion*> locked;
    if (const GridProgression* progression = gridProgression.Get()) {
        for (const auto& e : progression->Expansions()) {
            if (const GridExpansion* expansion = e.Get(); expansion && !expansion->Unlocked()) locked.push_back(expansion);
        }
    }
    auto isLocked = [&locked](std::int32_t x, std::int32_t y) {
        for (const GridExpansion* e : locked) {
            const glm::ivec2 lo = e->cellMin;
            const glm::ivec2 hi = e->cellMin + e->cellCount;
            // The upper edge is exclusive: cellMin.x 4 with cellCount.x 3 covers columns 4, 5 and
            // 6. An expansion with a zero count covers nothing.
            if (x >= lo.x && y >= lo.y && x < hi.x && y < hi.y) return true;
        }
        return false;
    };
    bool any = false;
    const float half = 0.5f * tileSize;
    for (std::int32_t x = 0; x < columns_; ++x) {
        for (std::int32_t y = 0; y < rows_; ++y) {
            const Tile* tile = TileAt(x, y);
            if (!tile || isLocked(x, y)) continue;
            const glm::vec3 c = tile->GetTransform().Position() + tile->GetTileCenter();
            // With a tile size of 2, a centre at x 3, z 5 gives the corners (2, 4) and (4, 6).
            const glm::vec2 lo(c.x - half, c.z - half);
            const glm::vec2 hi(c.x + half, c.z + half);
            // The first open tile overwrites whatever the caller passed in; later ones widen the
            // rectangle.
            min = any ? glm::min(min, lo) : lo;
            max = any ? glm::max(max, hi) : hi;
            any = true;
        }
    }
    return any;
}

void GridManager::GenerateGrid(float size, std::int32_t tileCountX, std::int32_t tileCountY) {
    // A negative count becomes 0 and gives an empty grid, for which TileAt returns null at any
    // coordinate.
    columns_ = tileCountX > 0 ? tileCountX : 0;
    rows_ = tileCountY > 0 ? tileCountY : 0;
    // The column count sets the z extent too, so a grid with more rows reaches further along positive z.
    const float half = static_cast<float>(columns_ / 2) * size;
    // The halving is in whole columns: 8 columns of size 1 give 4, so x runs from -4 to 4, while 5
    // columns give 2 and run from -2 to 3, before gridOffset is added.
    _bounds = glm::vec3(half, 0.f, half);
    _tiles.assign(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_), {});
    for (std::int32_t x = 0; x < columns_; ++x) {
        for (std::int32_t y = 0; y < rows_; ++y) {
            _tiles[static_cast<std::size_t>(x) * static_cast<std::size_t>(rows_) + static_cast<std::size_t>(y)] =
                platform::Handle<Tile>(&GenerateTile(tileSize, x, y));
        }
    }
}

GridManager::Tile& GridManager::GenerateTile(float size, std::int32_t x, std::int32_t y) {
    platform::Engine& engine = GetEngine();
    platform::SceneObject& object = engine.CreateObject(fmt::format("X:{}, Y:{}", x, y), &GetSceneObject());
    const int tileLayer = engine.Layers().IndexOf("Tile");
    // Without a layer called "Tile" the object stays on the layer it was created with.
    if (tileLayer >= 0) object.SetLayer(tileLayer);

    auto mesh = std::make_shared<platform::Mesh>();
    const float fx = static_cast<float>(x);
    const float fy = static_cast<float>(y);
    // The tile's place is built into its vertices instead of its transform. With 8 columns of size
    // 1 and no offset, tile (0, 0) spans -4 to -3 in both x and z.
    const glm::vec3 shift = gridOffset - _bounds;
    mesh->SetVertices({glm::vec3(fx * size, 0.f, fy * size) + shift, glm::vec3(fx * size, 0.f, (fy + 1.f) * size) + shift,
                       glm::vec3((fx + 1.f) * size, 0.f, fy * size) + shift,
                       glm::vec3((fx + 1.f) * size, 0.f, (fy + 1.f) * size) + shift});
    // Both triangles wind the same way, so the two halves of the quad share one facing; swapping
    // two indices in one of them would turn that half over.
    mesh->SetIndices({0, 1, 2, 1, 3, 2});
    mesh->RecalculateNormals();
    auto& renderer = object.AddComponent<platform::MeshRenderer>(mesh, baseMaterial);
    renderer.castShadows = false;

    // Sized from the mesh here: inside a template's creation the collider's own fitting would come too late
    // for the marker placement below.
    const platform::Bounds& b = mesh->GetBounds();
    auto& collider = object.AddComponent<platform::BoxCollider>(b.Center(), b.Size());
    auto& tile = object.AddComponent<Tile>();
    tile.SetX(x);
    tile.SetY(y);
    // Without this link GetTileCenter would return zero and Block::FitToCells would pass over the
    // tile.
    tile.SetCollider(collider.GetHandle());
    tile.SetRenderer(platform::Handle<platform::MeshRenderer>(&renderer));

    if (tileVisual) {
        // Taken from the collider's centre, since the object's own position does not tell where
        // the tile lies; the 0.1 lifts the marker off the surface.
        const glm::vec3 at = collider.WorldBounds().Center() + glm::vec3(0.f, 0.1f, 0.f);
        platform::SceneObject& marker = engine.Instantiate(tileVisual, at, object.GetTransform().Rotation(), &object);
        tile.SetVisual(platform::Handle<TileVisual>(marker.GetComponent<TileVisual>()));
        marker.SetActive(false);
    }
    // Keeps the tile's origin on that of the grid object; any other value would add to the shift
    // already in the vertices.
    object.GetTransform().SetLocalPosition(glm::vec3(0.f));
    return tile;
}

}  // namespace Agrimo
