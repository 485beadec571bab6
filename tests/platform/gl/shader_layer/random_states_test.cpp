// Random texture-unit set-ups drawn through the shader layer on
// a core 3.3 and an ES 3.0 context and through Mesa's own fixed pipeline on a
// compatibility context (the driver's entries, below every layer of the
// program's), compared pixel for pixel. Bump set-ups are drawn on the fixed
// pipeline with the dependent read of random_bump_reference.h.
//
// One test per kind of set-up (random_setup.h): the plain states, and each
// further feature on its own, so that a filter picks the kinds to run. Most
// of the time goes into building programs (a few tens of milliseconds each on
// llvmpipe, less where Mesa's shader cache has them), so the build chooses
// the count.
// Environment:
//   EMBM_RANDOM_STATES_SEED    the run's seed (default: a fixed one)
//   EMBM_RANDOM_STATES_COUNT   set-ups per kind, half of them twins (default: the build's)
//   EMBM_RANDOM_STATES_SOAK=1  a hundred times the count, from a seed of the clock
//   EMBM_RANDOM_STATES_REPLAY  set-ups' own seeds (printed with each failure),
//                              with commas between: drawn in that order
//   EMBM_RANDOM_STATES_LIST=1  prints the seeds in the order drawn (a set-up
//                              that fails only after others: replay them too)
//   EMBM_RANDOM_STATES_SHOWN   failing set-ups printed in full per kind and context
//   EMBM_RANDOM_STATES_PICTURES a file-name prefix: each context's first batch
//                              is written there as PPM (colour) and PGM (alpha)
#define EMBM_GL_NO_MACROS
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/gl/gl_api.h"
#include "tests/platform/gl/shader_layer/layer_context.h"
#include "tests/platform/gl/shader_layer/random_bump_reference.h"
#include "tests/platform/gl/shader_layer/random_draw.h"
#include "tests/platform/gl/shader_layer/random_setup.h"

#ifndef EMBM_RANDOM_STATES_COUNT
#define EMBM_RANDOM_STATES_COUNT 96
#endif

