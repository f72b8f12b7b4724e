#pragma once
// OpenGL 3.3 core through the system's libGL, which exports every core entry point on Linux
// (Mesa and GLVND), so no loader is needed.
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/gl.h>
#include <GL/glext.h>
