// The GL binding: one table of entry points, filled from the driver when a
// rendering context becomes current.
//
// The program calls GL by the usual names (glBegin, glTexImage2D, ...); the
// macros at the end of this header send those calls through `glTable`, so
// that a layer can sit in front of single entries: from the driver outwards,
// the object counts, the GL_ATI_envmap_bumpmap stand-in or the shader layer,
// and the tests' recorder (docs/architecture.md says how each is switched
// on). Include this header instead of <GL/gl.h>, and include no other GL
// header after it.
#pragma once

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#endif
#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glu.h>

#ifndef APIENTRY
#define APIENTRY
#endif
#define EMBM_GLAPI APIENTRY

// Tokens of GL_ATI_envmap_bumpmap (absent from newer glext.h files).
#ifndef GL_BUMP_ROT_MATRIX_ATI
#define GL_BUMP_ROT_MATRIX_ATI 0x8775
#define GL_BUMP_ROT_MATRIX_SIZE_ATI 0x8776
#define GL_BUMP_NUM_TEX_UNITS_ATI 0x8777
#define GL_BUMP_TEX_UNITS_ATI 0x8778
#define GL_DUDV_ATI 0x8779
#define GL_DU8DV8_ATI 0x877A
#define GL_BUMP_ENVMAP_ATI 0x877B
#define GL_BUMP_TARGET_ATI 0x877C
#endif

struct GLTable {
#define GLFN(ret, name, params, args) ret(EMBM_GLAPI* name) params;
#include "platform/gl/gl_functions.inc"
#undef GLFN
};

// The table the program calls through.
extern GLTable glTable;

// The driver's own entry points, as the loader found them (null where the
// driver has none). Layers forward to these.
extern GLTable glDriver;

// Resolves a name to an address of the driver, or null.
typedef void* (*GLProcResolver)(const char* name);

// Fills glDriver from the resolver and copies it into glTable; the GLU entries
// come from the linked GLU library. Then puts in front of the table what the
// context needs (platform/gl/gl_path.h): the GL_ATI_envmap_bumpmap stand-in
// where the driver lacks the extension and allows it, or the layer on
// shaders. Call it once the new context is current.
void loadGLEntryPoints(GLProcResolver resolve);

// The current table entry for a name, so that an extension entry point fetched
// by name passes through the same layers as the table. Null for names outside
// the table, and for entries the driver does not have.
void* glTableEntry(const char* name);
// The same for the driver's table, below the stand-in's interceptions.
void* glDriverEntry(const char* name);

// Called by every back-end's SwapBuffers before it swaps: whatever a layer
// of the table still holds back (the shader layer's batch) is drawn first.
void beforeSwapBuffers();

// The call macros, written by the build from gl_functions.inc (its GLFN
// lines). Files that fill or wrap the table define EMBM_GL_NO_MACROS first.
#ifndef EMBM_GL_NO_MACROS
#include "platform/gl/gl_macros.inc"
#endif