namespace {

using namespace randomstates;

constexpr int COLUMNS = 8;
constexpr int BATCH = COLUMNS * COLUMNS;  // set-ups a context draws, one tile each
constexpr int SIDE = COLUMNS * TILE;
// A pixel matches when no channel differs by more than LEVELS; a set-up
// matches when no more than EDGE_PIXELS of its pixels do not (a primitive's
// edge through a pixel centre can fall either way).
constexpr int LEVELS = 2;
constexpr int EDGE_PIXELS = 2;
constexpr int SHOWN = 6;  // failing set-ups printed in full, per kind and context, unless told

const Kind KINDS[] = {
    {"plain", 0, 0},
    {"dot3_rgba_alpha_scale", DOT3_RGBA_OWN_ALPHA_SCALE, DOT3_RGBA_OWN_ALPHA_SCALE},
    {"texture_unit_sources", TEXTURE_UNIT_SOURCES, TEXTURE_UNIT_SOURCES},
    {"linear_texgen", LINEAR_TEXGEN, LINEAR_TEXGEN},
    {"flat_shading", FLAT_SHADING, FLAT_SHADING},
    {"bump_read", BUMP_READ, BUMP_READ},
    {"two_bump_units", BUMP_READ | TWO_BUMP_UNITS, BUMP_READ | TWO_BUMP_UNITS},
    {"incomplete_textures", INCOMPLETE_TEXTURES, INCOMPLETE_TEXTURES},
    {"everything",
     DOT3_RGBA_OWN_ALPHA_SCALE | TEXTURE_UNIT_SOURCES | LINEAR_TEXGEN | FLAT_SHADING | BUMP_READ | TWO_BUMP_UNITS |
         INCOMPLETE_TEXTURES,
     0},
};

std::uint64_t environmentNumber(const char* name, std::uint64_t fallback) {
    const char* value = std::getenv(name);
    if (!value || !*value) return fallback;
    return std::strtoull(value, nullptr, 0);
}

bool soak() { return environmentNumber("EMBM_RANDOM_STATES_SOAK", 0) != 0; }

std::uint64_t runSeed() {
    static const std::uint64_t seed = [] {
        const std::uint64_t clock = static_cast<std::uint64_t>(
            std::chrono::system_clock::now().time_since_epoch().count());
        return environmentNumber("EMBM_RANDOM_STATES_SEED", soak() ? clock : 0x20270104);
    }();
    return seed;
}

int setupCount() {
    const int count = static_cast<int>(environmentNumber("EMBM_RANDOM_STATES_COUNT", EMBM_RANDOM_STATES_COUNT));
    return soak() ? count * 100 : count;
}

struct Drawn {
    std::vector<std::uint8_t> pixels;  // SIDE x SIDE RGBA
    std::vector<GLenum> errors;        // per set-up
};

// One batch of set-ups on one kind of context, or an error. Cube maps are
// filtered across face seams everywhere (OpenGL ES always does; the others
// are told to, below the layer): a coordinate that falls on a seam then gives
// the same texel whichever face the rounding picks.
bool drawBatch(ContextKind kind, const std::vector<Setup>& setups, Drawn& out, std::string& error,
               bool* noContext = nullptr) {
    KindContext context(kind, SIDE, SIDE);
    if (!context.ok()) {
        error = context.error();
        if (noContext) *noContext = true;
        return false;
    }
    const bool fixed = kind == ContextKind::Compatibility;
    const GLTable& gl = fixed ? glDriver : glTable;
    TexturePool pool;
    pool.create(gl);
    BumpReference bump;
    if (fixed && !bump.create(gl, context.framebuffer(), SIDE, error)) return false;
    if (kind != ContextKind::Es30) glDriver.glEnable(GL_TEXTURE_CUBE_MAP_SEAMLESS);
    gl.glGetError();
    gl.glViewport(0, 0, SIDE, SIDE);
    gl.glClearColor(0.25f, 0.5f, 0.75f, 0.5f);
    gl.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    out.errors.assign(setups.size(), GL_NO_ERROR);
    for (std::size_t i = 0; i < setups.size(); ++i) {
        const Setup& s = setups[i];
        const int x = static_cast<int>(i % COLUMNS) * TILE, y = static_cast<int>(i / COLUMNS) * TILE;
        GLuint moved[UNITS] = {};
        for (int b = 0; fixed && b < UNITS; ++b) {
            if (!s.unit[b].enabled || s.unit[b].bumpTarget < 0) continue;
            moved[s.unit[b].bumpTarget] = bump.movedTexels(gl, s, b, pool, x, y, error);
            if (!moved[s.unit[b].bumpTarget]) return false;
        }
        drawSetup(gl, s, pool, x, y, fixed ? moved : nullptr);
        out.errors[i] = gl.glGetError();
        while (gl.glGetError() != GL_NO_ERROR) {
        }
    }
    out.pixels = context.readRGBA();
    return true;
}

// The frame of a batch as a person looks at it: colour and alpha apart.
void writePictures(const char* kindName, ContextKind kind, const Drawn& drawn) {
    const char* prefix = std::getenv("EMBM_RANDOM_STATES_PICTURES");
    if (!prefix || !*prefix) return;
    const char* context = kind == ContextKind::Compatibility ? "fixed" : kind == ContextKind::Core33 ? "core" : "es";
    const std::string name = std::string(prefix) + kindName + "-" + context;
    FILE* colour = std::fopen((name + ".ppm").c_str(), "wb");
    FILE* alpha = std::fopen((name + "-alpha.pgm").c_str(), "wb");
    if (colour && alpha) {
        std::fprintf(colour, "P6 %d %d 255\n", SIDE, SIDE);
        std::fprintf(alpha, "P5 %d %d 255\n", SIDE, SIDE);
        for (int y = SIDE - 1; y >= 0; --y)
            for (int x = 0; x < SIDE; ++x) {
                const std::uint8_t* p = &drawn.pixels[(static_cast<std::size_t>(y) * SIDE + x) * 4];
                std::fwrite(p, 1, 3, colour);
                std::fwrite(p + 3, 1, 1, alpha);
            }
    }
    if (colour) std::fclose(colour);
    if (alpha) std::fclose(alpha);
}

struct Mismatch {
    int beyond = 0;  // pixels beyond LEVELS
    int worst = 0;
    int x = 0, y = 0;
    std::uint8_t expected[4] = {}, got[4] = {};
};

Mismatch compareTile(const Drawn& reference, const Drawn& drawn, int index) {
    Mismatch m;
    const int x0 = (index % COLUMNS) * TILE, y0 = (index / COLUMNS) * TILE;
    for (int y = y0; y < y0 + TILE; ++y)
        for (int x = x0; x < x0 + TILE; ++x) {
            const std::size_t p = (static_cast<std::size_t>(y) * SIDE + x) * 4;
            int pixel = 0;
            for (int c = 0; c < 4; ++c)
                pixel = std::max(pixel, std::abs(int(reference.pixels[p + c]) - int(drawn.pixels[p + c])));
            if (pixel > LEVELS) ++m.beyond;
            if (pixel > m.worst) {
                m.worst = pixel;
                m.x = x - x0;
                m.y = y - y0;
                for (int c = 0; c < 4; ++c) {
                    m.expected[c] = reference.pixels[p + c];
                    m.got[c] = drawn.pixels[p + c];
                }
            }
        }
    return m;
}

void report(const Setup& s, ContextKind kind, const Mismatch& m, GLenum referenceError, GLenum error) {
    std::printf("--- %s differs from the fixed pipeline: ", contextKindName(kind));
    if (m.beyond == 0)
        std::printf("pixels within %d levels", LEVELS);
    else
        std::printf("%d pixels beyond %d levels, worst %d at (%d, %d): expected %d %d %d %d, got %d %d %d %d", m.beyond,
                    LEVELS, m.worst, m.x, m.y, m.expected[0], m.expected[1], m.expected[2], m.expected[3], m.got[0],
                    m.got[1], m.got[2], m.got[3]);
    if (error != referenceError)
        std::printf("; GL error 0x%04X where the fixed pipeline gave 0x%04X", error, referenceError);
    std::printf("\n%s", describe(s).c_str());
    std::printf("    replay: EMBM_RANDOM_STATES_REPLAY=0x%016" PRIx64 " --gtest_filter='*/%s'\n", s.seed, s.kind->name);
}

}  // namespace

