// Read-backs through the shader layer. glReadPixels in the formats the
// screenshots use:
// ES reads only RGBA bytes, so the layer packs RGB and BGR itself. Every
// pixel must come out as the RGBA read gives it, rows padded to the pack
// alignment, and the padding left as it was.
#define EMBM_GL_NO_MACROS
#include <gtest/gtest.h>

#include <vector>

#include "platform/gl/gl_api.h"
#include "tests/platform/gl/shader_layer/layer_context.h"
#include "tests/support/offscreen_gl.h"

namespace {

constexpr int W = 64;
constexpr int H = 48;

// One unit of this projection is one pixel, so the strip's corners at 0, W and H cover the frame
// exactly. Each corner has its own colour and alpha, so the picture varies across the frame and
// between channels: a shifted read or swapped channels then show in the comparison.
void drawColours() {
    glTable.glDisable(GL_DEPTH_TEST);
    glTable.glDisable(GL_TEXTURE_2D);
    glTable.glMatrixMode(GL_PROJECTION);
    glTable.glLoadIdentity();
    glTable.glOrtho(0, W, 0, H, -1, 1);
    glTable.glMatrixMode(GL_MODELVIEW);
    glTable.glLoadIdentity();
    glTable.glBegin(GL_TRIANGLE_STRIP);
    glTable.glColor4f(1.0f, 0.0f, 0.2f, 1.0f);
    glTable.glVertex2f(0, 0);
    glTable.glColor4f(0.0f, 1.0f, 0.4f, 0.5f);
    glTable.glVertex2f(W, 0);
    glTable.glColor4f(0.1f, 0.3f, 1.0f, 0.2f);
    glTable.glVertex2f(0, H);
    glTable.glColor4f(0.8f, 0.7f, 0.0f, 0.9f);
    glTable.glVertex2f(W, H);
    glTable.glEnd();
}

struct ReadCase {
    GLenum format;
    int components;
    bool reversed;  // blue first
    int alignment;
};

TEST(ShaderLayerReadPixels, PacksTheFormatsTheScreenshotsRead) {
    // With the 37-pixel rows read below, three-byte formats give 111 bytes a row (one padding byte
    // at alignment 4, none at 1) and four-byte formats 148 (none at alignment 4, four at 8).
    const ReadCase cases[] = {{GL_RGB, 3, false, 4}, {GL_BGR_EXT, 3, true, 4}, {GL_BGR_EXT, 3, true, 1},
                              {GL_RGBA, 4, false, 4}, {GL_BGRA_EXT, 4, true, 8}};
    for (ContextKind kind : {ContextKind::Core33, ContextKind::Es30}) {
        KindContext gl(kind, W, H);
        REQUIRE_GL(gl);
        drawColours();
        // Read once, before any case runs, this whole frame is what every case is compared with.
        const std::vector<std::uint8_t> rgba = gl.readRGBA();
        const int x = 3, y = 5, w = 37, h = 23;  // rows of 111 bytes: padded at alignment 4
        for (const ReadCase& c : cases) {
            SCOPED_TRACE(std::string(contextKindName(kind)) + ", format " + std::to_string(c.format) + ", alignment " +
                         std::to_string(c.alignment));
            // Rounds the row's bytes up to a multiple of the alignment: (111 + 3) / 4 * 4 = 112,
            // and (148 + 7) / 8 * 8 = 152.
            const std::size_t row = (static_cast<std::size_t>(w) * c.components + c.alignment - 1) / c.alignment * c.alignment;
            // The 16 bytes past the last row catch a write beyond the end. The fill value marks
            // bytes that nothing has written.
            std::vector<std::uint8_t> out(row * h + 16, 0xAB);
            glTable.glPixelStorei(GL_PACK_ALIGNMENT, c.alignment);
            glTable.glReadPixels(x, y, w, h, c.format, GL_UNSIGNED_BYTE, out.data());
            glTable.glPixelStorei(GL_PACK_ALIGNMENT, 4);
            EXPECT_EQ(glTable.glGetError(), static_cast<GLenum>(GL_NO_ERROR));
            int wrong = 0, padding = 0;
            for (int j = 0; j < h; ++j) {
                for (int i = 0; i < w; ++i) {
                    // The reference holds the full frame, W pixels a row, while the read starts at
                    // (x, y): its first pixel is pixel 5 * 64 + 3 = 323 of the reference.
                    const std::uint8_t* want = &rgba[((static_cast<std::size_t>(y + j) * W) + x + i) * 4];
                    const std::uint8_t* got = &out[row * j + static_cast<std::size_t>(i) * c.components];
                    for (int k = 0; k < c.components; ++k) {
                        // Reversed formats swap channels 0 and 2 and keep green; alpha (k = 3)
                        // stays last in either order.
                        const int source = k < 3 && c.reversed ? 2 - k : k;
                        if (got[k] != want[source]) ++wrong;
                    }
                }
                // The last row's padding is checked like the others', so it must stay unwritten
                // too.
                for (std::size_t b = static_cast<std::size_t>(w) * c.components; b < row; ++b)
                    if (out[row * j + b] != 0xAB) ++padding;
            }
            for (std::size_t b = row * h; b < out.size(); ++b)
                if (out[b] != 0xAB) ++padding;
            EXPECT_EQ(wrong, 0);
            EXPECT_EQ(padding, 0);
        }
    }
}

}  // namespace

