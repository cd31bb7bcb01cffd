#pragma once
// OpenGL 3.3 core entry points, taken straight from libGL (Mesa's and glvnd's export them).
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/glcorearb.h>
