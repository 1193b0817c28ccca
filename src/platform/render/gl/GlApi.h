// The one place the renderer includes the OpenGL ES 3.0 interface, so every GL source sees the same
// declarations (and only the ES 3.0 core, which WebGL 2 also offers).
#pragma once

#include <GLES3/gl3.h>
