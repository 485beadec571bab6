// A texture object: one OpenGL texture name, the Image it is made from and
// the file it was loaded from, so that it can be rebuilt.
//
// Every creating operation takes the same settings: `repeat` (GL_REPEAT, or
// edge clamping where the driver has it and GL_CLAMP otherwise), `filterMode`
// (0 nearest, 1 linear, 2 and 3 mipmapped, see texture_upload.h) and
// `compress` (a generic compressed internal format where the driver offers
// texture compression). A rebuild reads and fits the new picture before it
// deletes the old name, so a failed rebuild leaves the previous texture bound
// and usable. All operations need the rendering context current.
#pragma once

#include <cstdint>

#include "image/image.h"
#include "texture/read_ahead_levels.h"
#include "platform/win32.h"  // first: GL's headers keep its calling-convention macros
#include "platform/gl/gl_api.h"

struct TransferFormat;

class Texture {
public:
    Texture();
    virtual ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // Deletes the GL texture and frees the stored path, extension and pixels.
    void release();

    // Reads the file by its extension into `image` (the old pixels are freed
    // first); true when a picture came back. Pictures without a transfer
    // format (two channels) are dropped, as if the file were unreadable.
    bool loadImage(const char* path);
    // Makes `image` power-of-two sized within the driver's texture size limit.
    bool fitToLimits();
    // (Re)creates the GL_TEXTURE_2D object from `image`.
    bool upload2D(bool repeat, int filterMode, bool compress);
    // As upload2D with the transfer format chosen beforehand (which may have
    // turned `image` red-first) and, for a mipmapped mode, the lower levels
    // made beforehand by makeMipChain (null: made here).
    bool upload2DPrepared(bool repeat, int filterMode, const TransferFormat& format, const std::uint8_t* chain);
    // As upload2D, but where the texture holds a level 0 of this size and
    // format without mipmaps (made by upload2D), its pixels are replaced in
    // place with glTexSubImage2D and the name stays.
    bool update2D(bool repeat, int filterMode, bool compress);

    // The whole 2D load: read (telling the user when the file is missing),
    // fit, upload, remember the path, free the pixels. A null path reloads
    // the stored one.
    bool loadFromFile(const char* path, bool repeat, int filterMode, bool compress);
    // The environment cube map from directory + face word + extension; the
    // directory ends with its separator. Null directory: the stored pair.
    bool loadCubeMap(const char* directory, const char* extension, int filterMode, bool compress);
    // The same from six pictures made beforehand, in the face files' order and
    // orientation (right, left, top, bottom, back, front), which it takes
    // over and frees. False, with nothing reported and the previous texture
    // kept, when a picture is empty; the stored directory stays.
    bool loadCubeMapPictures(Image pictures[6], int filterMode, bool compress);
    // An empty RGB texture of the given size that is drawn into later: where
    // the driver has framebuffer objects through `framebuffer`, otherwise by
    // copies from the frame buffer into level 0.
    void createRenderTarget(int width, int height, bool repeat, int filterMode);
    // The bump texture computed from a height map (texture/normal_map.cpp).
    bool buildNormalMap(const char* path, bool repeat, int filterMode, bool compress, float scale,
                        const char* dumpPath, bool keepPixels);

    Image image;
    // The lower levels the read-ahead made for `image` as loadImage took it;
    // upload2D uses them while they are still the picture's own.
    ReadAheadLevels readAheadLevels;
    GLuint textureId = 0;
    char* path = nullptr;       // last file loaded; a cube map's directory
    char* extension = nullptr;  // a cube map's face file extension

    // A render target made with framebuffer objects: the framebuffer that
    // draws into level 0 and its depth buffer; 0 for every other texture.
    GLuint framebuffer = 0;
    GLuint depthBuffer = 0;
    // Its filter samples lower levels, which the drawing builds afterwards.
    bool mipmapsAfterDrawing = false;

private:
    // What upload2D last made without mipmaps, for update2D. The name tells a
    // texture made again since by another creator apart.
    struct Level0 {
        GLuint name = 0;
        int width = 0;
        int height = 0;
        GLint internalFormat = 0;
    } uploaded;
    // Attaches level 0 and a new depth buffer; false (and nothing kept) when
    // the driver calls the framebuffer incomplete. The binding is restored.
    bool attachFramebuffer(int width, int height);
    void releaseFramebuffer();
};
