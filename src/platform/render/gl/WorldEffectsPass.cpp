/*
 * Draws the see-through effects of the 3D scene: particles as instanced quads, trails as ribbons
 * facing the camera, and labels as glyph quads. Draw sets the blending and depth state once, then
 * runs the three steps in a fixed order. Particles are not simulated from frame to frame but
 * computed afresh from an effect's playback time and hashed seeds. Trails and labels fill the same
 * vertices_ one after the other, so each step has to draw its content through DrawVertices before
 * the next one clears it.
 */
#include "platform/render/gl/WorldEffectsPass.h"

#include "platform/camera/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/LayerTable.h"
#include "platform/core/Transform.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/TextLabel3D.h"
#include "platform/render/TrailRenderer.h"
#include "platform/render/gl/FontAtlas.h"
#include "platform/render/gl/GlApi.h"
#include "platform/render/gl/ShaderSources.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>

namespace platform {

namespace {
// A well-mixed 32-bit hash (for the fixed random values of one particle).
std::uint32_t Mix(std::uint32_t x) {
    // Each step can be undone, so different inputs give different outputs. Zero stays zero.
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}
// Keeps the low 24 bits, which a float holds exactly, and divides by 2^24: the result starts at 0
// and stays below 1.
float Unit(std::uint32_t h) { return static_cast<float>(h & 0xFFFFFFu) / static_cast<float>(0x1000000); }

// An object is drawn only if the bit of its layer is set in the camera's mask.
bool Visible(const Camera& camera, const Component& c) {
    return (camera.cullingMask & LayerTable::Bit(c.GetSceneObject().Layer())) != 0;
}
}  // namespace

// Builds two vertex arrays: one pairs a fixed quad with data per particle, the other describes the
// plain triangles of trails and labels.
WorldEffectsPass::WorldEffectsPass()
    : quadBuffer_(GL_ARRAY_BUFFER), particleBuffer_(GL_ARRAY_BUFFER), vertexBuffer_(GL_ARRAY_BUFFER) {
    particleProgram_.Build("particles", ShaderSources::kParticleVertex, ShaderSources::kParticleFragment);
    worldProgram_.Build("world", ShaderSources::kWorldVertex, ShaderSources::kWorldFragment);

    // Two triangles that form a square of side 1 around the origin, shared by all particles.
    const float corners[] = {-0.5f, -0.5f, 0.5f, -0.5f, 0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, -0.5f, 0.5f};
    glGenVertexArrays(1, &particleVao_);
    glBindVertexArray(particleVao_);
    quadBuffer_.Upload(corners, sizeof(corners));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    // Binds the buffer without data, since the pointers below attach to whichever buffer is bound
    // when they are set.
    particleBuffer_.Upload(nullptr, 0);
    glEnableVertexAttribArray(1);
    // Position and size travel as one attribute of four floats, so they must stay next to each
    // other at the start of Particle.
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(Particle), nullptr);
    // A divisor of 1 moves on once per instance; without it the values would change at each corner
    // of the quad.
    glVertexAttribDivisor(1, 1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Particle), reinterpret_cast<void*>(offsetof(Particle, color)));
    glVertexAttribDivisor(2, 1);

    glGenVertexArrays(1, &worldVao_);
    glBindVertexArray(worldVao_);
    vertexBuffer_.Upload(nullptr, 0);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, color)));
    glEnableVertexAttribArray(2);
    // Reads two floats starting at u, so v has to follow it directly.
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, u)));
    glBindVertexArray(0);
}

// Needs the GL context that created the arrays to be current.
WorldEffectsPass::~WorldEffectsPass() {
    if (particleVao_) glDeleteVertexArrays(1, &particleVao_);
    if (worldVao_) glDeleteVertexArrays(1, &worldVao_);
}

