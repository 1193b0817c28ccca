// The game's own looks of the world as mesh shader programs: the ground of a land, whose production sweep
// paints the fill colour across the group's z range up to the fill, and the pond's rippling water. Registered
// with the engine's ShaderLibrary when the scene is built; materials name them (ArtMaterials).
#pragma once

#include "platform/render/ShaderLibrary.h"
#include "platform/render/ShaderProgram.h"

namespace Agrimo {

class GameShaders {
public:
    static constexpr const char* Ground = "Ground";
    static constexpr const char* Water = "Water";

    // The ground's properties: the cycle's progress (0..1, per renderer), the group's smallest and largest
    // world z (per renderer; none: the piece's own extent), and the sweep's tint (the material's).
    static constexpr const char* FillProperty = "_Fill";
    static constexpr const char* FillRangeProperty = "_Fill_Clamp";
    static constexpr const char* FillColorProperty = "_FillColor";

    static platform::ShaderProgram GroundProgram();
    static platform::ShaderProgram WaterProgram();
    // Adds both programs (again: replaces them).
    static void Register(platform::ShaderLibrary& library);
};

}  // namespace Agrimo
