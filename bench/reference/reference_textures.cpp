/*
 * Loads the pictures into textures and allocates the sphere map. A picture is read, fitted to a
 * size the driver takes, given immutable storage, uploaded as level 0 and then released from
 * memory; mipmaps follow where the filter needs them. The settings are read first because the cube
 * map and the sphere map depend on them. Loading stops at the first failure and leaves the names
 * made so far in the structure, where releaseReferenceTextures can delete them.
 */
#include "bench/reference/reference_textures.h"

#include "bench/reference/reference_gl.h"
#include "image/image.h"
#include "image/image_readers.h"
#include "state/render_settings.h"
#include "state/settings.h"
#include "texture/image_fitting.h"
#include "texture/normal_map.h"

namespace {

// The order matters: loadCube adds the index to GL_TEXTURE_CUBE_MAP_POSITIVE_X, so right is +X,
// left -X, top +Y, bottom -Y, back +Z and front -Z.
const char* const FACE_NAMES[REFERENCE_SKYBOX_FACES] = {"right", "left", "top", "bottom", "back", "front"};
// The cube faces that the program turns by 180 degrees before the upload.
const bool FACE_ROTATED[REFERENCE_SKYBOX_FACES] = {true, true, false, false, true, true};

// A full chain halves the larger side down to 1: 1024 x 512 takes 11 levels. Immutable storage
// cannot grow later, so the count must be right at allocation.
int levelsFor(int width, int height, bool mipmapped) {
    int levels = 1;
    if (mipmapped)
        for (int side = width > height ? width : height; side > 1; side /= 2) ++levels;
    return levels;
}

// Mode 1 and values outside 0 to 3 keep plain linear filtering. Magnification has no mipmapped
// modes, so modes 2 and 3 change only the minifying filter.
void setFilters(GLenum target, int filter) {
    GLint minFilter = GL_LINEAR, magFilter = GL_LINEAR;
    if (filter == 0) minFilter = magFilter = GL_NEAREST;
    if (filter == 2) minFilter = GL_LINEAR_MIPMAP_NEAREST;
    if (filter == 3) minFilter = GL_LINEAR_MIPMAP_LINEAR;
    glTexParameteri(target, GL_TEXTURE_MIN_FILTER, minFilter);
    glTexParameteri(target, GL_TEXTURE_MAG_FILTER, magFilter);
}

void setWrap(GLenum target, bool repeat) {
    const GLint mode = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(target, GL_TEXTURE_WRAP_S, mode);
    glTexParameteri(target, GL_TEXTURE_WRAP_T, mode);
}

// Describes the byte order of the pixels in memory; internalFormat picks the matching storage,
// where BGR or RGB order makes no difference.
GLenum pixelFormat(const Image& image) {
    if (image.bytesPerPixel == 4) return image.bgr ? GL_BGRA : GL_RGBA;
    if (image.bytesPerPixel == 1) return GL_RED;
    return image.bgr ? GL_BGR : GL_RGB;
}

// glTexStorage2D accepts only sized formats, hence GL_RGB8 rather than GL_RGB.
GLenum internalFormat(const Image& image) {
    if (image.bytesPerPixel == 4) return GL_RGBA8;
    if (image.bytesPerPixel == 1) return GL_R8;
    return GL_RGB8;
}

// Rows are packed without padding. With the default alignment of 4, a row of two RGB pixels, 6
// bytes, would be read as 8 and skew the picture; the default is put back afterwards.
void sendLevel0(GLenum target, const Image& image) {
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(target, 0, 0, 0, image.width, image.height, pixelFormat(image), GL_UNSIGNED_BYTE, image.pixels);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
}

// Storage must exist before the upload, and level 0 must be filled before the mipmaps are made
// from it. The texture stays bound, and the image still belongs to the caller.
unsigned make2D(const Image& image, bool repeat, int filter) {
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    const bool mipmapped = referenceFilterIsMipmapped(filter);
    glTexStorage2D(GL_TEXTURE_2D, levelsFor(image.width, image.height, mipmapped), internalFormat(image),
                   image.width, image.height);
    setWrap(GL_TEXTURE_2D, repeat);
    setFilters(GL_TEXTURE_2D, filter);
    sendLevel0(GL_TEXTURE_2D, image);
    if (mipmapped) glGenerateMipmap(GL_TEXTURE_2D);
    return name;
}

GLint maxSize(GLenum which) {
    GLint size = 0;
    glGetIntegerv(which, &size);
    return size;
}

// Reads and fits one picture; false with the path in `error` when missing.
bool readFitted(const std::string& path, bool square, Image& image, std::string& error) {
    char extension[5];
    extensionOf(path.c_str(), extension);
    image = readImageByExtension(path.c_str(), extension);
    const bool fitted = image.pixels && (square ? fitToSquare(image, maxSize(GL_MAX_CUBE_MAP_TEXTURE_SIZE))
                                                : fitToPowerOfTwo(image, maxSize(GL_MAX_TEXTURE_SIZE)));
    // On failure the pixels are released here, so callers can simply return; on success the caller
    // must release them.
    if (!fitted) {
        releasePixels(image);
        error = "cannot read " + path;
    }
    return fitted;
}

bool loadFile2D(const std::string& path, bool repeat, int filter, unsigned& name, std::string& error) {
    Image image;
    if (!readFitted(path, false, image, error)) return false;
    name = make2D(image, repeat, filter);
    releasePixels(image);
    return true;
}

// The name is stored before any face is read, so a failure halfway still leaves it for
// releaseReferenceTextures.
bool loadCube(int filter, unsigned& name, std::string& error) {
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_CUBE_MAP, name);
    for (int i = 0; i < REFERENCE_SKYBOX_FACES; ++i) {
        Image face;
        if (!readFitted(std::string("data/opengl/") + FACE_NAMES[i] + ".jpg", true, face, error)) return false;
        // Only the cube map's copy is turned; the skybox textures come from the same files
        // unturned.
        if (FACE_ROTATED[i]) rotate180(face);
        // One call allocates all six faces, so the first face sets the size and format that the
        // others must share.
        if (i == 0)
            glTexStorage2D(GL_TEXTURE_CUBE_MAP, levelsFor(face.width, face.height, referenceFilterIsMipmapped(filter)),
                           internalFormat(face), face.width, face.height);
        sendLevel0(GL_TEXTURE_CUBE_MAP_POSITIVE_X + i, face);
        releasePixels(face);
    }
    setWrap(GL_TEXTURE_CUBE_MAP, false);
    setFilters(GL_TEXTURE_CUBE_MAP, filter);
    // Mipmaps wait until all six faces are in, since glGenerateMipmap needs a complete cube.
    if (referenceFilterIsMipmapped(filter)) glGenerateMipmap(GL_TEXTURE_CUBE_MAP);
    return true;
}