void WorldEffectsPass::Draw(Engine& engine, const Camera& camera, FontAtlas& font, RenderStats& stats) {
    glEnable(GL_BLEND);
    // Colours blend by source alpha, but alpha itself adds up as coverage: 0.5 over an empty pixel
    // gives 0.5, where a single blend function would give 0.25.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_DEPTH_TEST);
    // Solid geometry still hides the effects, but they do not hide each other by depth. A later
    // step therefore paints over an earlier one whatever the distance, and labels end up on top.
    glDepthMask(GL_FALSE);
    DrawParticles(engine, camera, stats);
    DrawTrails(engine, camera, stats);
    DrawText(engine, camera, font, stats);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

// Works out where each living particle is at the playback time and appends it to out. Nothing is
// stored between frames; a particle keeps its path because the same seed yields the same random
// values.
void WorldEffectsPass::Particles(const ParticleEffect& effect, std::vector<Particle>& out) {
    if (!effect.IsAlive()) return;
    const auto& em = effect.emission;
    const float life = em.startLifetime;
    // Also protects the division by life below.
    if (life <= 0.f) return;
    const float t = effect.PlaybackTime();
    const Transform& tr = effect.GetTransform();
    const glm::vec3 origin = tr.Position(), forward = tr.Forward(), right = tr.Right(), up = tr.Up();
    const float cone = glm::radians(std::clamp(em.coneAngle, 0.f, 180.f));
    const glm::vec3 gravity(0.f, -9.81f * em.gravity, 0.f);
    int emitted = 0;
    // emitTime is on the scale of the playback time and is negative for particles of the previous
    // cycle.
    auto emit = [&](float emitTime, std::uint32_t seed) {
        const float age = t - emitTime;
        // Only living particles count towards the limit. Calls run through the current cycle
        // first, its steady stream from oldest to newest and then its bursts, so the limit cuts
        // off the later ones.
        if (age < 0.f || age >= life || emitted >= em.maxParticles) return;
        ++emitted;
        // Each hash feeds the next, giving four different random values from one seed.
        const std::uint32_t h1 = Mix(seed), h2 = Mix(h1), h3 = Mix(h2), h4 = Mix(h3);
        // The square root counters the bunching around the axis that an even spread of angles
        // would cause. In a cone of 30 degrees a value of 0.25 gives 15 degrees, not 7.5.
        const float theta = cone * std::sqrt(Unit(h1)), phi = 6.2831853f * Unit(h2);
        const glm::vec3 side = right * std::cos(phi) + up * std::sin(phi);
        const glm::vec3 dir = forward * std::cos(theta) + side * std::sin(theta);
        // The same correction spreads the starting points evenly over the disc's area: half of
        // them lie within 0.71 of the radius.
        const float r = em.coneRadius * std::sqrt(Unit(h3));
        const float phi2 = 6.2831853f * Unit(h4);
        const glm::vec3 start = origin + (right * std::cos(phi2) + up * std::sin(phi2)) * r;
        const float k = age / life;
        Particle p;
        // Motion under constant acceleration in closed form, so the result does not depend on the
        // frame rate.
        p.position = start + dir * em.startSpeed * age + 0.5f * gravity * age * age;
        // Over its life a particle shrinks to half its size and fades out completely. Halfway
        // through it has 0.75 of the size and half the alpha.
        p.size = em.startSize * (1.f - 0.5f * k);
        p.color = glm::vec4(glm::vec3(em.startColor), em.startColor.a * (1.f - k));
        out.push_back(p);
    };
    // The cycle that plays, and for looping effects the tail of the one before it.
    const int cycles = effect.looping ? 2 : 1;
    for (int c = 0; c < cycles; ++c) {
        // Moves the previous cycle back by one duration. With a duration of 5, a burst at 4.5 gets
        // the emission time -0.5, so at playback time 0.3 its particles are 0.8 old.
        const float shift = -static_cast<float>(c) * effect.duration;
        const std::uint32_t cycleSeed = static_cast<std::uint32_t>(c) * 0x9E3779B9u;
        if (em.rateOverTime > 0.f) {
            const float step = 1.f / em.rateOverTime;
            // Visits only emission times whose particles can still be alive. At a rate of 4, a
            // life of 2, a duration of 10 and a time of 5, from is 3 and to is 5, so k runs from
            // 12 to 20; emit drops 12, whose age equals the life. Once the previous cycle has died
            // out, from exceeds to and the loop does not run.
            const float from = std::max(0.f, t - shift - life);
            const float to = std::min(effect.duration, t - shift);
            for (auto k = static_cast<std::uint32_t>(std::ceil(from / step)); static_cast<float>(k) * step <= to; ++k) {
                emit(static_cast<float>(k) * step + shift, cycleSeed + k * 2u);
            }
        }
        for (std::size_t b = 0; b < em.bursts.size(); ++b) {
            for (int j = 0; j < em.bursts[b].count; ++j) {
                // Burst seeds are odd and those of the steady stream even before the cycle's seed
                // is added, so the two do not repeat each other's particles. The step of 0x10000
                // keeps bursts of up to 32768 particles apart.
                emit(em.bursts[b].time + shift,
                     cycleSeed + 0x10000u * static_cast<std::uint32_t>(b + 1) + static_cast<std::uint32_t>(j) * 2u + 1u);
            }
        }
    }
}

// Gathers the particles of all visible effects into one instanced draw call. They are drawn in the
// order gathered, without sorting by distance.
void WorldEffectsPass::DrawParticles(Engine& engine, const Camera& camera, RenderStats& stats) {
    particles_.clear();
    if (auto* world = engine.FindService<RenderWorld>()) {
        for (const auto& h : world->ParticleEffects()) {
            if (const ParticleEffect* e = h.Get(); e && Visible(camera, *e)) Particles(*e, particles_);
        }
    }
    if (particles_.empty() || !particleProgram_.Valid()) return;
    particleProgram_.Use();
    glUniformMatrix4fv(particleProgram_.Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(camera.ViewProjection()));
    // The camera's axes let the quads be spread parallel to the view.
    const glm::vec3 right = camera.GetTransform().Right(), up = camera.GetTransform().Up();
    glUniform3fv(particleProgram_.Uniform("uCameraRight"), 1, glm::value_ptr(right));
    glUniform3fv(particleProgram_.Uniform("uCameraUp"), 1, glm::value_ptr(up));
    glBindVertexArray(particleVao_);
    particleBuffer_.Upload(particles_.data(), particles_.size() * sizeof(Particle));
    // Six corners per instance, one instance per particle.
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(particles_.size()));
    ++stats.drawCalls;
    stats.particles += static_cast<int>(particles_.size());
}

