/*
 * Gives the tests a picture drawn by GL and the means to compute on the CPU what it should
 * contain. The bytes made by randomTexture go to the driver through upload, while sample reads the
 * same bytes through texel, so these functions must agree on the layout: rows without padding, the
 * first row at t = 0. The quad from drawQuad needs the projection set by screenProjection, and
 * maxDifference then compares two pictures read back. The GL helpers work on the current context
 * and, for textures and combiners, on the active unit, which the caller selects first.
 */
#include "tests/platform/gl/standin/standin_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace standintest {

typedef void(EMBM_GLAPI* ActiveTextureFn)(GLenum);
typedef void(EMBM_GLAPI* MultiTexCoord2fFn)(GLenum, GLfloat, GLfloat);
typedef void(EMBM_GLAPI* TexBumpParameterfvFn)(GLenum, const GLfloat*);

void activeTexture(GLenum unit) { entry<ActiveTextureFn>("glActiveTextureARB")(unit); }

// GL_INTERPOLATE uses all three arguments: source0 * alpha + texture * (1 - alpha). GL_MODULATE
// reads just the first two. The alpha combiner is left as it was.
void setCombiner(GLint function, GLint source0) {
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE_ARB);
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB_ARB, function);
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_RGB_ARB, source0);
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_RGB_ARB, GL_SRC_COLOR);
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_RGB_ARB, GL_TEXTURE);
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_RGB_ARB, GL_SRC_COLOR);
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE2_RGB_ARB, GL_TEXTURE);
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND2_RGB_ARB, GL_SRC_ALPHA);
}

void texBumpMatrix(const GLfloat m[4]) {
    entry<TexBumpParameterfvFn>("glTexBumpParameterfvATI")(GL_BUMP_ROT_MATRIX_ATI, m);
}

int bytesPerTexel(GLenum format) {
    switch (format) {
        case GL_RGB: return 3;
        case GL_RGBA: return 4;
        case GL_LUMINANCE_ALPHA: return 2;
        // One byte for GL_ALPHA, GL_LUMINANCE and GL_INTENSITY, and also for a format not listed
        // here.
        default: return 1;
    }
}

// Does no wrapping: i and j must lie inside the texture. A missing colour becomes 0 and a missing
// alpha 1, as in GL.
Rgba texel(const CpuTexture& texture, int i, int j) {
    const int n = bytesPerTexel(texture.format);
    // In a GL_RGB texture 8 wide, texel (2, 1) starts at byte (1 * 8 + 2) * 3 = 30.
    const std::uint8_t* p = &texture.bytes[static_cast<size_t>((j * texture.width + i) * n)];
    auto f = [](std::uint8_t v) { return static_cast<float>(v) / 255.0f; };
    switch (texture.format) {
        case GL_RGB: return {f(p[0]), f(p[1]), f(p[2]), 1.0f};
        case GL_RGBA: return {f(p[0]), f(p[1]), f(p[2]), f(p[3])};
        case GL_ALPHA: return {0.0f, 0.0f, 0.0f, f(p[0])};
        case GL_LUMINANCE: return {f(p[0]), f(p[0]), f(p[0]), 1.0f};
        case GL_LUMINANCE_ALPHA: return {f(p[0]), f(p[0]), f(p[0]), f(p[1])};
        default: return {f(p[0]), f(p[0]), f(p[0]), f(p[0])};  // GL_INTENSITY
    }
}

namespace {

int wrapIndex(int i, int size, GLenum wrap) {
    // The remainder in C++ takes the sign of i, hence the second step: for size 8, -1 gives -1,
    // then 7; 9 gives 1, then 9, then 1.
    if (wrap == GL_REPEAT) return ((i % size) + size) % size;
    return std::min(std::max(i, 0), size - 1);  // GL_CLAMP_TO_EDGE
}

Rgba lerp(const Rgba& a, const Rgba& b, float w) {
    return {a.r + (b.r - a.r) * w, a.g + (b.g - a.g) * w, a.b + (b.b - a.b) * w, a.a + (b.a - a.a) * w};
}

}  // namespace

Rgba sample(const CpuTexture& texture, float s, float t) {
    const int w = texture.width, h = texture.height;
    if (texture.filter == GL_NEAREST) {
        // Floor and not a plain cast, which rounds towards zero: s = -0.1 at width 8 is -0.8 and
        // belongs to texel -1, which repeats as 7, not to texel 0.
        int i = static_cast<int>(std::floor(s * static_cast<float>(w)));
        int j = static_cast<int>(std::floor(t * static_cast<float>(h)));
        return texel(texture, wrapIndex(i, w, texture.wrap), wrapIndex(j, h, texture.wrap));
    }
    // Texel centres lie at half positions, hence the 0.5. At width 8, s = 0.25 gives u = 1.5, an
    // even mix of texels 1 and 2. At s = 0, u is -0.5 and the neighbours are -1 and 0.
    float u = s * static_cast<float>(w) - 0.5f;
    float v = t * static_cast<float>(h) - 0.5f;
    float fu = std::floor(u), fv = std::floor(v);
    int i0 = static_cast<int>(fu), j0 = static_cast<int>(fv);
    float a = u - fu, b = v - fv;
    // Wraps each neighbour by itself, so at a border GL_REPEAT mixes in the opposite edge while
    // clamping uses the edge texel twice.
    auto at = [&](int i, int j) { return texel(texture, wrapIndex(i, w, texture.wrap), wrapIndex(j, h, texture.wrap)); };
    Rgba bottom = lerp(at(i0, j0), at(i0 + 1, j0), a);
    Rgba top = lerp(at(i0, j0 + 1), at(i0 + 1, j0 + 1), a);
    return lerp(bottom, top, b);
}

