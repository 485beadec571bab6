// Helpers of the stand-in tests: textures of known texels, a screen-aligned
// quad whose texture coordinates and colour are affine in the window position
// (so that every pixel centre has values the tests can compute), and a CPU
// model of GL's texel fetch and nearest/bilinear filtering.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/gl/gl_api.h"

namespace standintest {

// An extension entry point, fetched by name as the program does.
template <typename F>
F entry(const char* name) {
    return reinterpret_cast<F>(glTableEntry(name));
}
void activeTexture(GLenum unit);
// The active unit combines: GL_COMBINE with `function` of (source0 colour,
// texture colour, texture alpha), as the bump-mapping phases set their units.
void setCombiner(GLint function, GLint source0);
void texBumpMatrix(const GLfloat m[4]);

// Texels of a texture as GL expands them for sampling: RGBA floats in 0..1.
// `format` is the base format (GL_RGB, GL_RGBA, GL_ALPHA, GL_LUMINANCE,
// GL_LUMINANCE_ALPHA, GL_INTENSITY); `bytes` the uploaded data.
struct CpuTexture {
    int width = 0;
    int height = 0;
    GLenum format = GL_RGBA;
    std::vector<std::uint8_t> bytes;
    GLenum filter = GL_NEAREST;
    GLenum wrap = GL_REPEAT;
};

struct Rgba {
    float r, g, b, a;
};

int bytesPerTexel(GLenum format);
Rgba texel(const CpuTexture& texture, int i, int j);
// GL's sampling of level 0 at (s, t) with the texture's filter and wrap.
Rgba sample(const CpuTexture& texture, float s, float t);

// Random texels of the given size and format.
CpuTexture randomTexture(std::mt19937& random, int width, int height, GLenum format, GLenum filter,
                         GLenum wrap);
// Uploads to the bound 2D texture of the active unit (a new texture name).
GLuint upload(const CpuTexture& texture);

// Unit coordinates over the window: s = s0 + sx * x / W, t = t0 + ty * y / H.
struct AffineCoord {
    float s0, sx, t0, ty;
    float s(float fx) const { return s0 + sx * fx; }
    float t(float fy) const { return t0 + ty * fy; }
};

// The primary colour over the window, affine too: corner (0, 0), and the
// changes to the right and upward edges.
struct AffineColor {
    Rgba origin, dx, dy;
    Rgba at(float fx, float fy) const;
};

// Orthographic window-sized projection, identity modelview.
void screenProjection(int width, int height);
// One quad over the whole window with coordinates for units 0 .. count-1.
void drawQuad(int width, int height, const AffineCoord* coords, int count, const AffineColor& color);

// Window coordinates of pixel centres as fractions of the window.
inline float centre(int i, int size) { return (static_cast<float>(i) + 0.5f) / static_cast<float>(size); }

// Largest channel difference between two RGBA pictures, and a description
// of the first pixels that differ by more than `tolerance`.
int maxDifference(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b, int width,
                  int tolerance, std::string& report);

std::uint8_t toByte(float v);

}  // namespace standintest
