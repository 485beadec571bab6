// The two GLU functions the program calls, where no GLU library exists.
//
// What it does: gluPerspective multiplies the current matrix by the
// perspective projection GLU defines; gluBuild2DMipmaps scales a picture
// whose sides are not powers of two down to the next smaller ones (the
// texture size limit included) and uploads it with every smaller level, each
// the average of 2 x 2 texels of the one above, through the GL table (so the
// layer on top of WebGL sees the uploads).
// What it lacks: pixel types other than GL_UNSIGNED_BYTE and formats other
// than the one- to four-component ones; the unpack settings are taken as
// the program leaves them (alignment 1 or rows of a multiple of 4 bytes).
#include <cmath>
#include <cstring>
#include <vector>

// The definitions below are the names the table's macros would replace.
#define EMBM_GL_NO_MACROS
#include "platform/gl/gl_api.h"

namespace {

int componentsOf(GLenum format) {
    switch (format) {
        case GL_LUMINANCE: case GL_ALPHA: case GL_RED: return 1;
        case GL_LUMINANCE_ALPHA: case GL_RG: return 2;
        case GL_RGB: case GL_BGR: return 3;
        case GL_RGBA: case GL_BGRA: return 4;
        default: return 0;
    }
}

int floorPowerOfTwo(int value) {
    int p = 1;
    while (p * 2 <= value) p *= 2;
    return p;
}

int unpackAlignment() {
    GLint alignment = 4;
    glTable.glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    return alignment > 0 ? alignment : 4;
}

std::size_t rowBytes(int width, int components, int alignment) {
    const std::size_t raw = static_cast<std::size_t>(width) * components;
    return (raw + alignment - 1) / alignment * alignment;
}

// Box-filtered (or, enlarging, nearest) resampling of a packed picture.
void resample(const unsigned char* from, int fromWidth, int fromHeight, std::size_t fromRow, unsigned char* to,
              int toWidth, int toHeight, int components) {
    for (int y = 0; y < toHeight; ++y) {
        const int y0 = y * fromHeight / toHeight;
        const int y1 = std::max(y0 + 1, (y + 1) * fromHeight / toHeight);
        for (int x = 0; x < toWidth; ++x) {
            const int x0 = x * fromWidth / toWidth;
            const int x1 = std::max(x0 + 1, (x + 1) * fromWidth / toWidth);
            for (int c = 0; c < components; ++c) {
                unsigned sum = 0;
                for (int sy = y0; sy < y1; ++sy)
                    for (int sx = x0; sx < x1; ++sx) sum += from[sy * fromRow + sx * components + c];
                const unsigned count = static_cast<unsigned>((y1 - y0) * (x1 - x0));
                to[(static_cast<std::size_t>(y) * toWidth + x) * components + c] =
                    static_cast<unsigned char>((sum + count / 2) / count);
            }
        }
    }
}

}  // namespace

void gluPerspective(GLdouble fovy, GLdouble aspect, GLdouble zNear, GLdouble zFar) {
    const double radians = fovy / 2.0 * 3.14159265358979323846 / 180.0;
    const double depth = zFar - zNear;
    const double sine = std::sin(radians);
    if (depth == 0.0 || sine == 0.0 || aspect == 0.0) return;
    const double cotangent = std::cos(radians) / sine;
    GLfloat m[16] = {};
    m[0] = static_cast<GLfloat>(cotangent / aspect);
    m[5] = static_cast<GLfloat>(cotangent);
    m[10] = static_cast<GLfloat>(-(zFar + zNear) / depth);
    m[11] = -1.0f;
    m[14] = static_cast<GLfloat>(-2.0 * zNear * zFar / depth);
    glTable.glMultMatrixf(m);
}

GLint gluBuild2DMipmaps(GLenum target, GLint internalFormat, GLsizei width, GLsizei height, GLenum format,
                        GLenum type, const void* data) {
    const int components = componentsOf(format);
    if (width < 1 || height < 1) return GLU_INVALID_VALUE;
    if (components == 0 || type != GL_UNSIGNED_BYTE) return GLU_INVALID_ENUM;
    GLint maxSize = 0;
    glTable.glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    if (maxSize < 1) maxSize = 2048;
    int levelWidth = std::min(floorPowerOfTwo(width), floorPowerOfTwo(maxSize));
    int levelHeight = std::min(floorPowerOfTwo(height), floorPowerOfTwo(maxSize));

    const int alignment = unpackAlignment();
    std::vector<unsigned char> level(static_cast<std::size_t>(levelWidth) * levelHeight * components);
    resample(static_cast<const unsigned char*>(data), width, height, rowBytes(width, components, alignment),
             level.data(), levelWidth, levelHeight, components);

    // The levels are packed rows; the alignment goes back as it was.
    glTable.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    std::vector<unsigned char> next;
    for (GLint n = 0;; ++n) {
        glTable.glTexImage2D(target, n, internalFormat, levelWidth, levelHeight, 0, format, type, level.data());
        if (levelWidth == 1 && levelHeight == 1) break;
        const int nextWidth = std::max(1, levelWidth / 2), nextHeight = std::max(1, levelHeight / 2);
        next.resize(static_cast<std::size_t>(nextWidth) * nextHeight * components);
        resample(level.data(), levelWidth, levelHeight, static_cast<std::size_t>(levelWidth) * components,
                 next.data(), nextWidth, nextHeight, components);
        level.swap(next);
        levelWidth = nextWidth;
        levelHeight = nextHeight;
    }
    glTable.glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    return 0;
}
