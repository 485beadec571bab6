// Asks the current rendering context which extensions it offers, reads the
// implementation limits and fetches the extension entry points the program
// calls. Records only; the Scene set-up decides what it cannot do without.
#include "platform/gl/gl_capabilities.h"

#include <cstring>
#include <new>

namespace {

constexpr int BUMP_UNITS_ROOM = static_cast<int>(sizeof(GLCapabilities::bumpTexUnits) / sizeof(int));

// A private copy of the extension string with one name per line.
char* extensionLines() {
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (!extensions) extensions = "";
    std::size_t length = std::strlen(extensions);
    char* lines = new (std::nothrow) char[length + 1];
    if (!lines) return nullptr;
    std::memcpy(lines, extensions, length + 1);
    for (char* c = lines; *c; ++c)
        if (*c == ' ') *c = '\n';
    return lines;
}

void setFlags(const char* list) {
    if (hasExtension(list, "GL_ARB_multitexture")) glCaps.hasMultitexture = true;
    if (hasExtension(list, "GL_ARB_texture_compression")) glCaps.hasTextureCompression = true;
    if (hasExtension(list, "GL_ARB_texture_cube_map")) glCaps.hasCubeMap = true;
    if (hasExtension(list, "GL_ARB_texture_env_add")) glCaps.hasTextureEnvAdd = true;
    if (hasExtension(list, "GL_ARB_texture_env_combine")) glCaps.hasTextureEnvCombine = true;
    if (hasExtension(list, "GL_ARB_texture_env_dot3")) glCaps.hasTextureEnvDot3 = true;
    if (hasExtension(list, "GL_ATI_envmap_bumpmap")) glCaps.hasEnvmapBumpmap = true;
    if (hasExtension(list, "GL_EXT_bgra")) glCaps.hasBGRA = true;
    if (hasExtension(list, "GL_EXT_texture_cube_map")) glCaps.hasCubeMap = true;
    if (hasExtension(list, "GL_EXT_texture_edge_clamp")) glCaps.hasEdgeClamp = true;
    if (hasExtension(list, "GL_EXT_texture_filter_anisotropic")) glCaps.hasAnisotropicFilter = true;
    if (hasExtension(list, "GL_SGIS_texture_edge_clamp")) glCaps.hasEdgeClamp = true;
    if (hasExtension(list, "GL_SGIS_generate_mipmap")) glCaps.hasGenerateMipmap = true;
}

void queryLimits() {
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &glCaps.maxTextureSize);
    if (glCaps.hasMultitexture)
        glGetIntegerv(GL_MAX_TEXTURE_UNITS_ARB, &glCaps.textureUnits);
    else
        glCaps.textureUnits = 1;
    if (glCaps.hasCubeMap)
        glGetIntegerv(GL_MAX_CUBE_MAP_TEXTURE_SIZE_ARB, &glCaps.maxCubeMapSize);
    else
        glCaps.maxCubeMapSize = 1;
    if (glCaps.hasAnisotropicFilter)
        glGetIntegerv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &glCaps.maxAnisotropy);
    else
        glCaps.maxAnisotropy = 1;
}

template <typename F>
void fetch(F& entry, const char* name) {
    // Through void*: an entry point is fetched untyped and cast to its type.
    entry = reinterpret_cast<F>(reinterpret_cast<void*>(getProcAddressChecked(name)));
}

void fetchEntryPoints() {
    glCaps.entryPointMissing = false;
    if (glCaps.hasMultitexture) {
        fetch(glCaps.glActiveTextureARB, "glActiveTextureARB");
        fetch(glCaps.glClientActiveTextureARB, "glClientActiveTextureARB");
        fetch(glCaps.glMultiTexCoord1fARB, "glMultiTexCoord1fARB");
        fetch(glCaps.glMultiTexCoord1fvARB, "glMultiTexCoord1fvARB");
        fetch(glCaps.glMultiTexCoord2fARB, "glMultiTexCoord2fARB");
        fetch(glCaps.glMultiTexCoord2fvARB, "glMultiTexCoord2fvARB");
        fetch(glCaps.glMultiTexCoord3fARB, "glMultiTexCoord3fARB");
        fetch(glCaps.glMultiTexCoord3fvARB, "glMultiTexCoord3fvARB");
    }
    if (glCaps.hasEnvmapBumpmap) {
        fetch(glCaps.glTexBumpParameterfvATI, "glTexBumpParameterfvATI");
        fetch(glCaps.glGetTexBumpParameterivATI, "glGetTexBumpParameterivATI");
    }
}

// The driver writes as many bump units as it reports; the record has room for
// BUMP_UNITS_ROOM. A larger list is read into a buffer of its own size and cut
// to the room, and the count is cut with it, so that the count never promises
// entries the record does not hold.
void readBumpParameters() {
    GLint count = 0;
    glCaps.glGetTexBumpParameterivATI(GL_BUMP_NUM_TEX_UNITS_ATI, &count);
    glCaps.glGetTexBumpParameterivATI(GL_BUMP_ROT_MATRIX_SIZE_ATI, &glCaps.bumpRotMatrixSize);
    if (count < 0) count = 0;
    if (count <= BUMP_UNITS_ROOM) {
        glCaps.glGetTexBumpParameterivATI(GL_BUMP_TEX_UNITS_ATI, glCaps.bumpTexUnits);
    } else {
        GLint* units = new (std::nothrow) GLint[static_cast<std::size_t>(count)];
        if (units) {
            glCaps.glGetTexBumpParameterivATI(GL_BUMP_TEX_UNITS_ATI, units);
            std::memcpy(glCaps.bumpTexUnits, units, sizeof glCaps.bumpTexUnits);
            delete[] units;
        }
        count = BUMP_UNITS_ROOM;
    }
    glCaps.bumpNumTexUnits = count;
}

}  // namespace

bool hasExtension(const char* list, const char* name) {
    const std::size_t nameLength = std::strlen(name);
    const char* entry = list;
    for (;;) {
        const char* entryEnd = std::strpbrk(entry, " \n");
        std::size_t entryLength = entryEnd ? static_cast<std::size_t>(entryEnd - entry) : std::strlen(entry);
        if (entryLength == nameLength && std::memcmp(entry, name, nameLength) == 0) return true;
        if (!entryEnd) return false;
        entry = entryEnd + 1;
    }
}

PROC getProcAddressChecked(const char* name) {
    PROC address = wglGetProcAddress(name);
    if (!address) glCaps.entryPointMissing = true;
    return address;
}

bool discoverGLCapabilities() {
    char* lines = extensionLines();
    setFlags(lines ? lines : "");
    queryLimits();
    fetchEntryPoints();
    delete[] lines;
    if (glCaps.entryPointMissing) return false;
    if (glCaps.hasEnvmapBumpmap) readBumpParameters();
    return true;
}
