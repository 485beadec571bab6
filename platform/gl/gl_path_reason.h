// The draw path in words, and why the loader took it: for the program's
// report of what it found (embm --info, the page's info panel).
#pragma once

#include "platform/gl/gl_path.h"

struct GLPathDescription {
    const char* path;  // "the fixed pipeline", "the shader layer", ...
    const char* why;
};

// Pure: `standIn` tells whether the GL_ATI_envmap_bumpmap stand-in is in
// place (it is installed only on the fixed pipeline).
GLPathDescription describeGLPath(const GLPathInUse& inUse, GLRequest request, bool standIn);

// The same for the current context, from what the loader recorded.
GLPathDescription describeCurrentGLPath();
