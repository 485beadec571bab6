// The empty render target that receives the sphere map every frame: drawn
// into through a framebuffer object where the driver has them, otherwise
// filled by copies from the frame buffer.
#include "texture/texture.h"

#include "platform/gl/gl_capabilities.h"
#include "texture/texture_upload.h"

namespace {

// Levels 1 ... down to 1 x 1 of the bound 2D texture, without pixels.
void allocateLowerLevels(int width, int height) {
    int levelWidth = width;
    int levelHeight = height;
    for (int level = 1; levelWidth > 1 || levelHeight > 1; ++level) {
        levelWidth = levelWidth > 1 ? levelWidth / 2 : 1;
        levelHeight = levelHeight > 1 ? levelHeight / 2 : 1;
        glTexImage2D(GL_TEXTURE_2D, level, GL_RGB8, levelWidth, levelHeight, 0, GL_RGB, GL_UNSIGNED_BYTE,
                     nullptr);
    }
}

// A fresh bound texture name with the settings and its levels defined. The
// driver keeps the lower levels in step with level 0 only when asked to.
void defineLevels(GLuint& textureId, int width, int height, bool repeat, int filterMode, bool driverMipmaps,
                  bool lowerLevels) {
    replaceTextureName(textureId, GL_TEXTURE_2D);
    setWrapModes(GL_TEXTURE_2D, repeat);
    setFilters(GL_TEXTURE_2D, filterMode);
    if (driverMipmaps) {
        glHint(GL_GENERATE_MIPMAP_HINT_SGIS, GL_NICEST);
        glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP_SGIS, GL_TRUE);
    }
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, width, height, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
    // Without them a mipmapped texture is incomplete until a mip chain exists.
    if (lowerLevels) allocateLowerLevels(width, height);
}

}  // namespace

void Texture::releaseFramebuffer() {
    // Names from a context that is gone with the table are not deleted.
    if (framebuffer && glDeleteFramebuffers) glDeleteFramebuffers(1, &framebuffer);
    if (depthBuffer && glDeleteRenderbuffers) glDeleteRenderbuffers(1, &depthBuffer);
    framebuffer = 0;
    depthBuffer = 0;
    mipmapsAfterDrawing = false;
}

bool Texture::attachFramebuffer(int width, int height) {
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, textureId, 0);
    glGenRenderbuffers(1, &depthBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthBuffer);
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    if (!complete) releaseFramebuffer();
    return complete;
}

void Texture::createRenderTarget(int width, int height, bool repeat, int filterMode) {
    image.width = width;
    image.height = height;
    if (glCaps.framebufferObject) {
        // Drawn into directly; the pass builds the mip chain once after
        // drawing where the filter reads it.
        const bool readsMipmaps = filterReadsMipmaps(filterMode);
        defineLevels(textureId, width, height, repeat, filterMode, false, readsMipmaps);
        releaseFramebuffer();
        if (attachFramebuffer(width, height)) {
            mipmapsAfterDrawing = readsMipmaps;
            return;
        }
    }
    // Filled by copies into level 0.
    const bool mipmapped = isMipmappedMode(filterMode);
    defineLevels(textureId, width, height, repeat, filterMode, mipmapped && glCaps.hasGenerateMipmap,
                 mipmapped && !glCaps.hasGenerateMipmap);
    releaseFramebuffer();
}
