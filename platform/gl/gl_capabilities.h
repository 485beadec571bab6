// What the driver offers, in one record beside the GL binding, so that
// textures, geometry and the scene read it from below: the extension flags,
// limits and extension entry points that discoverGLCapabilities fills for
// every new rendering context (the Scene set-up runs it and decides what it
// cannot do without), and the faster paths that the loader finds when it
// fills the table.
#pragma once

#include "platform/win32.h"
#include "platform/gl/gl_api.h"

typedef void(EMBM_GLAPI* ActiveTextureFn)(GLenum);
typedef void(EMBM_GLAPI* MultiTexCoord1fFn)(GLenum, GLfloat);
typedef void(EMBM_GLAPI* MultiTexCoord1fvFn)(GLenum, const GLfloat*);
typedef void(EMBM_GLAPI* MultiTexCoord2fFn)(GLenum, GLfloat, GLfloat);
typedef void(EMBM_GLAPI* MultiTexCoord2fvFn)(GLenum, const GLfloat*);
typedef void(EMBM_GLAPI* MultiTexCoord3fFn)(GLenum, GLfloat, GLfloat, GLfloat);
typedef void(EMBM_GLAPI* MultiTexCoord3fvFn)(GLenum, const GLfloat*);
typedef void(EMBM_GLAPI* TexBumpParameterfvFn)(GLenum, const GLfloat*);
typedef void(EMBM_GLAPI* GetTexBumpParameterivFn)(GLenum, GLint*);

struct GLCapabilities {
    bool hasMultitexture = false;
    bool hasTextureCompression = false;
    bool hasCubeMap = false;
    bool hasTextureEnvAdd = false;
    bool hasTextureEnvCombine = false;
    bool hasTextureEnvDot3 = false;
    bool hasEnvmapBumpmap = false;
    bool hasBGRA = false;
    bool hasEdgeClamp = false;
    bool hasAnisotropicFilter = false;
    bool hasGenerateMipmap = false;
    int maxTextureSize = 0;
    int textureUnits = 1;
    int maxCubeMapSize = 1;
    int maxAnisotropy = 1;
    int bumpNumTexUnits = 0;
    int bumpRotMatrixSize = 0;
    int bumpTexUnits[32] = {};
    bool entryPointMissing = false;

    // Framebuffer objects (GL 3.0, GL_ARB_framebuffer_object or
    // GL_EXT_framebuffer_object; the table's glGenFramebuffers ... entries
    // hold whichever the driver has), with glGenerateMipmap. Set by the
    // loader for each new context, before the discovery; every user keeps the
    // GL 1.x way for drivers without it, and clearing the flag (as the tests
    // do) selects that way.
    bool framebufferObject = false;
    // A texture's level may be drawn into while another of its levels is
    // sampled (the level range keeping the two apart), as desktop GL allows.
    // OpenGL ES and WebGL 2 refuse such a framebuffer (an attachment outside
    // the texture's base..max levels is incomplete), so there mipmaps come
    // from glGenerateMipmap. Set with framebufferObject.
    bool drawIntoOwnLevels = false;

    ActiveTextureFn glActiveTextureARB = nullptr;
    ActiveTextureFn glClientActiveTextureARB = nullptr;
    MultiTexCoord1fFn glMultiTexCoord1fARB = nullptr;
    MultiTexCoord1fvFn glMultiTexCoord1fvARB = nullptr;
    MultiTexCoord2fFn glMultiTexCoord2fARB = nullptr;
    MultiTexCoord2fvFn glMultiTexCoord2fvARB = nullptr;
    MultiTexCoord3fFn glMultiTexCoord3fARB = nullptr;
    MultiTexCoord3fvFn glMultiTexCoord3fvARB = nullptr;
    TexBumpParameterfvFn glTexBumpParameterfvATI = nullptr;
    GetTexBumpParameterivFn glGetTexBumpParameterivATI = nullptr;
};

extern GLCapabilities glCaps;

// Needs a current context; false when an entry point it fetches is null.
bool discoverGLCapabilities();
// Whole-name test on an extension list whose names are separated by blanks
// or line breaks (the driver's string, or the discovery's copy of it with
// one name per line).
bool hasExtension(const char* list, const char* name);
// wglGetProcAddress; a null result sets glCaps.entryPointMissing.
PROC getProcAddressChecked(const char* name);

// Sets glCaps.framebufferObject from the version and extension strings of
// the current context and, where only GL_EXT_framebuffer_object exists, fills
// the framebuffer entries of glDriver from their EXT-suffixed names. Called by
// loadGLEntryPoints.
void discoverFramebufferObjects(void* (*resolve)(const char* name));
