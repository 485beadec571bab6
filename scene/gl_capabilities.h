// Fills glCaps from the current rendering context: the extensions offered,
// the implementation limits and the extension entry points.
#pragma once

#include "platform/gl/gl_capabilities.h"

// Needs a current context; false when an entry point it fetches is null.
bool discoverGLCapabilities();
// Whole-name test on a list with one extension name per line.
bool hasExtension(const char* list, const char* name);
// wglGetProcAddress; a null result sets glCaps.entryPointMissing.
PROC getProcAddressChecked(const char* name);
