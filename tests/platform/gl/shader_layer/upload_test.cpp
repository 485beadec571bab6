// What the layer writes into buffer objects: one write per batch (into the
// stream mapped for good, one map, or one glBufferSubData where the stream
// cannot be mapped), vertices that
// carry the position and only the attributes the state's program reads, and
// the right picture when the layout changes from batch to batch and the
// stream fills up and starts again.
#define EMBM_GL_NO_MACROS
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/gl/gl_api.h"
#include "platform/gl/shader_layer.h"
#include "tests/platform/gl/shader_layer/layer_context.h"
#include "tests/support/offscreen_gl.h"

namespace {

constexpr int W = 32;
constexpr int H = 16;

// Bytes of the attributes as GL gives them to a vertex shader: four floats
// for the position, the colour and each unit's coordinates, three for the normal.
constexpr int POSITION = 16, COLOUR = 16, NORMAL = 12, TEXCOORD = 16;

GLuint solid(GLubyte r, GLubyte g, GLubyte b) {
    GLuint name = 0;
    const GLubyte texel[4] = {r, g, b, 255};
    glTable.glGenTextures(1, &name);
    glTable.glBindTexture(GL_TEXTURE_2D, name);
    glTable.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTable.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel);
    return name;
}

void screen() {
    glTable.glDisable(GL_DEPTH_TEST);
    glTable.glMatrixMode(GL_PROJECTION);
    glTable.glLoadIdentity();
    glTable.glOrtho(0, W, 0, H, -1, 1);
    glTable.glMatrixMode(GL_MODELVIEW);
    glTable.glLoadIdentity();
}

// `strips` triangle strips of 8 vertices (6 triangles each) over x0..x1.
void strips(int count, float x0, float x1) {
    for (int s = 0; s < count; ++s) {
        glTable.glBegin(GL_TRIANGLE_STRIP);
        for (int i = 0; i < 4; ++i) {
            const float x = x0 + (x1 - x0) * static_cast<float>(i) / 3.0f;
            glTable.glNormal3f(0.0f, 0.0f, 1.0f);
            glTable.glTexCoord2f(0.5f, 0.5f);
            glTable.glMultiTexCoord2fARB(GL_TEXTURE1, 0.5f, 0.5f);
            glTable.glMultiTexCoord2fARB(GL_TEXTURE2, 0.5f, 0.5f);
            glTable.glVertex2f(x, 0.0f);
            glTable.glVertex2f(x, static_cast<float>(H));
        }
        glTable.glEnd();
    }
}

// How the stream is written: mapped once for good where the context has
// buffer storage (Mesa's core contexts), mapped per write (ES 3.0, or a
// context without buffer storage), or with glBufferSubData (WebGL 2 cannot map).
enum class Stream { Persistent, PerWrite, SubData };

struct Way {
    ContextKind kind;
    Stream stream;
    bool map() const { return stream != Stream::SubData; }
};

std::string wayName(const ::testing::TestParamInfo<Way>& info) {
    static const char* const STREAM[] = {"Persistent", "MappedPerWrite", "SubData"};
    return std::string(info.param.kind == ContextKind::Core33 ? "Core33" : "Es30") +
           STREAM[static_cast<int>(info.param.stream)];
}

class LayerUploads : public ::testing::TestWithParam<Way> {
protected:
    // Puts the layer in, with the driver's entries the way asks for.
    bool ready(KindContext& gl) {
        const Stream stream = GetParam().stream;
        if (stream == Stream::PerWrite && gl.kind() == ContextKind::Core33) glDriver.glBufferStorage = nullptr;
        if (stream == Stream::SubData) glDriver.glMapBufferRange = nullptr;
        releaseShaderLayer();
        if (!installShaderLayer(gl.kind() == ContextKind::Es30 ? ShaderDialect::Essl300 : ShaderDialect::Glsl330))
            return false;
        // The way the stream took, seen in what one draw costs.
        const ShaderLayerStats before = shaderLayerStats();
        glTable.glBegin(GL_LINES);
        glTable.glVertex2f(0.0f, 0.0f);
        glTable.glVertex2f(1.0f, 1.0f);
        glTable.glEnd();
        glTable.glFinish();
        const long long maps = shaderLayerStats().bufferMaps - before.bufferMaps;
        EXPECT_EQ(maps, stream == Stream::PerWrite ? 1 : 0) << "not the way asked for";
        return maps == (stream == Stream::PerWrite ? 1 : 0);
    }
};