namespace {

// glGetTexImage through the layer against Mesa's fixed pipeline: every
// stored format read back in the formats GL 1.x gives (luminance is red).
struct Upload {
    GLint internalFormat;
    GLenum format;
    // Bytes per texel in the upload, which sizes the source data.
    int channels;
};

// Gives one buffer for each pair of upload and read format, 7 * 5 = 35, with the formats running
// fastest. An empty result means there was no context; a GL error leaves the buffers in place and
// only sets the error text.
std::vector<std::vector<std::uint8_t>> readBack(ContextKind kind, std::string& error) {
    const Upload uploads[] = {{GL_RGB8, GL_RGB, 3},          {GL_RGBA8, GL_RGBA, 4},
                              {GL_ALPHA8, GL_ALPHA, 1},      {GL_LUMINANCE8, GL_LUMINANCE, 1},
                              {GL_LUMINANCE8_ALPHA8, GL_LUMINANCE_ALPHA, 2}, {GL_INTENSITY8, GL_LUMINANCE, 1},
                              {GL_RGB8, GL_BGR_EXT, 3}};
    const GLenum formats[] = {GL_RGB, GL_RGBA, GL_BGR_EXT, GL_ALPHA, GL_LUMINANCE};
    std::vector<std::vector<std::uint8_t>> out;
    KindContext gl(kind, 8, 8);
    if (!gl.ok()) {
        error = gl.error();
        return out;
    }
    const int w = 7, h = 5;
    for (const Upload& u : uploads) {
        std::vector<std::uint8_t> texels(static_cast<std::size_t>(w) * h * u.channels);
        // 37 is odd, so the byte values repeat only after 256 steps; the largest upload here has 7
        // * 5 * 4 = 140 bytes, all different.
        for (std::size_t i = 0; i < texels.size(); ++i) texels[i] = static_cast<std::uint8_t>(37 * i + 11);
        GLuint name = 0;
        glTable.glGenTextures(1, &name);
        glTable.glBindTexture(GL_TEXTURE_2D, name);
        // The source rows have no padding: 7 RGB texels are 21 bytes, which the default alignment
        // of 4 would step over as 24.
        glTable.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTable.glTexImage2D(GL_TEXTURE_2D, 0, u.internalFormat, w, h, 0, u.format, GL_UNSIGNED_BYTE, texels.data());
        for (GLenum f : formats) {
            // The largest read, RGBA, fills 28 * 5 = 140 of the 320 bytes. Whole buffers are kept
            // and compared, so row padding and the untouched tail must agree as well.
            std::vector<std::uint8_t> read(64 * 5, 0xAB);  // rows padded to 4
            glTable.glGetTexImage(GL_TEXTURE_2D, 0, f, GL_UNSIGNED_BYTE, read.data());
            out.push_back(read);
        }
        glTable.glDeleteTextures(1, &name);
    }
    if (glTable.glGetError() != GL_NO_ERROR) error = "a GL error";
    return out;
}

TEST(ShaderLayerGetTexImage, GivesTheFixedPipelinesTexels) {
    std::string error;
    const auto reference = readBack(ContextKind::Compatibility, error);
    if (reference.empty()) SKIP_WITHOUT_GL(error);
    for (ContextKind kind : {ContextKind::Core33, ContextKind::Es30}) {
        const auto read = readBack(kind, error);
        // readBack never clears the error text, so a GL error from the reference run also stops
        // the test here.
        ASSERT_EQ(error, "") << contextKindName(kind);
        ASSERT_EQ(read.size(), reference.size());
        // Undoes the order readBack filled: entry 12 is upload 2 (alpha), format 2 (BGR).
        for (std::size_t i = 0; i < read.size(); ++i)
            EXPECT_EQ(read[i], reference[i]) << contextKindName(kind) << ", upload " << i / 5 << ", format " << i % 5;
    }
}

}  // namespace
