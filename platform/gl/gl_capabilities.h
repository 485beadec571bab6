// What the driver offers: extension flags, limits and the extension entry
// points the program calls, kept beside the GL binding so that textures and
// geometry can read it. The scene's discovery fills it for every new
// rendering context.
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
