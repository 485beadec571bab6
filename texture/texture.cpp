// Texture: construction, release and the 2D texture loaded from a file.
#include "texture/texture.h"

#include "image/image_readers.h"
#include "platform/gl/gl_capabilities.h"
#include "texture/image_fitting.h"
#include "texture/missing_file.h"
#include "texture/owned_text.h"
#include "texture/picture_prefetch.h"
#include "texture/texture_upload.h"

Texture::Texture() = default;

Texture::~Texture() { release(); }

// Zeroing textureId lets the destructor run this again after an explicit call, since GL ignores
// the name 0.
void Texture::release() {
    // A texture that never met a rendering context has no GL name to delete.
    if (glDeleteTextures) glDeleteTextures(1, &textureId);
    textureId = 0;
    releaseFramebuffer();
    uploaded = Level0{};
    freeText(path);
    freeText(extension);
    releasePixels(image);
    releaseLevels(readAheadLevels);
}

bool Texture::loadImage(const char* file) {
    // The old pixels go before the read, so after a failure the image is empty, while textureId
    // still names the previous texture.
    releasePixels(image);
    if (!file) return false;
    char lowercased[5];
    extensionOf(file, lowercased);
    image = readTexturePicture(file, lowercased, &readAheadLevels);
    return image.pixels != nullptr;
}

bool Texture::fitToLimits() { return fitToPowerOfTwo(image, glCaps.maxTextureSize); }

bool Texture::upload2D(bool repeat, int filterMode, bool compress) {
    if (!image.pixels || !hasTransferFormat(image.bytesPerPixel)) {
        releaseLevels(readAheadLevels);
        return false;
    }
    TransferFormat format;
    // Chosen before the levels are claimed, because it may swap the picture's channels in place;
    // the levels then no longer match and are made again from the swapped pixels.
    chooseTransferFormat(image, compress, format);
    // Without the read-ahead's levels the upload makes them itself.
    std::uint8_t* chain = takeLevelsFor(readAheadLevels, image);
    const bool uploaded2D = upload2DPrepared(repeat, filterMode, format, chain);
    // The chain was only lent to the upload, so it is freed here whatever the result; null is
    // harmless to delete[].
    delete[] chain;
    return uploaded2D;
}

bool Texture::upload2DPrepared(bool repeat, int filterMode, const TransferFormat& format,
                               const std::uint8_t* chain) {
    if (!image.pixels || !hasTransferFormat(image.bytesPerPixel)) return false;
    replaceTextureName(textureId, GL_TEXTURE_2D);
    setWrapModes(GL_TEXTURE_2D, repeat);
    setFilters(GL_TEXTURE_2D, filterMode);
    uploadPrepared(GL_TEXTURE_2D, GL_TEXTURE_2D, image, format, filterMode, chain);
    // Forgotten first, so that a mipmapped upload leaves no record and a later update2D rebuilds
    // the texture instead of replacing level 0 under stale lower levels.
    uploaded = Level0{};
    if (!isMipmappedMode(filterMode)) uploaded = Level0{textureId, image.width, image.height, format.internalFormat};
    return true;
}

bool Texture::update2D(bool repeat, int filterMode, bool compress) {
    if (!image.pixels || !hasTransferFormat(image.bytesPerPixel)) return false;
    TransferFormat format;
    chooseTransferFormat(image, compress, format);
    // A 256 x 256 picture over a 256 x 256 texture of the same internal format keeps the name; a
    // 512 x 256 one, or a change of compress that alters the format, goes through upload2D.
    const bool inPlace = textureId != 0 && uploaded.name == textureId && !isMipmappedMode(filterMode) &&
                         uploaded.width == image.width && uploaded.height == image.height &&
                         uploaded.internalFormat == format.internalFormat;
    if (!inPlace) return upload2D(repeat, filterMode, compress);
    glBindTexture(GL_TEXTURE_2D, textureId);
    setWrapModes(GL_TEXTURE_2D, repeat);
    setFilters(GL_TEXTURE_2D, filterMode);
    replaceLevelZero(GL_TEXTURE_2D, image, format);
    return true;
}

bool Texture::loadFromFile(const char* file, bool repeat, int filterMode, bool compress) {
    const char* source = file ? file : path;
    if (!source) return false;
    if (!loadImage(source)) {
        reportMissingFile(source);
        return false;
    }
    if (!fitToLimits()) return false;
    if (!upload2D(repeat, filterMode, compress)) return false;
    // Stored only after the upload succeeded, so a failed load keeps the earlier path for a reload
    // with null. On such a reload the source is the stored path itself and needs no copy.
    if (file) replaceText(path, file);
    releasePixels(image);
    return true;
}
