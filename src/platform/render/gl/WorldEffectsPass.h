// Particles, trails and world text for one camera, each kind in one draw call. Particles are computed from
// their effect's playback time alone (emission times, a fixed pseudo-random direction per particle), so the
// renderer keeps no simulation of its own and never writes to the effects. World text faces the camera; it
// is depth-tested like the rest (without writing depth) but drawn a little in front of where it stands, so a
// label on a board or over an item clears that surface while things well in front of it still hide it.
#pragma once

#include "platform/render/gl/GlBuffer.h"
#include "platform/render/gl/GlProgram.h"
#include "platform/render/gl/RenderStats.h"

#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace platform {

class Camera;
class Engine;
class FontAtlas;
class ParticleEffect;

class WorldEffectsPass {
public:
    struct Particle {
        glm::vec3 position;
        float size;
        glm::vec4 color;
    };

    WorldEffectsPass();
    ~WorldEffectsPass();
    WorldEffectsPass(const WorldEffectsPass&) = delete;
    WorldEffectsPass& operator=(const WorldEffectsPass&) = delete;

    void Draw(Engine& engine, const Camera& camera, FontAtlas& font, RenderStats& stats);

    // The live particles of an effect at its current playback time, in world space (gravity pulls along -y).
    static void Particles(const ParticleEffect& effect, std::vector<Particle>& out);

private:
    struct Vertex {
        glm::vec3 position;
        glm::vec4 color;
        float u, v;
    };
    void DrawParticles(Engine& engine, const Camera& camera, RenderStats& stats);
    void DrawTrails(Engine& engine, const Camera& camera, RenderStats& stats);
    void DrawText(Engine& engine, const Camera& camera, FontAtlas& font, RenderStats& stats);
    // How far towards the camera world text is drawn, in ems of its size.
    static constexpr float kTextDepthPull = 0.5f;
    // Moves a label's anchor kTextDepthPull ems towards the camera (at most halfway) at the same screen size.
    static void PullTowardsCamera(const Camera& camera, glm::vec3& anchor, float& size);
    void DrawVertices(const Camera& camera, bool textured, RenderStats& stats);

    GlProgram particleProgram_;
    GlProgram worldProgram_;
    unsigned particleVao_ = 0;
    unsigned worldVao_ = 0;
    GlBuffer quadBuffer_;
    GlBuffer particleBuffer_;
    GlBuffer vertexBuffer_;
    std::vector<Particle> particles_;
    std::vector<Vertex> vertices_;
};

}  // namespace platform
