#include "grid/Block.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"

#include <algorithm>

namespace Agrimo {

void Block::ColliderListener::OnTriggerEnter(platform::BoxCollider& other) {
    auto* tile = other.GetSceneObject().GetComponent<GridManager::Tile>();
    if (!tile || !block) return;
    _tilesBlocked.emplace_back(tile);
    tile->SetBlock(block);
}

void Block::ColliderListener::OnDestroy() {
    for (auto& h : _tilesBlocked) {
        // A tile that a later block took over stays locked by that one.
        if (auto* tile = h.Get(); tile && (tile->Block() == block.Get() || !tile->Block())) tile->SetBlock(nullptr);
    }
    _tilesBlocked.clear();
}

void Block::SetUpListener() {
    platform::SceneObject* go = colliderGo.Get();
    if (!go || listener_) return;
    FitToCells();
    auto& listener = go->AddComponent<ColliderListener>();
    listener.block = platform::Handle<Block>(this);
    listener_ = platform::Handle<ColliderListener>(&listener);
    // Overlaps that began before the listener existed are not told again; re-enabling the volume makes the
    // physics pass report every tile under it afresh.
    for (auto* c : go->GetComponents<platform::BoxCollider>()) {
        if (!c->IsTrigger() || !c->Enabled()) continue;
        c->SetEnabled(false);
        c->SetEnabled(true);
    }
}

void Block::FitToCells() {
    GridManager* g = grid.Get();
    platform::SceneObject* go = colliderGo.Get();
    if (!g || !go || cellCount.x <= 0 || cellCount.y <= 0) return;
    bool any = false;
    platform::Bounds box;
    for (int x = cellMin.x; x < cellMin.x + cellCount.x; ++x) {
        for (int y = cellMin.y; y < cellMin.y + cellCount.y; ++y) {
            const GridManager::Tile* tile = g->TileAt(x, y);
            const platform::BoxCollider* c = tile ? tile->Collider() : nullptr;
            if (!c) continue;
            const platform::Bounds b = c->WorldBounds();
            if (!any) {
                box = b;
                any = true;
            } else {
                box.min = glm::min(box.min, b.min);
                box.max = glm::max(box.max, b.max);
            }
        }
    }
    if (!any) return;
    const float inset = FitInset * g->tileSize;
    const glm::vec3 size(std::max(box.max.x - box.min.x - 2.f * inset, inset), FitHeight,
                         std::max(box.max.z - box.min.z - 2.f * inset, inset));
    // The colliders are placed in colliderGo's space; blocks are laid out unrotated and unscaled.
    const glm::vec3 centre = 0.5f * (box.min + box.max) - go->GetTransform().Position();
    for (auto* c : go->GetComponents<platform::BoxCollider>()) {
        c->SetCenter(centre);
        c->SetSize(size);
    }
}

}  // namespace Agrimo
