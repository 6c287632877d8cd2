#pragma once
// OpenGL 3.3 core entry points. On Linux the GL library exports them directly, so no loader
// is needed: asking for the prototypes is enough.
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/gl.h>
#include <GL/glext.h>
