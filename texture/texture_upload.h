// The GL side shared by every creating operation of Texture: a fresh texture
// name, wrap modes, filters, the transfer formats and the upload itself.
#pragma once

#include <cstdint>

#include "image/image.h"
#include "platform/win32.h"  // first: GL's headers keep its calling-convention macros
#include "platform/gl/gl_api.h"

// Filter modes 2, 3 and any value above 3 build mipmaps; 0, 1 and negative
// values do not.
bool isMipmappedMode(int filterMode);
// Only 2 and 3 choose a minification filter that samples the lower levels.
bool filterReadsMipmaps(int filterMode);

// Deletes a previous name (0 is ignored by GL), generates a new one into
// textureId and binds it to target.
void replaceTextureName(GLuint& textureId, GLenum target);

// GL_REPEAT when repeat is true, else GL_CLAMP_TO_EDGE where the driver has
// edge clamping and GL_CLAMP otherwise; S and T only.
void setWrapModes(GLenum target, bool repeat);

// GL_TEXTURE_MAG_FILTER first set to GL_LINEAR, then the filter table:
// 0 nearest/nearest, 1 linear/linear, 2 linear/LINEAR_MIPMAP_NEAREST,
// 3 linear/LINEAR_MIPMAP_LINEAR, anything else linear/linear.
void setFilters(GLenum target, int filterMode);

struct TransferFormat {
    GLenum format = 0;
    GLint internalFormat = 0;
};

// Only 1, 3 and 4 channels can be sent to the driver.
bool hasTransferFormat(int bytesPerPixel);

// Picks the pixel format and internal format for the image. Without
// GL_EXT_bgra a blue-first image is turned red-first here. False when the
// image has no transfer format.
bool chooseTransferFormat(Image& image, bool compress, TransferFormat& out);

// Sends the image to target (GL_TEXTURE_2D or a cube face) at level 0; the
// mipmapped modes add the lower levels, built on the processor, or by the
// driver's way when the memory for that cannot be had.
void uploadImage(GLenum target, GLenum bindTarget, const Image& image, const TransferFormat& format,
                 int filterMode);

// New pixels for level 0 of the bound texture, of its size and format.
void replaceLevelZero(GLenum target, const Image& image, const TransferFormat& format);

// Level 0 and every level below it, down to 1 x 1, made by halving on the
// processor. False, with nothing uploaded, when its memory cannot be had.
bool uploadWithMipChain(GLenum target, const Image& image, const TransferFormat& format);

// The levels below level 0 of the picture, down to 1 x 1, tightly packed in
// one block (mip_chain.h); null when memory for it cannot be had. Needs no GL,
// so any thread may make it. Freed with delete[].
std::uint8_t* makeMipChain(const Image& image);

// Level 0 from the picture and every lower level from `chain`.
void uploadWithLevels(GLenum target, const Image& image, const TransferFormat& format, const std::uint8_t* chain);

// As uploadImage, with the lower levels taken from `chain` where the mode is
// mipmapped and a chain was made beforehand.
void uploadPrepared(GLenum target, GLenum bindTarget, const Image& image, const TransferFormat& format,
                    int filterMode, const std::uint8_t* chain);

// The driver's way: GL_SGIS_generate_mipmap set on bindTarget before the
// level-0 upload, or gluBuild2DMipmaps where the driver lacks it.
void uploadWithDriverMipmaps(GLenum target, GLenum bindTarget, const Image& image, const TransferFormat& format);
