/*
 * Turns a picture in memory into the levels of the bound GL texture. A caller binds a name, sets
 * wrapping and filters, and chooses the transfer format, which must come before the upload because
 * it may reorder the picture's bytes. uploadPrepared then sends a ready chain through
 * uploadWithLevels or falls back to uploadImage, which sends level 0 alone or makes the chain
 * itself, leaving the lower levels to the driver when memory is short. The capabilities in glCaps
 * decide between the variants.
 */
#include "texture/texture_upload.h"

#include "image/pixel_block.h"
#include "platform/gl/gl_capabilities.h"
#include "texture/mip_chain.h"

bool isMipmappedMode(int filterMode) { return filterMode >= 2; }

// Differs from isMipmappedMode above 3: mode 5 gets its lower levels built, yet setFilters gives
// it plain linear filtering that reads level 0 alone.
bool filterReadsMipmaps(int filterMode) { return filterMode == 2 || filterMode == 3; }

void replaceTextureName(GLuint& textureId, GLenum target) {
    if (textureId != 0) glDeleteTextures(1, &textureId);
    textureId = 0;
    // The new name starts with GL's default parameters, so wrapping and filters have to be set
    // again after this call.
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
        // Must be set even for plain linear: GL's initial minification filter expects mipmaps, and
        // a texture with level 0 alone would be incomplete under it.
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
        // The flag is read again below, after the swap, so a swapped picture is described to GL as
        // GL_RGB or GL_RGBA.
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
        // The output is left as it was, so callers must test the result or hasTransferFormat
        // before using it.
        return false;
    }
}

namespace {

// Packed rows that are not a multiple of four bytes long (a width of 1 or 2,
// or any small level of a 3-byte picture) need byte alignment to be read
// right; the default of 4 is put back afterwards.
class UnpackAlignment {
public:
    explicit UnpackAlignment(bool bytewise) : bytewise(bytewise) {
        if (bytewise) glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    }
    ~UnpackAlignment() {
        if (bytewise) glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    }
    // A copy would put the alignment back a second time, possibly while the original still needs
    // it at 1.
    UnpackAlignment(const UnpackAlignment&) = delete;
    UnpackAlignment& operator=(const UnpackAlignment&) = delete;

private:
    bool bytewise;
};

// Five 3-byte pixels make 15 bytes: with an alignment of 4 GL would start the next row at byte 16
// and skew the picture. Four such pixels make 12 and need no change.
bool rowsUnaligned(int width, int bytesPerPixel) { return (width * bytesPerPixel) % 4 != 0; }

void uploadLevel(GLenum target, GLint level, const TransferFormat& format, int width, int height,
                 const void* pixels) {
    glTexImage2D(target, level, format.internalFormat, width, height, 0, format.format, GL_UNSIGNED_BYTE, pixels);
}

}  // namespace

void uploadImage(GLenum target, GLenum bindTarget, const Image& image, const TransferFormat& format,
                 int filterMode) {
    if (!isMipmappedMode(filterMode)) {
        UnpackAlignment alignment(rowsUnaligned(image.width, image.bytesPerPixel));
        uploadLevel(target, 0, format, image.width, image.height, image.pixels);
        return;
    }
    // The fallback can start afresh, since a failed chain has sent nothing to GL yet.
    if (!uploadWithMipChain(target, image, format)) uploadWithDriverMipmaps(target, bindTarget, image, format);
}

void replaceLevelZero(GLenum target, const Image& image, const TransferFormat& format) {
    UnpackAlignment alignment(rowsUnaligned(image.width, image.bytesPerPixel));
    // The existing storage is kept, so size and internal format must already match; update2D
    // checks this before calling.
    glTexSubImage2D(target, 0, 0, 0, image.width, image.height, format.format, GL_UNSIGNED_BYTE, image.pixels);
}

std::uint8_t* makeMipChain(const Image& image) {
    std::uint8_t* chain = allocatePixels(mipChainBytes(image.width, image.height, image.bytesPerPixel));
    if (!chain) return nullptr;
    // Each level is halved from the one just written, and only the first from the picture. For 8 x
    // 4 pixels of 3 bytes the levels take 24, 6 and 3 bytes, one directly after the other.
    const std::uint8_t* above = image.pixels;
    std::uint8_t* level = chain;
    int width = image.width;
    int height = image.height;
    while (width > 1 || height > 1) {
        halveMipLevel(above, width, height, image.bytesPerPixel, level);
        width = mipLevelSide(width, 1);
        height = mipLevelSide(height, 1);
        above = level;
        level += static_cast<std::size_t>(width) * static_cast<std::size_t>(height) *
                 static_cast<std::size_t>(image.bytesPerPixel);
    }
    return chain;
}

void uploadWithLevels(GLenum target, const Image& image, const TransferFormat& format, const std::uint8_t* chain) {
    const int channels = image.bytesPerPixel;
    // The smallest levels always have rows of fewer than four bytes, except
    // for 4-byte pixels.
    UnpackAlignment alignment(channels % 4 != 0);
    uploadLevel(target, 0, format, image.width, image.height, image.pixels);
    const std::uint8_t* level = chain;
    int width = image.width;
    int height = image.height;
    // Must step through the chain exactly as makeMipChain packed it, with the same sides and no
    // padding between levels, or later levels would read from the wrong offset.
    for (int n = 1; width > 1 || height > 1; ++n) {
        width = mipLevelSide(width, 1);
        height = mipLevelSide(height, 1);
        uploadLevel(target, n, format, width, height, level);
        level += static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * static_cast<std::size_t>(channels);
    }
}

bool uploadWithMipChain(GLenum target, const Image& image, const TransferFormat& format) {
    std::uint8_t* chain = makeMipChain(image);
    if (!chain) return false;
    uploadWithLevels(target, image, format, chain);
    delete[] chain;
    return true;
}

void uploadPrepared(GLenum target, GLenum bindTarget, const Image& image, const TransferFormat& format,
                    int filterMode, const std::uint8_t* chain) {
    // A chain given for an unmipmapped mode is ignored, and a mipmapped mode without one has it
    // made by uploadImage.
    if (isMipmappedMode(filterMode) && chain)
        uploadWithLevels(target, image, format, chain);
    else
        uploadImage(target, bindTarget, image, format, filterMode);
}

void uploadWithDriverMipmaps(GLenum target, GLenum bindTarget, const Image& image, const TransferFormat& format) {
    // Set before the branch, because gluBuild2DMipmaps reads the pixels under the same unpack
    // alignment.
    UnpackAlignment alignment(rowsUnaligned(image.width, image.bytesPerPixel));
    if (!glCaps.hasGenerateMipmap) {
        gluBuild2DMipmaps(target, format.internalFormat, image.width, image.height, format.format,
                          GL_UNSIGNED_BYTE, image.pixels);
        return;
    }
    glHint(GL_GENERATE_MIPMAP_HINT_SGIS, GL_NICEST);
    // Must precede the level 0 upload, which is what triggers the generation. It goes to
    // bindTarget because a cube face is a valid image target but not a valid parameter target.
    glTexParameteri(bindTarget, GL_GENERATE_MIPMAP_SGIS, GL_TRUE);
    uploadLevel(target, 0, format, image.width, image.height, image.pixels);
}
