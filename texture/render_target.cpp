// The empty render target that receives the sphere map every frame.
#include "texture/texture.h"

#include "platform/gl/gl_capabilities.h"
#include "texture/texture_upload.h"

void Texture::createRenderTarget(int width, int height, bool repeat, int filterMode) {
    image.width = width;
    image.height = height;
    replaceTextureName(textureId, GL_TEXTURE_2D);
    setWrapModes(GL_TEXTURE_2D, repeat);
    setFilters(GL_TEXTURE_2D, filterMode);
    bool mipmapped = isMipmappedMode(filterMode);
    if (mipmapped && glCaps.hasGenerateMipmap) {
        // The lower levels then follow every copy into level 0.
        glHint(GL_GENERATE_MIPMAP_HINT_SGIS, GL_NICEST);
        glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP_SGIS, GL_TRUE);
    }
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, width, height, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
    if (mipmapped && !glCaps.hasGenerateMipmap) {
        // Without generated mipmaps the texture is only complete when every
        // level down to 1 x 1 exists; they are allocated without pixels.
        int levelWidth = width;
        int levelHeight = height;
        for (int level = 1; levelWidth > 1 || levelHeight > 1; ++level) {
            levelWidth = levelWidth > 1 ? levelWidth / 2 : 1;
            levelHeight = levelHeight > 1 ? levelHeight / 2 : 1;
            glTexImage2D(GL_TEXTURE_2D, level, GL_RGB8, levelWidth, levelHeight, 0, GL_RGB,
                         GL_UNSIGNED_BYTE, nullptr);
        }
    }
}
