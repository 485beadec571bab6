// The reference program's textures, from the same data/ files through the
// program's readers, made the way one would today: immutable storage, one
// upload per level 0 and one glGenerateMipmap where the filter reads mipmaps.
#pragma once

#include <string>

constexpr int REFERENCE_SKYBOX_FACES = 6;

struct ReferenceTextures {
    unsigned base = 0;     // data/base.jpg, clamped, trilinear
    unsigned bump = 0;     // normal map of data/bump.jpg, repeated, linear
    unsigned skybox[REFERENCE_SKYBOX_FACES] = {};  // right, left, top, bottom, back, front
    unsigned cube = 0;     // the same faces as a cube map, with the settings' filter
    unsigned font = 0;     // data/font.bmp, repeated, linear with nearest mipmap
    unsigned sphereMap = 0;  // side sphereMapSize, the settings' filter, filled every frame
    int sphereMapSize = 0;
    int filter = 0;          // 0 nearest, 1 linear, 2 and 3 mipmapped (data/init.txt)
};

// Reads data/init.txt and every picture from the working directory and
// makes the textures in the current context. False, with what failed, when a
// file is missing.
bool loadReferenceTextures(ReferenceTextures& textures, float bumpiness, std::string& error);
void releaseReferenceTextures(ReferenceTextures& textures);

// Whether the filter mode reads mipmaps.
inline bool referenceFilterIsMipmapped(int filter) { return filter >= 2; }