namespace randomstates {
void PrintTo(const Kind& kind, std::ostream* out) { *out << kind.name; }
}  // namespace randomstates

namespace {

class RandomStates : public ::testing::TestWithParam<Kind> {};

TEST_P(RandomStates, LayerMatchesTheFixedPipeline) {
    const Kind& kind = GetParam();
    std::vector<randomstates::Setup> all;
    const char* replay = std::getenv("EMBM_RANDOM_STATES_REPLAY");
    if (replay && *replay) {
        for (const char* next = replay; *next;) {
            char* end = nullptr;
            const std::uint64_t seed = std::strtoull(next, &end, 0);
            ASSERT_NE(end, next) << "EMBM_RANDOM_STATES_REPLAY: not a seed at \"" << next << "\"";
            all.push_back(makeSetup(seed, kind));
            all.push_back(makeTwin(all.back()));
            for (next = end; *next == ',' || *next == ' ';) ++next;
        }
    } else {
        const int count = setupCount();
        for (int i = 0; 2 * i < count; ++i) {
            all.push_back(makeSetup(setupSeed(runSeed(), kind.name, i), kind));
            all.push_back(makeTwin(all.back()));
        }
    }
    if (environmentNumber("EMBM_RANDOM_STATES_LIST", 0))
        for (std::size_t i = 0; i < all.size(); ++i)
            std::printf("%zu: 0x%016" PRIx64 "%s\n", i, all[i].seed, all[i].twin ? " (twin)" : "");
    std::printf("%s: %zu set-ups, EMBM_RANDOM_STATES_SEED=0x%" PRIx64 "\n", kind.name, all.size(), runSeed());
    const ContextKind layered[2] = {ContextKind::Core33, ContextKind::Es30};
    int failures[2] = {0, 0}, worst[2] = {0, 0};
    const int shown = static_cast<int>(environmentNumber("EMBM_RANDOM_STATES_SHOWN", SHOWN));
    for (std::size_t first = 0; first < all.size(); first += BATCH) {
        const auto last = std::min(all.size(), first + BATCH);
        const std::vector<randomstates::Setup> batch(all.begin() + static_cast<long>(first),
                                                     all.begin() + static_cast<long>(last));
        std::string error;
        Drawn reference;
        bool noContext = false;
        if (!drawBatch(ContextKind::Compatibility, batch, reference, error, &noContext)) {
            if (noContext) SKIP_WITHOUT_GL("no compatibility context: " + error);
            FAIL() << error;
        }
        if (first == 0) writePictures(kind.name, ContextKind::Compatibility, reference);
        for (std::size_t i = 0; i < batch.size(); ++i)
            ASSERT_EQ(reference.errors[i], static_cast<GLenum>(GL_NO_ERROR))
                << "the fixed pipeline refuses a set-up the generator made:\n"
                << describe(batch[i]);
        for (int k = 0; k < 2; ++k) {
            Drawn drawn;
            ASSERT_TRUE(drawBatch(layered[k], batch, drawn, error)) << contextKindName(layered[k]) << ": " << error;
            if (first == 0) writePictures(kind.name, layered[k], drawn);
            for (std::size_t i = 0; i < batch.size(); ++i) {
                const Mismatch m = compareTile(reference, drawn, static_cast<int>(i));
                if (m.beyond <= EDGE_PIXELS && drawn.errors[i] == GL_NO_ERROR) continue;
                worst[k] = std::max(worst[k], m.worst);
                if (++failures[k] <= shown) report(batch[i], layered[k], m, reference.errors[i], drawn.errors[i]);
            }
        }
    }
    for (int k = 0; k < 2; ++k) {
        std::printf("%s on %s: %d of %zu set-ups differ", kind.name, contextKindName(layered[k]), failures[k],
                    all.size());
        if (worst[k] > LEVELS) std::printf(", by %d levels at worst", worst[k]);
        std::printf("\n");
        EXPECT_EQ(failures[k], 0) << kind.name << " on " << contextKindName(layered[k]) << ": " << failures[k] << " of "
                                  << all.size() << " set-ups differ from the fixed pipeline (seed 0x" << std::hex
                                  << runSeed() << ")";
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, RandomStates, ::testing::ValuesIn(KINDS),
                         [](const ::testing::TestParamInfo<Kind>& info) { return std::string(info.param.name); });

}  // namespace