TEST_P(LayerUploads, OneWritePerBatchOfVerticesWithTheAttributesDrawn) {
    KindContext gl(GetParam().kind, W, H);
    REQUIRE_GL(gl);
    ASSERT_TRUE(ready(gl));
    screen();
    const GLuint white = solid(255, 255, 255);
    glTable.glFinish();

    struct State {
        const char* what;
        std::function<void()> set;
        int bytes;
    };
    const std::vector<State> states = {
        {"untextured: position and colour", [] {}, POSITION + COLOUR},
        {"one 2D unit, modulate: its coordinates",
         [&] {
             glTable.glEnable(GL_TEXTURE_2D);
             glTable.glBindTexture(GL_TEXTURE_2D, white);
         },
         POSITION + COLOUR + TEXCOORD},
        {"sphere-map texgen: the normal too",
         [] {
             glTable.glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
             glTable.glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
             glTable.glEnable(GL_TEXTURE_GEN_S);
             glTable.glEnable(GL_TEXTURE_GEN_T);
         },
         POSITION + COLOUR + NORMAL + TEXCOORD},
        {"three units, no texgen: three sets of coordinates",
         [&] {
             glTable.glDisable(GL_TEXTURE_GEN_S);
             glTable.glDisable(GL_TEXTURE_GEN_T);
             for (GLenum unit : {GL_TEXTURE1, GL_TEXTURE2}) {
                 glTable.glActiveTextureARB(unit);
                 glTable.glEnable(GL_TEXTURE_2D);
                 glTable.glBindTexture(GL_TEXTURE_2D, white);
             }
             glTable.glActiveTextureARB(GL_TEXTURE0);
         },
         POSITION + COLOUR + 3 * TEXCOORD},
    };
    constexpr int STRIPS = 10, VERTICES = STRIPS * 8, TRIANGLES = STRIPS * 6;
    for (const State& s : states) {
        s.set();
        glTable.glFlush();
        const ShaderLayerStats before = shaderLayerStats();
        strips(STRIPS, 0.0f, static_cast<float>(W));
        glTable.glFlush();
        const ShaderLayerStats& after = shaderLayerStats();
        EXPECT_EQ(after.draws - before.draws, 1) << s.what;
        EXPECT_EQ(after.bufferWrites - before.bufferWrites, 1) << s.what;
        EXPECT_EQ(after.bufferMaps - before.bufferMaps, GetParam().stream == Stream::PerWrite ? 1 : 0) << s.what;
        const long long vertices = after.verticesWritten - before.verticesWritten;
        // Mapped: each vertex once and the triangles' indices beside them;
        // otherwise the triangles' vertices one after another.
        EXPECT_EQ(vertices, GetParam().map() ? VERTICES : 3 * TRIANGLES) << s.what;
        EXPECT_EQ(after.vertexBytesWritten - before.vertexBytesWritten, vertices * s.bytes) << s.what;
    }
    EXPECT_EQ(glTable.glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Batches of two layouts in turn, many more bytes than the stream holds:
// the stream is begun again (orphaned, or past the fences of a persistent
// mapping), and every batch draws its own
// vertices with its own layout (a stale pointer or a vertex numbered from
// the wrong offset shows as a wrong colour).
TEST_P(LayerUploads, LayoutsInTurnAcrossAFullStream) {
    KindContext gl(GetParam().kind, W, H);
    REQUIRE_GL(gl);
    ASSERT_TRUE(ready(gl));
    screen();
    const GLuint green = solid(0, 255, 0);
    glTable.glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    glTable.glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    const long long orphans = shaderLayerStats().bufferOrphans;
    for (int round = 0; round < 400 && shaderLayerStats().bufferOrphans < orphans + 2; ++round) {
        // 60 bytes a vertex (sphere-map texgen) against 32: neither batch
        // ends at a multiple of the other's stride.
        glTable.glEnable(GL_TEXTURE_2D);
        glTable.glBindTexture(GL_TEXTURE_2D, green);
        glTable.glEnable(GL_TEXTURE_GEN_S);
        glTable.glEnable(GL_TEXTURE_GEN_T);
        glTable.glColor3f(1.0f, 1.0f, 1.0f);
        strips(101, 0.0f, W / 2.0f);
        glTable.glDisable(GL_TEXTURE_2D);
        glTable.glDisable(GL_TEXTURE_GEN_S);
        glTable.glDisable(GL_TEXTURE_GEN_T);
        glTable.glColor3f(1.0f, 0.0f, 0.0f);
        strips(101, W / 2.0f, static_cast<float>(W));
    }
    EXPECT_GE(shaderLayerStats().bufferOrphans, orphans + 2) << "the stream was never full";
    const std::vector<std::uint8_t> rgba = gl.readRGBA();
    for (int y : {1, H / 2, H - 2})
        for (int x : {1, W / 4, W / 2 - 2, W / 2 + 1, 3 * W / 4, W - 2}) {
            const std::uint8_t* p = &rgba[(y * W + x) * 4];
            const bool left = x < W / 2;
            EXPECT_EQ(p[0], left ? 0 : 255) << x << "," << y;
            EXPECT_EQ(p[1], left ? 255 : 0) << x << "," << y;
            EXPECT_EQ(p[2], 0) << x << "," << y;
        }
    EXPECT_EQ(glTable.glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// The persistent ring's fences, as the driver sees them: every wait is for
// a fence set before and not yet deleted, each fence is deleted once, and
// going round the ring the writes wait for the fences of the quarters they
// come back to (without them a driver still reading last round's vertices
// would draw this round's).
std::vector<GLsync> liveFences;
int fenceWaits = 0, badWaits = 0, badDeletes = 0;
decltype(GLTable::glFenceSync) realFenceSync = nullptr;
decltype(GLTable::glClientWaitSync) realClientWaitSync = nullptr;
decltype(GLTable::glDeleteSync) realDeleteSync = nullptr;

bool isLive(GLsync f) {
    for (GLsync l : liveFences)
        if (l == f) return true;
    return false;
}

GLsync EMBM_GLAPI countedFenceSync(GLenum condition, GLbitfield flags) {
    GLsync f = realFenceSync(condition, flags);
    liveFences.push_back(f);
    return f;
}

GLenum EMBM_GLAPI countedClientWaitSync(GLsync f, GLbitfield flags, GLuint64 timeout) {
    ++fenceWaits;
    if (!isLive(f)) ++badWaits;
    return realClientWaitSync(f, flags, timeout);
}

void EMBM_GLAPI countedDeleteSync(GLsync f) {
    if (!isLive(f)) ++badDeletes;
    for (GLsync& l : liveFences)
        if (l == f) l = nullptr;
    realDeleteSync(f);
}

TEST(LayerStreamFences, WritesWaitForTheQuartersTheyComeBackTo) {
    KindContext gl(ContextKind::Core33, W, H);
    REQUIRE_GL(gl);
    realFenceSync = glDriver.glFenceSync;
    realClientWaitSync = glDriver.glClientWaitSync;
    realDeleteSync = glDriver.glDeleteSync;
    glDriver.glFenceSync = &countedFenceSync;
    glDriver.glClientWaitSync = &countedClientWaitSync;
    glDriver.glDeleteSync = &countedDeleteSync;
    releaseShaderLayer();
    ASSERT_TRUE(installShaderLayer(ShaderDialect::Glsl330));
    screen();
    liveFences.clear();
    fenceWaits = badWaits = badDeletes = 0;
    const long long starts = shaderLayerStats().bufferOrphans;
    for (int round = 0; round < 1000 && shaderLayerStats().bufferOrphans < starts + 2; ++round) {
        strips(101, 0.0f, static_cast<float>(W));
        glTable.glFlush();
    }
    const int waits = fenceWaits;
    releaseShaderLayer();
    glDriver.glFenceSync = realFenceSync;
    glDriver.glClientWaitSync = realClientWaitSync;
    glDriver.glDeleteSync = realDeleteSync;
    if (shaderLayerStats().bufferMaps > 0 || liveFences.empty()) GTEST_SKIP() << "this driver has no buffer storage";
    EXPECT_GE(shaderLayerStats().bufferOrphans, starts + 2);
    // Two rounds of four quarters: each quarter waited for at least once.
    EXPECT_GE(waits, 4);
    EXPECT_EQ(badWaits, 0);
    EXPECT_EQ(badDeletes, 0);
}

INSTANTIATE_TEST_SUITE_P(Contexts, LayerUploads,
                         ::testing::Values(Way{ContextKind::Core33, Stream::Persistent},
                                           Way{ContextKind::Core33, Stream::PerWrite},
                                           Way{ContextKind::Es30, Stream::PerWrite},
                                           Way{ContextKind::Core33, Stream::SubData},
                                           Way{ContextKind::Es30, Stream::SubData}),
                         wayName);

}  // namespace
