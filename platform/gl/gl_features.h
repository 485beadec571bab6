// What the driver offers beyond GL 1.x that the program can use to go faster:
// GL-level facts, found when the entry points are loaded, so that textures
// and geometry read them here instead of asking the scene. Every user of a
// feature keeps the GL 1.x way for drivers without it; clearing a flag (as
// the tests do) selects that way.
#pragma once

struct GLFeatures {
    // Framebuffer objects (GL 3.0, GL_ARB_framebuffer_object or
    // GL_EXT_framebuffer_object; the table's glGenFramebuffers ... entries
    // hold whichever the driver has), with glGenerateMipmap.
    bool framebufferObject = false;
    // glGenerateMipmap alone (the same sources).
    bool generateMipmap = false;
};

extern GLFeatures glFeatures;

// Reads the version and extension strings of the current context and, where
// only GL_EXT_framebuffer_object exists, fills the framebuffer entries of
// glDriver from its EXT-suffixed names. Called by loadGLEntryPoints.
void discoverGLFeatures(void* (*resolve)(const char* name));

// Whole-name test on a space-separated extension string.
bool extensionListed(const char* list, const char* name);
