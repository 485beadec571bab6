/*
 * Builds the call table in layers: driver addresses go into glDriver, which is completed and
 * perhaps wrapped before glTable becomes a copy of it. A later change to glDriver does not reach
 * glTable by itself. Lookups by name expand the same function list, so they match the tables'
 * fields.
 */
#define EMBM_GL_NO_MACROS
#include "platform/gl/gl_api.h"

#include <cstring>

#include "platform/gl/gl_capabilities.h"
#include "platform/gl/gl_object_counts.h"
#include "platform/gl/gl_path.h"

GLTable glTable{};
GLTable glDriver{};

namespace {

void EMBM_GLAPI nothingHeldBack() {}

template <typename F>
void resolveInto(F& entry, GLProcResolver resolve, const char* name) {
    entry = reinterpret_cast<F>(resolve(name));
}

}  // namespace

void loadGLEntryPoints(GLProcResolver resolve) {
// Refills every entry, so wrappers from an earlier context never stack; the three assignments
// below must follow it.
#define GLFN(ret, name, params, args) resolveInto(glDriver.name, resolve, #name);
#include "platform/gl/gl_functions.inc"
#undef GLFN
    // GLU is a library of its own, not part of the driver.
    glDriver.gluPerspective = &::gluPerspective;
    glDriver.gluBuild2DMipmaps = &::gluBuild2DMipmaps;
    glDriver.embmBeforeSwapBuffers = &nothingHeldBack;
    // Must precede the counting, which wraps only non-null entries, including any filled here from
    // EXT names.
    discoverFramebufferObjects(resolve);
    countGLObjectsIfAsked();
    glTable = glDriver;
    installGLPath();
}

namespace {

void* entryOf(const GLTable& table, const char* name) {
#define GLFN(ret, fn, params, args) \
    if (std::strcmp(name, #fn) == 0) return reinterpret_cast<void*>(table.fn);
#include "platform/gl/gl_functions.inc"
#undef GLFN
    return nullptr;
}

}  // namespace

void beforeSwapBuffers() {
    // Null until the first load, as glTable starts zeroed.
    if (glTable.embmBeforeSwapBuffers) glTable.embmBeforeSwapBuffers();
}

void* glTableEntry(const char* name) { return entryOf(glTable, name); }

void* glDriverEntry(const char* name) { return entryOf(glDriver, name); }