CpuTexture randomTexture(std::mt19937& random, int width, int height, GLenum format, GLenum filter,
                         GLenum wrap) {
    CpuTexture texture;
    texture.width = width;
    texture.height = height;
    texture.format = format;
    texture.filter = filter;
    texture.wrap = wrap;
    texture.bytes.resize(static_cast<size_t>(width * height * bytesPerTexel(format)));
    // Draws ints because the standard does not allow uniform_int_distribution over a byte type.
    std::uniform_int_distribution<int> byte(0, 255);
    for (auto& b : texture.bytes) b = static_cast<std::uint8_t>(byte(random));
    return texture;
}

// Leaves the new texture bound; the caller deletes it.
GLuint upload(const CpuTexture& texture) {
    GLenum internal = GL_RGBA8, external = texture.format;
    switch (texture.format) {
        case GL_RGB: internal = GL_RGB8; break;
        case GL_RGBA: internal = GL_RGBA8; break;
        case GL_ALPHA: internal = GL_ALPHA8; break;
        case GL_LUMINANCE: internal = GL_LUMINANCE8; break;
        case GL_LUMINANCE_ALPHA: internal = GL_LUMINANCE8_ALPHA8; break;
        // GL accepts no GL_INTENSITY as the format of client data. Sent as luminance, the value is
        // copied to red, and intensity is taken from red.
        case GL_INTENSITY: internal = GL_INTENSITY8; external = GL_LUMINANCE; break;
    }
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    // The rows are packed tightly. With the default alignment of 4, a GL_RGB row 5 texels wide
    // would be read as 16 bytes instead of 15.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(internal), texture.width, texture.height, 0, external,
                 GL_UNSIGNED_BYTE, texture.bytes.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Only level 0 exists, and GL's default minifying filter wants mipmaps, so without this the
    // texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(texture.filter));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, static_cast<GLint>(texture.filter));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, static_cast<GLint>(texture.wrap));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, static_cast<GLint>(texture.wrap));
    return name;
}

Rgba AffineColor::at(float fx, float fy) const {
    return {origin.r + dx.r * fx + dy.r * fy, origin.g + dx.g * fx + dy.g * fy, origin.b + dx.b * fx + dy.b * fy,
            origin.a + dx.a * fx + dy.a * fy};
}

void screenProjection(int width, int height) {
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // One unit is one pixel, so the centre of pixel 3 lies at 3.5, as centre() assumes.
    glOrtho(0, width, 0, height, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void drawQuad(int width, int height, const AffineCoord* coords, int count, const AffineColor& color) {
    auto multiTexCoord = entry<MultiTexCoord2fFn>("glMultiTexCoord2fARB");
    const float corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    glBegin(GL_QUADS);
    for (const auto& c : corners) {
        Rgba rgba = color.at(c[0], c[1]);
        // GL clamps vertex colours; a clamped corner would make the colour
        // over the quad depend on how it is cut into triangles.
        for (float v : {rgba.r, rgba.g, rgba.b, rgba.a})
            if (v < 0.0f || v > 1.0f) ADD_FAILURE() << "corner colour outside 0..1: " << v;
        glColor4f(rgba.r, rgba.g, rgba.b, rgba.a);
        // Colour and coordinates must come before glVertex2f, which takes the values current at
        // that moment.
        for (int u = 0; u < count; ++u)
            multiTexCoord(GL_TEXTURE0_ARB + u, coords[u].s(c[0]), coords[u].t(c[1]));
        glVertex2f(c[0] * static_cast<float>(width), c[1] * static_cast<float>(height));
    }
    glEnd();
}

// Expects four bytes per pixel. Pictures of different size return 255, the largest possible
// difference, so that a check against a small limit fails.
int maxDifference(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b, int width,
                  int tolerance, std::string& report) {
    int worst = 0, reported = 0;
    report.clear();
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
        int d = std::abs(static_cast<int>(a[i]) - static_cast<int>(b[i]));
        worst = std::max(worst, d);
        // Limits the report to six lines; worst still covers the bytes after them.
        if (d > tolerance && reported < 6) {
            // For width 16, byte 70 is in pixel 17, reported as (1, 1), channel 2.
            size_t pixel = i / 4;
            char line[128];
            std::snprintf(line, sizeof line, "pixel (%zu, %zu) channel %zu: %d vs %d\n", pixel % width,
                          pixel / width, i % 4, a[i], b[i]);
            report += line;
            ++reported;
        }
    }
    if (a.size() != b.size()) report += "sizes differ\n";
    return a.size() == b.size() ? worst : 255;
}

std::uint8_t toByte(float v) {
    // Clamps first, since a value above 1 would otherwise not fit the byte. The rounding goes to
    // the nearest: 0.5 gives 127.5 and so 128, where a cast would give 127.
    v = std::min(std::max(v, 0.0f), 1.0f);
    return static_cast<std::uint8_t>(std::lround(v * 255.0f));
}

}  // namespace standintest
