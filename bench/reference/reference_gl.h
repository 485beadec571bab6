// The reference program calls the driver directly through the GL library's
// own exports (GL 4.5 compatibility names), not through the program's table
// and its layers. Include this instead of the GL headers in its files.
#pragma once

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
