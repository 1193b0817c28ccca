/*
 * Draws the world's mesh renderers in few draw calls by merging settled ones into batches and
 * instancing the rest. Prepare sorts the renderers into buckets of equal draw state, updates the
 * batches, lays all instances out in one texture and renders the shadow map; Draw then serves one
 * camera per call from that layout. Both read items_, slots_ and slotBounds_, which stay as they
 * are until the next Prepare. visibleSlots_ and slotBuffer_ are refilled by the shadow pass and by
 * each Draw, so a pass has to issue its draws before the next one starts.
 */
#include "platform/render/gl/MeshPass.h"

#include "platform/camera/Camera.h"
#include "platform/core/LayerTable.h"
#include "platform/render/Frustum.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/ShaderLibrary.h"
#include "platform/render/ShaderProperty.h"
#include "platform/render/gl/GlApi.h"
#include "platform/render/gl/ShaderSources.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/matrix.hpp>

namespace platform {

namespace {
// Texture units for the whole pass; unit 0 is the one left active when a pass ends.
constexpr int kInstanceUnit = 2;
constexpr int kShadowUnit = 1;

using Parameter = ShaderProgram::Parameter;

// A parameter's value from the renderer (when given) or from the material alone.
glm::vec4 Read(const Parameter& p, int id, const MeshRenderer* renderer, const Material& material) {
    // A float comes back in x with the rest zero, so Pack can treat both kinds alike.
    if (p.kind == Parameter::Kind::Float) {
        return glm::vec4(renderer ? renderer->EffectiveFloat(id, p.fallback.x) : material.GetFloat(id, p.fallback.x),
                         0.f, 0.f, 0.f);
    }
    return renderer ? renderer->EffectiveVector(id, p.fallback) : material.GetVector(id, p.fallback);
}

// Several small parameters can share one vector: with vector 1, component 2 and two components,
// value.x and value.y land in vectors[1].z and vectors[1].w. The parameter's component plus its
// size must stay within four.
void Pack(const Parameter& p, const glm::vec4& value, glm::vec4* vectors) {
    glm::vec4& v = vectors[p.vector];
    for (int c = 0; c < p.Components(); ++c) v[p.component + c] = value[c];
}

// A zero direction would turn into NaN when normalised, so it counts as light from straight above.
glm::vec3 LightDirection(const GlRenderer::Light& light) {
    return glm::length(light.direction) > 0.f ? glm::normalize(light.direction) : glm::vec3(0, -1, 0);
}

// The box a caster's shadow can reach: the caster and its copy slid along the light by its own height, so it
// covers what lies below it in the light's direction.
Bounds ShadowReach(const Bounds& b, const glm::vec3& dir) {
    const float height = b.max.y - b.min.y;
    // The floor of 0.2 limits the slide for a low sun to five times the caster's height; a level
    // light would otherwise divide by zero.
    const float down = std::max(-dir.y, 0.2f);
    // A caster 4 high under the direction (0.6, -0.8, 0) slides by (0.6 * 4 / 0.8, -4, 0) = (3,
    // -4, 0).
    const glm::vec3 slide = glm::vec3(dir.x, -height, dir.z) * glm::vec3(height / down, 1.f, height / down);
    Bounds reach = b;
    reach.Encapsulate(Bounds{b.min + slide, b.max + slide});
    return reach;
}

// One hashing step over a whole 64-bit value. The result depends on the order of the calls.
std::uint64_t Mix(std::uint64_t h, std::uint64_t v) { return (h ^ v) * 1099511628211ull; }

// glm stores columns, so m[3][row] puts the translation into w of each row. The fourth row is left
// out, as it is 0, 0, 0, 1 for a transform without perspective.
void SetRows(MeshPass::Instance& inst, const glm::mat4& m) {
    for (int row = 0; row < 3; ++row) inst.rows[row] = glm::vec4(m[0][row], m[1][row], m[2][row], m[3][row]);
}
}  // namespace

MeshPass::MeshPass() : slotBuffer_(GL_ARRAY_BUFFER) {
    glGenTextures(1, &shadowTexture_);
    glGenFramebuffers(1, &shadowFramebuffer_);
    ResizeShadowMap(shadowSize_);

    shadowProgram_.Build("shadow", ShaderSources::kShadowVertex, ShaderSources::kShadowFragment);
}

// Gives the existing texture new storage, so the texture's name stays the same for whoever binds
// it. Framebuffer 0 is bound on return.
void MeshPass::ResizeShadowMap(int size) {
    shadowSize_ = size;
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadowSize_, shadowSize_, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Comparison mode makes a lookup return the outcome of the depth test instead of the depth,
    // and linear filtering then blends neighbouring outcomes.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
    // The framebuffer has depth only, so drawing to and reading from a colour buffer are switched
    // off.
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // The new storage may give another answer, so completeness has to be asked again.
    shadowChecked_ = false;
}

bool MeshPass::ShadowMapComplete() {
    // Asked when shadows are first drawn, not when the map is made: the answer waits for the driver to catch
    // up, which a page's start should not.
    if (!shadowChecked_) {
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
        shadowReady_ = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        shadowChecked_ = true;
    }
    return shadowReady_;
}

// The batches and the cache delete their own GL objects after this body has run, so the context
// must stay current until the whole object is gone.
MeshPass::~MeshPass() {
    if (shadowFramebuffer_) glDeleteFramebuffers(1, &shadowFramebuffer_);
    if (shadowTexture_) glDeleteTextures(1, &shadowTexture_);
}

std::size_t MeshPass::BatchCount() const {
    std::size_t n = 0;
    for (const auto& [key, b] : buckets_) n += b.batch.Empty() ? 0 : 1;
    return n;
}

std::size_t MeshPass::BatchedVertices() const {
    std::size_t n = 0;
    for (const auto& [key, b] : buckets_) n += static_cast<std::size_t>(b.batch.VertexCount());
    return n;
}

// programs_ runs parallel to the library: index i means the same shader in both, which lets a
// bucket's program number serve for either.
void MeshPass::BuildPrograms() {
    const int count = library_->Count();
    if (static_cast<int>(programs_.size()) < count) programs_.resize(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const ShaderLibrary::Entry& entry = library_->At(i);
        CompiledProgram& compiled = programs_[static_cast<std::size_t>(i)];
        // A program that failed to build is marked as built too, so it is not tried again until
        // its revision changes; UseProgram turns it away meanwhile.
        if (compiled.built && compiled.revision == entry.revision) continue;
        compiled.gl.Build(entry.program.name, ShaderSources::MeshVertex(entry.program).c_str(),
                          ShaderSources::MeshFragment(entry.program).c_str());
        compiled.built = true;
        compiled.revision = entry.revision;
        // With the stamp cleared, UseProgram sends the shared uniforms to the rebuilt program at
        // its next use.
        compiled.drawStamp = 0;
    }
}

// Can be called ahead of the first frame to have the programs compiled early. Prepare repeats it
// each time, which costs a comparison per program when nothing has changed.
void MeshPass::StartPrograms(Engine& engine) {
    library_ = &engine.GetService<ShaderLibrary>();
    BuildPrograms();
}

// The order matters: Gather needs library_ for the material states, Settle moves loose instances
// into batches, and LayOut fixes the places in the texture that the shadow pass and Draw refer to.
void MeshPass::Prepare(Engine& engine, const std::vector<Camera*>& cameras, const GlRenderer::Light& light,
                       int shadowMapSize, RenderStats& stats) {
    StartPrograms(engine);
    Gather(engine);
    for (auto& [key, bucket] : buckets_) Settle(bucket);
    LayOut();
    if (++frame_ % 120 == 0) {
        // The items just laid out keep their GPU copies: Gather asked the cache for their meshes
        // this frame, so the recorded hashes still name them.
        cache_.Collect();
        accepts_.clear();
    }

    lightDirection_ = LightDirection(light);
    // Shadows start as off and the matrix as identity, so programs get defined values when no map
    // is rendered this frame.
    shadowsOn_ = false;
    lightViewProj_ = glm::mat4(1.f);
    const bool shadows = shadowMapSize > 0;
    // Has to come before the completeness check, since resizing resets it. A size of 0 turns
    // shadows off but keeps the map for later.
    if (shadows && shadowMapSize != shadowSize_) ResizeShadowMap(shadowMapSize);
    if (shadows && ShadowMapComplete() && shadowProgram_.Valid()) {
        FitLight(cameras);
        if (shadowsOn_) RenderShadowMap(stats);
    }
}

// Works out what renderers with the same material have in common, so Gather does it once per
// material and frame.
MeshPass::MaterialState MeshPass::StateOf(const Material& material) const {
    static const int baseColorId = ShaderProperty::Id("_BaseColor");
    MaterialState state;
    state.program = library_->IndexOf(material.shaderName);
    const ShaderLibrary::Entry& entry = library_->At(state.program);
    state.transparent = entry.program.transparent || material.GetColor(baseColorId).a < 0.999f;
    for (std::size_t i = 0; i < entry.program.parameters.size(); ++i) {
        const Parameter& p = entry.program.parameters[i];
        // These depend on the renderer or its bounds; WriteParameters fills them in for each
        // instance.
        if (!p.perRenderer && p.kind != Parameter::Kind::WorldSpanZ) {
            Pack(p, Read(p, entry.propertyIds[i], nullptr, material), state.parameters);
        }
    }
    return state;
}

// Starts from the material's packed values and overwrites the ones that depend on the renderer.
// The bounds must be in world space.
void MeshPass::WriteParameters(const MeshRenderer& renderer, const MaterialState& state, const Bounds& bounds,
                               Instance& instance) const {
    const ShaderLibrary::Entry& entry = library_->At(state.program);
    std::copy(std::begin(state.parameters), std::end(state.parameters), std::begin(instance.parameters));
    for (std::size_t i = 0; i < entry.program.parameters.size(); ++i) {
        const Parameter& p = entry.program.parameters[i];
        if (!p.perRenderer && p.kind != Parameter::Kind::WorldSpanZ) continue;
        glm::vec4 value = Read(p, entry.propertyIds[i], p.perRenderer ? &renderer : nullptr, *renderer.material);
        // A span counts as given when its end lies above its start: (1, 5) is kept, while (0, 0)
        // on a renderer reaching from z = -2 to 3 becomes (-2, 3).
        if (p.kind == Parameter::Kind::WorldSpanZ && !(value.y > value.x)) value = glm::vec4(bounds.min.z, bounds.max.z, 0.f, 0.f);
        Pack(p, value, instance.parameters);
    }
}

// Looks at each renderer once and either refreshes its place in a batch or puts it on its bucket's
// loose list.
void MeshPass::Gather(Engine& engine) {
    static const int baseColorId = ShaderProperty::Id("_BaseColor");

    // The reset comes before the search for the world, so without a world nothing of the last
    // frame is drawn.
    for (auto& [key, b] : buckets_) {
        for (auto it = b.uses.begin(); it != b.uses.end();) {
            ContentUse& use = it->second;
            // Content used often enough is instanced rather than merged. It is judged by the last
            // frame's count, and the lower limit for leaving stops it from flipping back and
            // forth: if kInstancedFrom were 16, content would turn heavy at 16 uses and stay so
            // down to 12.
            use.heavy = use.count >= kInstancedFrom || (use.heavy && use.count >= kInstancedFrom * 3 / 4);
            use.lastCount = use.count;
            use.count = 0;
            it = use.lastCount == 0 ? b.uses.erase(it) : std::next(it);
        }
        // A member that is not seen again this frame keeps the blank instance, which makes its
        // hole in the batch.
        std::fill(b.memberData.begin(), b.memberData.end(), Instance{});
        std::fill(b.memberSeen.begin(), b.memberSeen.end(), 0);
        b.loose.clear();
        b.seenCount = 0;
        b.seenBounds = Bounds{};
    }
    // Lives for one call, so a change to a material shows in the next frame.
    std::unordered_map<const Material*, MaterialState> states;
    const auto* world = engine.FindService<RenderWorld>();
    if (!world) return;
    for (const auto& h : world->MeshRenderers()) {
        MeshRenderer* r = h.Get();
        if (!r || !r->mesh || !r->material || r->mesh->Vertices().empty()) continue;
        const MeshCache::GpuMesh* gpu = cache_.Get(r->mesh);
        if (!gpu) continue;
        auto st = states.find(r->material.get());
        if (st == states.end()) st = states.emplace(r->material.get(), StateOf(*r->material)).first;
        const MaterialState& s = st->second;
        const glm::mat4 model = r->GetTransform().LocalToWorld();
        Instance inst;
        inst.baseColor = r->EffectiveVector(baseColorId, glm::vec4(1.f));
        const Bounds bounds = r->mesh->GetBounds().Transformed(model);
        WriteParameters(*r, s, bounds, inst);
        // Asked again per instance, because a renderer can override the material's base colour and
        // its alpha.
        const bool transparent = s.transparent || inst.baseColor.a < 0.999f;
        // A scale of (-1, 1, 1) has the determinant -1 and turns the winding round; (-1, -1, 1)
        // has 1 and is only a rotation.
        const bool mirrored = glm::determinant(glm::mat3(model)) < 0.f;

        const DrawKey key{library_->At(s.program).program.queue, s.program, transparent, r->GetSceneObject().Layer(),
                          r->castShadows};
        // members_ and items_ hold addresses of buckets, so buckets_ must be a container that does
        // not move its elements when it grows.
        auto [it, added] = buckets_.try_emplace(key);
        Bucket& b = it->second;
        if (added) b.key = key;
        ContentUse& use = b.uses[gpu->contentKey];
        ++use.count;
        // Heavy content is not looked up, so its members drop out of the batch and are drawn as
        // instances from this frame on.
        const auto member = use.heavy ? members_.end() : members_.find(r);
        if (member != members_.end() && member->second.bucket == &b) {
            const std::uint32_t i = member->second.index;
            const MeshBatch::Member& m = b.batch.Members()[i];
            // The place is valid just for the same renderer with the same content and winding as
            // when it was copied. Comparing the handle as well catches a new renderer at a freed
            // one's address.
            if (!b.memberSeen[i] && m.renderer.Get() == r && m.contentKey == gpu->contentKey && m.mirrored == mirrored) {
                // The batch stores shares of the mesh's bounds, so the rows must also take those
                // back to mesh space; loose instances below use the plain model matrix.
                SetRows(inst, model * m.meshSpace);
                b.memberSeen[i] = 1;
                b.memberData[i] = inst;
                b.memberBounds[i] = bounds;
                // The first box replaces the reset one instead of being merged with it.
                if (b.seenCount++ == 0) b.seenBounds = bounds;
                else b.seenBounds.Encapsulate(bounds);
                continue;
            }
        }
        SetRows(inst, model);
        // Accepts reads through all the colours, so its answer is kept by content.
        auto accepted = accepts_.find(gpu->contentKey);
        if (accepted == accepts_.end()) accepted = accepts_.emplace(gpu->contentKey, MeshBatch::Accepts(*r->mesh)).first;
        b.loose.push_back(Loose{r, gpu, mirrored, accepted->second && !use.heavy, inst, bounds});
    }
}

// Decides whether the bucket's batch is built again, and if so moves the newcomers from the loose
// list into it within the same frame. Afterwards each member is either in the batch or on the
// loose list, not in both.
void MeshPass::Settle(Bucket& b) {
    const std::size_t size = b.batch.Members().size();
    // Newcomers the batch can take: meshes it accepts, as many as it has room for.
    std::vector<const Loose*> joining;
    // Seen members and newcomers together stay within the limit, so Build drops none and the
    // parallel lists below keep the same length.
    const std::size_t room = MeshBatch::kMaxMembers - static_cast<std::size_t>(b.seenCount);
    for (const Loose& l : b.loose) {
        if (l.batchable && joining.size() < room) joining.push_back(&l);
    }
    // Nothing to add and no holes: the batch stays as it is, and any wait in progress is dropped.
    if (joining.empty() && static_cast<std::size_t>(b.seenCount) == size) {
        b.steadyFrames = 0;
        b.pendingSignature = 0;
        return;
    }
    // The bucket is merged again once the same newcomers and the same absences have lasted a few frames,
    // so pieces flying past are not copied in and out every frame.
    std::uint64_t signature = Mix(1469598103934665603ull, static_cast<std::uint64_t>(b.seenCount));
    for (const Loose* l : joining) {
        signature = Mix(signature, reinterpret_cast<std::uintptr_t>(l->renderer));
        signature = Mix(signature, l->gpu->contentKey ^ (l->mirrored ? 1u : 0u));
    }
    if (signature != b.pendingSignature) {
        b.pendingSignature = signature;
        b.steadyFrames = 0;
        return;
    }
    // The frame that brings a new signature only stores it. If kSettleFrames were 3, the third
    // frame after that one would build the batch.
    if (++b.steadyFrames < kSettleFrames) return;

    std::vector<MeshBatch::Member> next;
    std::vector<Bounds> bounds;
    std::vector<MeshRenderer*> keys;
    for (std::size_t i = 0; i < size; ++i) {
        const auto found = members_.find(b.memberKeys[i]);
        // A renderer that changed its draw state may already belong to another bucket's batch;
        // that entry must stay. The old keys may point to destroyed renderers, so they are
        // compared but not followed.
        if (found != members_.end() && found->second.bucket == &b) members_.erase(found);
        // Leaving out unseen members is what closes the holes. When none are left and nobody
        // joins, the build below ends with an empty batch and its buffers are freed.
        if (!b.memberSeen[i]) continue;
        next.push_back(b.batch.Members()[i]);
        bounds.push_back(b.memberBounds[i]);
        keys.push_back(b.memberKeys[i]);
    }
    for (const Loose* l : joining) {
        next.push_back(MeshBatch::Member{Handle<MeshRenderer>(l->renderer), l->gpu->contentKey, l->mirrored});
        bounds.push_back(l->bounds);
        keys.push_back(l->renderer);
    }
    // This frame's values of the members, with the rows the batch's own positions need.
    std::vector<Instance> data;
    data.reserve(next.size());
    for (std::size_t i = 0; i < size; ++i) {
        if (b.memberSeen[i]) data.push_back(b.memberData[i]);
    }
    for (const Loose* l : joining) data.push_back(l->instance);
    // Replaces the old member list, so whatever is needed from it has been copied above.
    b.batch.Build(std::move(next));
    const auto& members = b.batch.Members();
    for (std::size_t i = 0; i < members.size(); ++i) {
        // Entries of kept members were erased above and return here with their new index.
        members_[keys[i]] = MemberRef{&b, static_cast<std::uint32_t>(i)};
        const MeshRenderer* r = members[i].renderer.Get();
        // Only possible after Build, which works out meshSpace. Newcomers came with rows for plain
        // mesh positions, which would be wrong for the batch's shares.
        if (r) SetRows(data[i], r->GetTransform().LocalToWorld() * members[i].meshSpace);
    }
    // The newcomers that did not join stay instanced this frame.
    std::vector<Loose> rest;
    for (const Loose& l : b.loose) {
        if (std::find(joining.begin(), joining.end(), &l) == joining.end()) rest.push_back(l);
    }
    b.loose = std::move(rest);
    b.memberData = std::move(data);
    b.memberBounds = std::move(bounds);
    b.memberKeys = std::move(keys);
    // All members are fresh this frame; without this LayOut would take them for unseen and leave
    // the batch out.
    b.memberSeen.assign(b.memberKeys.size(), 1);
    b.seenCount = static_cast<int>(b.memberKeys.size());
    b.seenBounds = Bounds{};
    for (std::size_t i = 0; i < b.memberBounds.size(); ++i) {
        if (i == 0) b.seenBounds = b.memberBounds[i];
        else b.seenBounds.Encapsulate(b.memberBounds[i]);
    }
    b.steadyFrames = 0;
    b.pendingSignature = 0;
}

// Gives each instance its place in the texture and makes one item per future draw call. For a
// batch of 5 followed by 2 loose copies of one mesh, the batch takes places 0 to 4 and the copies
// 5 and 6, so slots_ holds 5 and 6 and their item has first 0 and count 2.
void MeshPass::LayOut() {
    items_.clear();
    instances_.clear();
    slots_.clear();
    slotBounds_.clear();
    for (auto& [key, b] : buckets_) {
        if (!b.batch.Empty() && b.seenCount > 0) {
            Item item;
            item.bucket = &b;
            item.slotBase = instances_.size();
            item.count = static_cast<std::size_t>(b.seenCount);
            item.bounds = b.seenBounds;
            item.center = b.seenBounds.Center();
            items_.push_back(item);
            // Goes in whole, holes included: the batch's vertices carry member indices, so leaving
            // one out would shift the members after it.
            instances_.insert(instances_.end(), b.memberData.begin(), b.memberData.end());
        }
        // Newcomers by mesh content (and winding), one instanced draw each.
        std::vector<const Loose*> loose;
        loose.reserve(b.loose.size());
        for (const Loose& l : b.loose) loose.push_back(&l);
        // Equal content must lie side by side for the loop below to gather it into one draw; the
        // stable sort keeps Gather's order within a group.
        std::stable_sort(loose.begin(), loose.end(), [](const Loose* x, const Loose* y) {
            if (x->gpu->contentKey != y->gpu->contentKey) return x->gpu->contentKey < y->gpu->contentKey;
            return x->mirrored < y->mirrored;
        });
        for (std::size_t i = 0; i < loose.size();) {
            Item item;
            item.bucket = &b;
            item.gpu = loose[i]->gpu;
            item.mirrored = loose[i]->mirrored;
            item.first = slots_.size();
            item.bounds = loose[i]->bounds;
            for (; i < loose.size() && loose[i]->gpu == item.gpu && loose[i]->mirrored == item.mirrored; ++i) {
                // Slots travel as floats, which hold whole numbers exactly up to 16777216. slots_
                // and slotBounds_ grow together and share their index, which is not the index into
                // instances_.
                slots_.push_back(static_cast<float>(instances_.size()));
                instances_.push_back(loose[i]->instance);
                slotBounds_.push_back(loose[i]->bounds);
                item.bounds.Encapsulate(loose[i]->bounds);
                item.center += loose[i]->bounds.Center();
            }
            item.count = slots_.size() - item.first;
            // The mean of the copies' centres, used to sort transparent items. The group has at
            // least one copy, so count is not zero.
            item.center /= static_cast<float>(item.count);
            items_.push_back(item);
        }
    }
    // The instances are handed over as raw floats starting at the first row, so Instance must stay
    // a plain block of floats. front() needs at least one element, hence the check.
    if (!instances_.empty()) instanceTexture_.Upload(&instances_.front().rows[0].x, instances_.size());
}

// Picks the casters that matter to some camera, marks them in castsIntoView and slotCasts_, and
// fits the light's matrix around them. RenderShadowMap relies on these marks.
void MeshPass::FitLight(const std::vector<Camera*>& cameras) {
    std::vector<std::pair<Frustum, LayerMask>> views;
    for (const Camera* c : cameras) views.emplace_back(Frustum(c->ViewProjection()), c->cullingMask);
    // The light's box is fitted around the casters whose shadows reach into some camera's view, so the map's
    // texels are spent where they show; casters elsewhere are left out of it.
    bool any = false;
    Bounds box;
    // Also widens the shared box as a side effect. One view that sees the shadow is enough, since
    // the reach added would be the same for the others.
    auto reaches = [&](const Bounds& b, int layer) {
        const Bounds reach = ShadowReach(b, lightDirection_);
        for (const auto& [frustum, mask] : views) {
            if (!(mask & LayerTable::Bit(layer)) || !frustum.Intersects(reach)) continue;
            if (!any) box = reach;
            else box.Encapsulate(reach);
            any = true;
            return true;
        }
        return false;
    };
    slotCasts_.assign(slotBounds_.size(), 0);
    for (Item& item : items_) {
        item.castsIntoView = false;
        // Transparent items throw no shadow.
        if (!item.bucket->key.castShadows || item.bucket->key.transparent) continue;
        if (item.Batched()) {
            const Bucket& b = *item.bucket;
            for (std::size_t i = 0; i < b.memberBounds.size(); ++i) {
                // The loop goes on after the first hit, because each further member may widen the
                // box. Unseen members are skipped, as their stored bounds are out of date.
                if (b.memberSeen[i] && reaches(b.memberBounds[i], b.key.layer)) item.castsIntoView = true;
            }
        } else {
            for (std::size_t i = item.first; i < item.first + item.count; ++i) {
                if (!reaches(slotBounds_[i], item.bucket->key.layer)) continue;
                slotCasts_[i] = 1;
                item.castsIntoView = true;
            }
        }
    }
    // Leaves shadowsOn_ false, so the map is not rendered and the programs are told to do without
    // it.
    if (!any) return;

    const glm::vec3 dir = lightDirection_;
    // lookAt needs an up vector that is not parallel to the view; for a nearly vertical light, z
    // takes the place of y.
    const glm::vec3 up = std::abs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    // Steady shadows while the camera moves: the radius in whole units and the centre on the map's texel
    // grid, so a shadow's edge does not crawl from one frame to the next.
    const float radius = std::ceil(std::max(glm::length(box.Extents()), 0.5f));
    // Turns about the world's origin and not the box, which keeps the texel grid fixed while the
    // box moves.
    const glm::mat4 turn = glm::lookAt(glm::vec3(0.f), dir, up);
    glm::vec3 c = glm::vec3(turn * glm::vec4(box.Center(), 1.f));
    const float texel = 2.f * radius / static_cast<float>(shadowSize_);
    // With a radius of 8 and a map of 1024 a texel is 16 / 1024 = 0.015625, so 1.23 becomes 78
    // texels, or 1.21875. Depth is not snapped, as moving along the light does not shift the
    // texels.
    c.x = std::floor(c.x / texel) * texel;
    c.y = std::floor(c.y / texel) * texel;
    const glm::vec3 center = glm::vec3(glm::inverse(turn) * glm::vec4(c, 1.f));
    // The eye stands two radii before the centre, so the fitted sphere lies between one and three
    // radii away; the near and far planes add half a radius at either end.
    const glm::mat4 view = glm::lookAt(center - dir * radius * 2.f, center, up);
    const glm::mat4 proj = glm::ortho(-radius, radius, -radius, radius, radius * 0.5f, radius * 3.5f);
    lightViewProj_ = proj * view;
    shadowsOn_ = true;
}

// Issues one draw for the shadow pass or for a camera. The program must be in use and
// visibleSlots_ uploaded; front is the winding of an unmirrored outward face in that view.
void MeshPass::Submit(const Span& span, int slotBaseUniform, unsigned front) const {
    const Item& item = *span.item;
    if (item.Batched()) {
        // The batch has turned its mirrored members' triangles round already.
        glFrontFace(front);
        // The batch's vertices know only their index within it; the base moves that to the batch's
        // place in the texture.
        glUniform1i(slotBaseUniform, static_cast<GLint>(item.slotBase));
        glBindVertexArray(item.bucket->batch.Vao());
        glDrawArrays(GL_TRIANGLES, 0, item.bucket->batch.VertexCount());
        return;
    }
    // A mirroring transform turns an outward face's winding round.
    glFrontFace(item.mirrored ? (front == GL_CW ? GL_CCW : GL_CW) : front);
    // Slots in the buffer are already places in the whole texture, so nothing is added.
    glUniform1i(slotBaseUniform, 0);
    glBindVertexArray(item.gpu->vao);
    // The vertex array is shared by all items of this content, so its slot attribute is pointed
    // anew for each draw. The pointer call records the buffer bound at that moment, and the array
    // must be bound first. A span starting at 10 begins at byte 40.
    slotBuffer_.Bind();
    glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, sizeof(float), reinterpret_cast<void*>(span.first * sizeof(float)));
    glDrawElementsInstanced(GL_TRIANGLES, item.gpu->indexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(span.count));
}