// Joins each trail's points into a ribbon that turns its flat side to the camera; all trails share
// one draw call.
void WorldEffectsPass::DrawTrails(Engine& engine, const Camera& camera, RenderStats& stats) {
    vertices_.clear();
    const glm::vec3 eye = camera.GetTransform().Position();
    if (auto* world = engine.FindService<RenderWorld>()) {
        for (const auto& h : world->TrailRenderers()) {
            const TrailRenderer* trail = h.Get();
            if (!trail || !Visible(camera, *trail)) continue;
            std::vector<glm::vec3> pts;
            for (const auto& p : trail->Points()) pts.push_back(p.position);
            const glm::vec3 head = trail->GetTransform().Position();
            // Adds the object's present position, so the ribbon reaches it between recorded
            // points. A point practically in the same place is left out, as it would give a
            // segment without direction.
            if (pts.empty() || glm::length(pts.back() - head) > 1e-4f) pts.push_back(head);
            // A single point has no segment, and the share k would be divided by zero.
            if (pts.size() < 2) continue;
            auto edge = [&](std::size_t i, glm::vec3& a, glm::vec3& b, glm::vec4& color) {
                // k runs from 0 at the oldest point to 1 at the newest.
                const float k = static_cast<float>(i) / static_cast<float>(pts.size() - 1);
                // The start values belong to the newest point. With a start width of 0.4 and an
                // end width of 0, the point at k = 0.25 is 0.1 wide.
                const float width = trail->endWidth + (trail->startWidth - trail->endWidth) * k;
                color = trail->endColor + (trail->startColor - trail->endColor) * k;
                // Taken between both neighbours, which smooths the bends; at the two ends the
                // point itself replaces the missing neighbour.
                const glm::vec3 tangent = pts[std::min(i + 1, pts.size() - 1)] - pts[i > 0 ? i - 1 : 0];
                glm::vec3 side = glm::cross(tangent, eye - pts[i]);
                const float len = glm::length(side);
                // The cross product vanishes where the trail points straight at the eye. The width
                // then drops to zero instead of dividing by almost nothing.
                side = len > 1e-6f ? side / len * (width * 0.5f) : glm::vec3(0.f);
                a = pts[i] - side;
                b = pts[i] + side;
            };
            glm::vec3 a0, b0, a1, b1;
            glm::vec4 c0, c1;
            edge(0, a0, b0, c0);
            for (std::size_t i = 1; i < pts.size(); ++i) {
                edge(i, a1, b1, c1);
                vertices_.insert(vertices_.end(), {Vertex{a0, c0, 0, 0}, Vertex{b0, c0, 0, 0}, Vertex{b1, c1, 0, 0},
                                                   Vertex{a0, c0, 0, 0}, Vertex{b1, c1, 0, 0}, Vertex{a1, c1, 0, 0}});
                // The far edge becomes the near edge of the next segment, so neighbours meet
                // without a gap.
                a0 = a1;
                b0 = b1;
                c0 = c1;
            }
        }
    }
    DrawVertices(camera, false, stats);
}

// Moves a label towards the camera so that it passes the depth test against surfaces just behind
// its anchor. Both anchor and size are changed in place.
void WorldEffectsPass::PullTowardsCamera(const Camera& camera, glm::vec3& anchor, float& size) {
    const Transform& eye = camera.GetTransform();
    // With an orthographic camera the view rays are parallel, so the direction is the same
    // wherever the label stands.
    const glm::vec3 toEye = camera.orthographic ? -eye.Forward() : eye.Position() - anchor;
    const float distance = glm::length(toEye);
    if (distance <= 0.f) return;
    // At most half the way, so the label cannot end up behind the camera. From a distance of 10, a
    // pull of 1 leaves 9, and the size is multiplied by 0.9.
    const float pull = std::min(kTextDepthPull * size, distance * 0.5f);
    anchor += toEye / distance * pull;
    // Nearer, it would look bigger through a perspective; scaled back, it covers the same pixels.
    if (!camera.orthographic) size *= (distance - pull) / distance;
}

