#include "texture/texture_upload.h"

#include "scene/gl_capabilities.h"

bool isMipmappedMode(int filterMode) { return filterMode >= 2; }

bool filterReadsMipmaps(int filterMode) { return filterMode == 2 || filterMode == 3; }

void replaceTextureName(GLuint& textureId, GLenum target) {
    if (textureId != 0) glDeleteTextures(1, &textureId);
    textureId = 0;
    glGenTextures(1, &textureId);
    glBindTexture(target, textureId);
}

void setWrapModes(GLenum target, bool repeat) {
    GLint mode = repeat ? GL_REPEAT : (glCaps.hasEdgeClamp ? GL_CLAMP_TO_EDGE : GL_CLAMP);
    glTexParameteri(target, GL_TEXTURE_WRAP_S, mode);
    glTexParameteri(target, GL_TEXTURE_WRAP_T, mode);
}

void setFilters(GLenum target, int filterMode) {
    glTexParameteri(target, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    switch (filterMode) {
    case 0:
        glTexParameteri(target, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(target, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        break;
    case 2:
        glTexParameteri(target, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
        break;
    case 3:
        glTexParameteri(target, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        break;
    default:
        glTexParameteri(target, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        break;
    }
}

bool hasTransferFormat(int bytesPerPixel) {
    return bytesPerPixel == 1 || bytesPerPixel == 3 || bytesPerPixel == 4;
}

bool chooseTransferFormat(Image& image, bool compress, TransferFormat& out) {
    bool compressed = compress && glCaps.hasTextureCompression;
    switch (image.bytesPerPixel) {
    case 1:
        out.format = GL_ALPHA;
        out.internalFormat = compressed ? GL_COMPRESSED_ALPHA_ARB : GL_ALPHA8;
        return true;
    case 3:
    case 4: {
        bool alpha = image.bytesPerPixel == 4;
        if (image.bgr && !glCaps.hasBGRA) swapRedBlue(image);
        if (image.bgr)
            out.format = alpha ? GL_BGRA_EXT : GL_BGR_EXT;
        else
            out.format = alpha ? GL_RGBA : GL_RGB;
        if (compressed)
            out.internalFormat = alpha ? GL_COMPRESSED_RGBA_ARB : GL_COMPRESSED_RGB_ARB;
        else
            out.internalFormat = alpha ? GL_RGBA8 : GL_RGB8;
        return true;
    }
    default:
        return false;
    }
}

void uploadImage(GLenum target, GLenum bindTarget, const Image& image, const TransferFormat& format,
                 int filterMode) {
    // Image rows are packed without padding; rows that are not a multiple of
    // four bytes long (widths 1 and 2) need byte alignment to be read right.
    bool packedRows = (image.width * image.bytesPerPixel) % 4 != 0;
    if (packedRows) glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (isMipmappedMode(filterMode) && !glCaps.hasGenerateMipmap) {
        gluBuild2DMipmaps(target, format.internalFormat, image.width, image.height, format.format,
                          GL_UNSIGNED_BYTE, image.pixels);
    } else {
        if (isMipmappedMode(filterMode)) {
            glHint(GL_GENERATE_MIPMAP_HINT_SGIS, GL_NICEST);
            glTexParameteri(bindTarget, GL_GENERATE_MIPMAP_SGIS, GL_TRUE);
        }
        glTexImage2D(target, 0, format.internalFormat, image.width, image.height, 0, format.format,
                     GL_UNSIGNED_BYTE, image.pixels);
    }
    if (packedRows) glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
}
