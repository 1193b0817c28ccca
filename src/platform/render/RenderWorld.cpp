/*
 * Keeps a list of enabled components per kind for the renderer to go through. Insert and Erase do
 * the work for all kinds, using the slot stored in the component, so joining and leaving need no
 * search. The lists are unordered, and a removal can move another component to a new index.
 */
#include "platform/render/RenderWorld.h"

#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/StaticBatchRoot.h"
#include "platform/render/TextLabel3D.h"
#include "platform/render/TrailRenderer.h"

#include <limits>

namespace platform {

namespace {
// Must equal the initial renderSlot_ of the components, or a new one would count as listed
// already.
constexpr std::uint32_t kNotListed = std::numeric_limits<std::uint32_t>::max();

// Each component remembers its index, so leaving is a swap with the last entry.
template <class T>
void Insert(std::vector<Handle<T>>& list, T& c, std::uint32_t& slot) {
    // A second Add is ignored, which keeps a component from being listed twice.
    if (slot != kNotListed) return;
    slot = static_cast<std::uint32_t>(list.size());
    list.emplace_back(&c);
}

// The slotOf argument is a lambda written inside RenderWorld's members, because the components'
// private renderSlot_ is open to that class but not to this free function.
template <class T, class SlotOf>
void Erase(std::vector<Handle<T>>& list, std::uint32_t& slot, SlotOf slotOf) {
    if (slot == kNotListed) return;
    std::uint32_t at = slot;
    // Removing A from [A, B, C] moves C to index 0, sets C's slot to 0 and drops the tail, leaving
    // [C, B]. The last entry skips this step, as it would be moved onto itself.
    if (at + 1 != list.size()) {
        list[at] = std::move(list.back());
        slotOf(*list[at]) = at;
    }
    list.pop_back();
    // Makes a repeated Remove harmless and lets the component be added again.
    slot = kNotListed;
}
}  // namespace

void RenderWorld::Add(MeshRenderer& c) {
    Insert(meshRenderers_, c, c.renderSlot_);
}
void RenderWorld::Remove(MeshRenderer& c) {
    Erase(meshRenderers_, c.renderSlot_, [](MeshRenderer& m) -> std::uint32_t& { return m.renderSlot_; });
}
void RenderWorld::Add(ParticleEffect& c) {
    Insert(particleEffects_, c, c.renderSlot_);
}
void RenderWorld::Remove(ParticleEffect& c) {
    Erase(particleEffects_, c.renderSlot_, [](ParticleEffect& m) -> std::uint32_t& { return m.renderSlot_; });
}
void RenderWorld::Add(TrailRenderer& c) {
    Insert(trailRenderers_, c, c.renderSlot_);
}
void RenderWorld::Remove(TrailRenderer& c) {
    Erase(trailRenderers_, c.renderSlot_, [](TrailRenderer& m) -> std::uint32_t& { return m.renderSlot_; });
}
void RenderWorld::Add(TextLabel3D& c) {
    Insert(textLabels_, c, c.renderSlot_);
}
void RenderWorld::Remove(TextLabel3D& c) {
    Erase(textLabels_, c.renderSlot_, [](TextLabel3D& m) -> std::uint32_t& { return m.renderSlot_; });
}
void RenderWorld::Add(StaticBatchRoot& c) {
    Insert(staticBatchRoots_, c, c.renderSlot_);
}
void RenderWorld::Remove(StaticBatchRoot& c) {
    Erase(staticBatchRoots_, c.renderSlot_,
          [](StaticBatchRoot& m) -> std::uint32_t& { return m.renderSlot_; });
}

}  // namespace platform