// Appends the visible copies' slots to visibleSlots_ and returns how many there were. The caller
// notes the list's size beforehand, which is where the new span starts.
std::size_t MeshPass::CullSlots(const Item& item, const Frustum& frustum, const glm::vec3& eye) {
    nearest_.clear();
    for (std::size_t i = item.first; i < item.first + item.count; ++i) {
        const Bounds& b = slotBounds_[i];
        if (!frustum.Intersects(b)) continue;
        const glm::vec3 d = b.Center() - eye;
        // The squared distance sorts the same and saves the square root.
        nearest_.emplace_back(glm::dot(d, d), slots_[i]);
    }
    // Opaque copies nearest first, so the depth test turns away the pixels of those behind before they are
    // shaded; a transparent item's copies keep their order.
    if (!item.bucket->key.transparent) {
        std::sort(nearest_.begin(), nearest_.end(),
                  [](const std::pair<float, float>& a, const std::pair<float, float>& b) { return a.first < b.first; });
    }
    for (const auto& [distance, slot] : nearest_) visibleSlots_.push_back(slot);
    return nearest_.size();
}

// Collects all slots first and uploads them once, then draws the spans that point into them.
void MeshPass::RenderShadowMap(RenderStats& stats) {
    std::vector<Span> casts;
    visibleSlots_.clear();
    for (const Item& item : items_) {
        if (!item.castsIntoView) continue;
        if (item.Batched()) {
            // A batch is drawn whole, even if just one member's shadow reaches a view.
            casts.push_back(Span{&item, 0, item.count});
            continue;
        }
        // Only the instances whose shadow reaches a view: the light's box holds more than those.
        const std::size_t first = visibleSlots_.size();
        for (std::size_t i = item.first; i < item.first + item.count; ++i) {
            if (slotCasts_[i]) visibleSlots_.push_back(slots_[i]);
        }
        const std::size_t count = visibleSlots_.size() - first;
        if (count > 0) casts.push_back(Span{&item, first, count});
    }
    slotBuffer_.Upload(visibleSlots_.data(), visibleSlots_.size() * sizeof(float));

    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
    glViewport(0, 0, shadowSize_, shadowSize_);
    // Clearing obeys the scissor box and the depth mask, so both are set before it; otherwise old
    // depths could remain.
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    // Pushes the stored depths slightly back, so lit faces do not shade themselves through
    // rounding.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.f);
    // Only the faces turned to the light: a closed caster's far side is hidden behind them anyway.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    shadowProgram_.Use();
    glUniformMatrix4fv(shadowProgram_.Uniform("uLightViewProj"), 1, GL_FALSE, glm::value_ptr(lightViewProj_));
    glActiveTexture(GL_TEXTURE0 + kInstanceUnit);
    glBindTexture(GL_TEXTURE_2D, instanceTexture_.Id());
    glUniform1i(shadowProgram_.Uniform("uInstances"), kInstanceUnit);
    const int slotBase = shadowProgram_.Uniform("uSlotBase");
    for (const Span& cast : casts) {
        // The light's view is right-handed: an outward face stays anticlockwise.
        Submit(cast, slotBase, GL_CCW);
        ++stats.drawCalls;
        ++stats.shadowDrawCalls;
        stats.shadowInstances += static_cast<int>(cast.count);
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    glBindVertexArray(0);
    glActiveTexture(GL_TEXTURE0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Puts a program in use and sends what all its draws in this pass share. Returns false for an
// index out of range or a program that did not build, and the caller then skips its items.
bool MeshPass::UseProgram(int index, const DrawUniforms& u) {
    if (index < 0 || static_cast<std::size_t>(index) >= programs_.size()) return false;
    CompiledProgram& compiled = programs_[static_cast<std::size_t>(index)];
    GlProgram& program = compiled.gl;
    if (!program.Valid()) return false;
    program.Use();
    // Already set up in this Draw: the uniforms stay with the program while others are in use, so
    // binding it again is enough.
    if (compiled.drawStamp == drawStamp_) return true;
    compiled.drawStamp = drawStamp_;
    glUniformMatrix4fv(program.Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(u.viewProj));
    glUniformMatrix4fv(program.Uniform("uLightViewProj"), 1, GL_FALSE, glm::value_ptr(lightViewProj_));
    glUniform3fv(program.Uniform("uCameraPosition"), 1, glm::value_ptr(u.eye));
    glUniform3fv(program.Uniform("uLightDirection"), 1, glm::value_ptr(u.lightDirection));
    glUniform3fv(program.Uniform("uLightColor"), 1, glm::value_ptr(u.light->color));
    glUniform3fv(program.Uniform("uAmbient"), 1, glm::value_ptr(u.light->ambient));
    glUniform1f(program.Uniform("uTime"), u.time);
    glUniform1f(program.Uniform("uShadowStrength"), u.light->shadowStrength);
    glUniform1i(program.Uniform("uShadows"), shadowsOn_ ? 1 : 0);
    glUniform1i(program.Uniform("uShadowMap"), kShadowUnit);
    glUniform1i(program.Uniform("uInstances"), kInstanceUnit);
    return true;
}

// Needs the Prepare of this frame to have run. Culls for this camera, uploads the slots that are
// left, sorts the spans and issues them.
void MeshPass::Draw(const Camera& camera, const GlRenderer::Light& light, float time, RenderStats& stats) {
    if (items_.empty()) return;
    const glm::mat4 viewProj = camera.ViewProjection();
    const glm::vec3 eye = camera.GetTransform().Position();

    // What this camera sees: whole batches by their box, newcomers one by one into this pass's slot list.
    const Frustum frustum(viewProj);
    std::vector<Span> order;
    visibleSlots_.clear();
    for (const Item& item : items_) {
        if (!(camera.cullingMask & LayerTable::Bit(item.bucket->key.layer))) continue;
        if (item.Batched()) {
            // A batch is seen or culled as a whole; its box covers the members seen this frame.
            if (frustum.Intersects(item.bounds)) order.push_back(Span{&item, 0, item.count});
            else stats.culledInstances += static_cast<int>(item.count);
            continue;
        }
        const std::size_t first = visibleSlots_.size();
        const std::size_t count = CullSlots(item, frustum, eye);
        stats.culledInstances += static_cast<int>(item.count - count);
        if (count > 0) order.push_back(Span{&item, first, count});
    }
    if (order.empty()) return;
    // One upload for all items; each span refers to its own stretch of the buffer.
    slotBuffer_.Upload(visibleSlots_.data(), visibleSlots_.size() * sizeof(float));
    // Opaque first, the highest-reaching first: seen from above, props hide the ground below them, and the
    // depth test then turns the hidden ground pixels away before they are shaded. Transparent after,
    // farthest first.
    std::stable_sort(order.begin(), order.end(), [&](const Span& sa, const Span& sb) {
        const bool ta = sa.item->bucket->key.transparent, tb = sb.item->bucket->key.transparent;
        if (ta != tb) return !ta;
        if (!ta) return sa.item->bounds.max.y > sb.item->bounds.max.y;
        return glm::length(sa.item->center - eye) > glm::length(sb.item->center - eye);
    });

    glActiveTexture(GL_TEXTURE0 + kShadowUnit);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    glActiveTexture(GL_TEXTURE0 + kInstanceUnit);
    glBindTexture(GL_TEXTURE_2D, instanceTexture_.Id());
    // Each program's shared uniforms are set once a Draw, when it is first bound.
    ++drawStamp_;
    const DrawUniforms uniforms{viewProj, eye, LightDirection(light), &light, time};
    // No bucket's program matches -1, so the first item binds its own.
    int bound = -1;
    bool usable = false;
    int slotBase = -1;

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Faces turned away from the camera are not drawn: half the triangles of a closed mesh, which a software
    // rasteriser would otherwise set up and keep in memory for the frame. The camera's left-handed projection
    // shows an outward face (anticlockwise in world space) clockwise.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    for (const Span& seen : order) {
        const Bucket& b = *seen.item->bucket;
        if (b.key.program != bound) {
            bound = b.key.program;
            // The answer holds for the following items with the same program, so a broken one is
            // tried once per run of items.
            usable = UseProgram(bound, uniforms);
            // A uniform's location differs between programs, so it is looked up at each change.
            if (usable) slotBase = programs_[static_cast<std::size_t>(bound)].gl.Uniform("uSlotBase");
        }
        if (!usable) continue;
        if (b.key.transparent) {
            glEnable(GL_BLEND);
            // Alpha is added up separately: 0.5 over an opaque 1 gives 0.5 + 0.5 = 1, where the
            // colour factors would give 0.75 and leave the target partly see-through.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            // Transparent faces test depth but do not write it, so they do not hide other
            // transparent ones drawn later.
            glDepthMask(GL_FALSE);
        } else {
            glDisable(GL_BLEND);
            glDepthMask(GL_TRUE);
        }
        Submit(seen, slotBase, GL_CW);
        ++stats.drawCalls;
        stats.meshInstances += static_cast<int>(seen.count);
    }
    glBindVertexArray(0);
    // A depth mask left off would also keep a later clear from resetting the depth buffer.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    glActiveTexture(GL_TEXTURE0);
}

}  // namespace platform
