// Counters of one rendered frame, for benchmarks and the render tests: draw calls are what batching is
// meant to keep low.
#pragma once

namespace platform {

struct RenderStats {
    int drawCalls = 0;
    // The share of drawCalls that went into the shadow map.
    int shadowDrawCalls = 0;
    // Mesh instances drawn (a renderer seen by two cameras counts twice), shadow pass excluded.
    int meshInstances = 0;
    // Mesh instances left out because they lay outside a camera's view (per camera, like meshInstances).
    int culledInstances = 0;
    // Mesh instances drawn into the shadow map.
    int shadowInstances = 0;
    int particles = 0;
    int uiQuads = 0;
    int cameras = 0;
};

}  // namespace platform