// Lays each label out as a single line facing the camera; the label's own rotation plays no part.
// The vertices are cleared first because the trails have just used them.
void WorldEffectsPass::DrawText(Engine& engine, const Camera& camera, FontAtlas& font, RenderStats& stats) {
    vertices_.clear();
    if (!font.Ready()) return;
    const glm::vec3 right = camera.GetTransform().Right(), up = camera.GetTransform().Up();
    if (auto* world = engine.FindService<RenderWorld>()) {
        for (const auto& h : world->TextLabels()) {
            const TextLabel3D* label = h.Get();
            if (!label || label->text.empty() || !Visible(camera, *label)) continue;
            const glm::mat4& m = label->GetTransform().LocalToWorld();
            // The length of the matrix's first column is the scale along the label's x axis. A
            // font size of 2 under a scale of 0.5 gives 1 world unit per em.
            float size = label->fontSize * glm::length(glm::vec3(m[0]));
            glm::vec3 anchor(m[3]);
            PullTowardsCamera(camera, anchor, size);
            const std::u32string text = FontAtlas::DecodeUtf8(label->text);
            // Measured in em. Kerning applies between neighbouring characters, so nothing is added
            // after the last one.
            float width = 0.f;
            for (std::size_t i = 0; i < text.size(); ++i) {
                if (const auto* g = font.Find(text[i])) width += g->advance;
                if (i + 1 < text.size()) width += font.Kerning(text[i], text[i + 1]);
            }
            const float align = label->alignment == TextLabel3D::Alignment::Left     ? 0.f
                                : label->alignment == TextLabel3D::Alignment::Center ? 0.5f
                                                                                     : 1.f;
            // The pen starts left of the anchor by the aligned share: a centred width of 4 starts
            // at -2.
            float pen = -width * align;
            // Centres the span from descent to ascent on the anchor. An ascent of 0.9 and a
            // descent of -0.3 put the baseline at -0.3, and the text reaches from -0.6 to 0.6.
            const float baseline = -(font.Ascent() + font.Descent()) * 0.5f;
            for (std::size_t i = 0; i < text.size(); ++i) {
                const auto* g = font.Find(text[i]);
                if (!g) continue;
                // Glyphs without a picture add no quad but still move the pen.
                if (g->visible) {
                    const float x0 = pen + g->offset.x, x1 = x0 + g->size.x;
                    const float y0 = baseline + g->offset.y, y1 = y0 + g->size.y;
                    // Turns em offsets into world positions along the camera's axes, with size as
                    // world units per em.
                    auto at = [&](float x, float y) { return anchor + (right * x + up * y) * size; };
                    const Vertex bl{at(x0, y0), label->color, g->uvMin.x, g->uvMax.y};
                    const Vertex br{at(x1, y0), label->color, g->uvMax.x, g->uvMax.y};
                    const Vertex tr{at(x1, y1), label->color, g->uvMax.x, g->uvMin.y};
                    const Vertex tl{at(x0, y1), label->color, g->uvMin.x, g->uvMin.y};
                    vertices_.insert(vertices_.end(), {bl, br, tr, bl, tr, tl});
                }
                pen += g->advance + (i + 1 < text.size() ? font.Kerning(text[i], text[i + 1]) : 0.f);
            }
        }
    }
    if (vertices_.empty()) return;
    // Unit 0 is where DrawVertices points the atlas sampler, so the texture has to be bound there
    // before the call.
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, font.Texture());
    DrawVertices(camera, true, stats);
}

// Uploads and draws whatever vertices_ holds as one call. Blending, depth state and, for textured
// vertices, the bound atlas are left to the callers.
void WorldEffectsPass::DrawVertices(const Camera& camera, bool textured, RenderStats& stats) {
    if (vertices_.empty() || !worldProgram_.Valid()) return;
    worldProgram_.Use();
    glUniformMatrix4fv(worldProgram_.Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(camera.ViewProjection()));
    glUniform1i(worldProgram_.Uniform("uTextured"), textured ? 1 : 0);
    glUniform1i(worldProgram_.Uniform("uAtlas"), 0);
    glBindVertexArray(worldVao_);
    vertexBuffer_.Upload(vertices_.data(), vertices_.size() * sizeof(Vertex));
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
    ++stats.drawCalls;
}

}  // namespace platform