bool loadBump(float bumpiness, unsigned& name, std::string& error) {
    Image height;
    if (!readFitted("data/bump.jpg", false, height, error)) return false;
    swapRedBlue(height);  // the height is the red channel
    Image normals;
    // The height picture is released whether or not this succeeds, as the normals are a separate
    // image.
    const bool computed = computeNormalMap(height, bumpiness, normals);
    releasePixels(height);
    if (!computed) {
        error = "cannot compute the normal map";
        return false;
    }
    name = make2D(normals, true, 1);
    releasePixels(normals);
    return true;
}

}  // namespace

bool loadReferenceTextures(ReferenceTextures& t, float bumpiness, std::string& error) {
    loadRenderSettings(SETTINGS_PATH, t.sphereMapSize, t.filter);
    if (!loadFile2D("data/base.jpg", false, 3, t.base, error)) return false;
    if (!loadBump(bumpiness, t.bump, error)) return false;
    for (int i = 0; i < REFERENCE_SKYBOX_FACES; ++i)
        if (!loadFile2D(std::string("data/opengl/") + FACE_NAMES[i] + ".jpg", false, 3, t.skybox[i], error))
            return false;
    if (!loadCube(t.filter, t.cube, error)) return false;
    if (!loadFile2D("data/font.bmp", true, 2, t.font, error)) return false;

    // Only storage is made here, with room for the mip chain if the filter reads one; the texels
    // are undefined until something is rendered into them.
    glGenTextures(1, &t.sphereMap);
    glBindTexture(GL_TEXTURE_2D, t.sphereMap);
    const bool mipmapped = referenceFilterIsMipmapped(t.filter);
    glTexStorage2D(GL_TEXTURE_2D, levelsFor(t.sphereMapSize, t.sphereMapSize, mipmapped), GL_RGB8, t.sphereMapSize,
                   t.sphereMapSize);
    setWrap(GL_TEXTURE_2D, false);
    setFilters(GL_TEXTURE_2D, t.filter);
    return true;
}

// glDeleteTextures ignores zeros, so a partly loaded set can be released too. The reset to zeros
// makes a second call harmless and also clears the size and filter.
void releaseReferenceTextures(ReferenceTextures& t) {
    const GLuint names[] = {t.base, t.bump, t.skybox[0], t.skybox[1], t.skybox[2], t.skybox[3],
                            t.skybox[4], t.skybox[5], t.cube, t.font, t.sphereMap};
    glDeleteTextures(sizeof names / sizeof names[0], names);
    t = ReferenceTextures{};
}
