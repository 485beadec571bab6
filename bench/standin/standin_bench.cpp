// Cost of a bump-mapped full-window quad (800 x 600) drawn through the
// stand-in's fragment program, against the same quad with two units of plain
// fixed-function multitexturing, and with three; and of 40 small strips, where
// the per-draw work of the stand-in shows (also in turns with the two-unit
// strips). Besides the added sphere map, the
// set-up where the sphere map replaces the colour, with a mipmapped RGB base
// texture (trilinear, as the demo loads it) whose texel then counts only by
// its alpha. Each iteration draws one quad
// and waits for it (glFinish), so that the rasteriser's work is measured.
// Prints the ratios at the end; the interleaved run is the one to trust on a
// busy machine.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>
#include <map>
#include <random>
#include <string>

#include "platform/gl/envmap_bumpmap_standin.h"
#include "platform/gl/gl_api.h"
#include "tests/platform/gl/standin/standin_support.h"
#include "tests/support/offscreen_gl.h"

using namespace standintest;

namespace {

constexpr int W = 800;
constexpr int H = 600;

OffscreenGL* context = nullptr;
GLuint base = 0, sphere = 0, bump = 0, mipmappedBase = 0;

const AffineColor WHITE = {{1, 1, 1, 1}, {0, 0, 0, 0}, {0, 0, 0, 0}};
const AffineCoord COORDS[3] = {{0.0f, 1.0f, 0.0f, 1.0f}, {0.1f - 0.498f, 0.8f, 0.1f - 0.498f, 0.8f},
                               {0.0f, 3.0f, 0.0f, 3.0f}};


void useUnit(GLenum unit, GLuint texture, bool on) {
    activeTexture(unit);
    if (on) {
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, texture);
    } else {
        glDisable(GL_TEXTURE_2D);
    }
}

// Base texture times colour plus the sphere map on units 0 and 1; unit 2 a
// bump unit moving unit 1, a third fixed-function unit, or off.
enum class Unit2 { Bump, Modulate, Off };
// Unit 1 adds the sphere map to the base, or replaces the colour with it.
enum class Unit1 { Add, Replace };

void setUp(Unit2 unit2, Unit1 unit1 = Unit1::Add) {
    useUnit(GL_TEXTURE0_ARB, unit1 == Unit1::Add ? base : mipmappedBase, true);
    setCombiner(GL_MODULATE, GL_PREVIOUS_ARB);
    useUnit(GL_TEXTURE1_ARB, sphere, true);
    if (unit1 == Unit1::Add)
        setCombiner(GL_ADD, GL_PREVIOUS_ARB);
    else
        setCombiner(GL_REPLACE, GL_TEXTURE);
    useUnit(GL_TEXTURE2_ARB, bump, unit2 != Unit2::Off);
    if (unit2 == Unit2::Bump) {
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE_ARB);
        glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB_ARB, GL_BUMP_ENVMAP_ATI);
        glTexEnvi(GL_TEXTURE_ENV, GL_BUMP_TARGET_ATI, GL_TEXTURE1_ARB);
        const GLfloat identity[4] = {1, 0, 0, 1};
        texBumpMatrix(identity);
    } else {
        setCombiner(GL_MODULATE, GL_PREVIOUS_ARB);
    }
    activeTexture(GL_TEXTURE0_ARB);
}

void drawFrames(benchmark::State& state, Unit2 unit2, int units) {
    setUp(unit2);
    screenProjection(W, H);
    drawQuad(W, H, COORDS, units, WHITE);  // compiles the shader outside the timing
    glFinish();
    int drawsBefore = envmapBumpmapStandInStats().bumpDraws;
    for (auto _ : state) {
        drawQuad(W, H, COORDS, units, WHITE);
        glFinish();
    }
    int bumpDraws = envmapBumpmapStandInStats().bumpDraws - drawsBefore;
    if ((unit2 == Unit2::Bump) != (bumpDraws > 0)) state.SkipWithError("the draws did not take the expected path");
}

void BM_ThreeUnitsBumpThroughStandIn(benchmark::State& state) { drawFrames(state, Unit2::Bump, 3); }
void BM_TwoUnitsFixedFunction(benchmark::State& state) { drawFrames(state, Unit2::Off, 2); }
void BM_ThreeUnitsFixedFunction(benchmark::State& state) { drawFrames(state, Unit2::Modulate, 3); }

// The two draws alternate within one run, each timed on its own, so that a
// change of the machine's load falls on both alike. Counters: the ratio of
// the summed times and the median of the per-pair ratios.
void interleaved(benchmark::State& state, Unit1 unit1) {
    using Clock = std::chrono::steady_clock;
    std::vector<double> ratios;
    double standInTotal = 0, twoTotal = 0;
    auto timedDraw = [unit1](Unit2 unit2, int units) {
        setUp(unit2, unit1);
        auto start = Clock::now();
        drawQuad(W, H, COORDS, units, WHITE);
        glFinish();
        return std::chrono::duration<double>(Clock::now() - start).count();
    };
    screenProjection(W, H);
    timedDraw(Unit2::Bump, 3);
    timedDraw(Unit2::Off, 2);
    for (auto _ : state) {
        double a = timedDraw(Unit2::Bump, 3);
        double b = timedDraw(Unit2::Off, 2);
        standInTotal += a;
        twoTotal += b;
        ratios.push_back(a / b);
    }
    std::sort(ratios.begin(), ratios.end());
    state.counters["ratio_of_sums"] = standInTotal / twoTotal;
    state.counters["median_ratio"] = ratios.empty() ? 0.0 : ratios[ratios.size() / 2];
}
void BM_StandInAgainstTwoUnitsInterleaved(benchmark::State& state) { interleaved(state, Unit1::Add); }
void BM_ReplacingStandInAgainstTwoUnitsInterleaved(benchmark::State& state) { interleaved(state, Unit1::Replace); }

// Many small draws, as a sphere of 40 strips of 82 vertices sends them: the
// stand-in switches its program on and off around every strip.
void drawStrips(benchmark::State& state, Unit2 unit2, int units, Unit1 unit1 = Unit1::Add) {
    typedef void(EMBM_GLAPI * MultiTexCoord2fFn)(GLenum, GLfloat, GLfloat);
    auto multiTexCoord = entry<MultiTexCoord2fFn>("glMultiTexCoord2fARB");
    setUp(unit2, unit1);
    screenProjection(W, H);
    auto frame = [&] {
        for (int strip = 0; strip < 40; ++strip) {
            glBegin(GL_TRIANGLE_STRIP);
            for (int column = 0; column <= 40; ++column)
                for (int side = 0; side < 2; ++side) {
                    float s = static_cast<float>(column) / 40.0f, t = static_cast<float>(strip + side) / 40.0f;
                    for (int u = 0; u < units; ++u) multiTexCoord(GL_TEXTURE0_ARB + u, s, t);
                    glVertex2f(300.0f + 200.0f * s, 200.0f + 200.0f * t);
                }
            glEnd();
        }
        glFinish();
    };
    frame();
    for (auto _ : state) frame();
}
// The strips through the stand-in and the two-unit strips in turns, each
// frame of 40 timed on its own (counters as in `interleaved`).
void interleavedStrips(benchmark::State& state, Unit1 unit1) {
    typedef void(EMBM_GLAPI * MultiTexCoord2fFn)(GLenum, GLfloat, GLfloat);
    auto multiTexCoord = entry<MultiTexCoord2fFn>("glMultiTexCoord2fARB");
    using Clock = std::chrono::steady_clock;
    auto timedFrame = [&](Unit2 unit2, int units) {
        setUp(unit2, unit1);
        auto start = Clock::now();
        for (int strip = 0; strip < 40; ++strip) {
            glBegin(GL_TRIANGLE_STRIP);
            for (int column = 0; column <= 40; ++column)
                for (int side = 0; side < 2; ++side) {
                    float s = static_cast<float>(column) / 40.0f, t = static_cast<float>(strip + side) / 40.0f;
                    for (int u = 0; u < units; ++u) multiTexCoord(GL_TEXTURE0_ARB + u, s, t);
                    glVertex2f(300.0f + 200.0f * s, 200.0f + 200.0f * t);
                }
            glEnd();
        }
        glFinish();
        return std::chrono::duration<double>(Clock::now() - start).count();
    };
    screenProjection(W, H);
    timedFrame(Unit2::Bump, 3);
    timedFrame(Unit2::Off, 2);
    std::vector<double> ratios;
    double standInTotal = 0, twoTotal = 0;
    for (auto _ : state) {
        double a = timedFrame(Unit2::Bump, 3);
        double b = timedFrame(Unit2::Off, 2);
        standInTotal += a;
        twoTotal += b;
        ratios.push_back(a / b);
    }
    std::sort(ratios.begin(), ratios.end());
    state.counters["ratio_of_sums"] = standInTotal / twoTotal;
    state.counters["median_ratio"] = ratios.empty() ? 0.0 : ratios[ratios.size() / 2];
}
void BM_StripsAgainstTwoUnitsInterleaved(benchmark::State& state) { interleavedStrips(state, Unit1::Add); }
void BM_ReplacingStripsAgainstTwoUnitsInterleaved(benchmark::State& state) {
    interleavedStrips(state, Unit1::Replace);
}

void BM_SphereLikeStripsBumpThroughStandIn(benchmark::State& state) { drawStrips(state, Unit2::Bump, 3); }
void BM_SphereLikeStripsTwoUnitsFixedFunction(benchmark::State& state) { drawStrips(state, Unit2::Off, 2); }
void BM_SphereLikeStripsReplacingThroughStandIn(benchmark::State& state) {
    drawStrips(state, Unit2::Bump, 3, Unit1::Replace);
}
void BM_SphereLikeStripsReplacingTwoUnitsFixedFunction(benchmark::State& state) {
    drawStrips(state, Unit2::Off, 2, Unit1::Replace);
}
BENCHMARK(BM_SphereLikeStripsBumpThroughStandIn)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_SphereLikeStripsTwoUnitsFixedFunction)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_SphereLikeStripsReplacingThroughStandIn)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_SphereLikeStripsReplacingTwoUnitsFixedFunction)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

BENCHMARK(BM_StripsAgainstTwoUnitsInterleaved)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_ReplacingStripsAgainstTwoUnitsInterleaved)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_StandInAgainstTwoUnitsInterleaved)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_ReplacingStandInAgainstTwoUnitsInterleaved)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_ThreeUnitsBumpThroughStandIn)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_TwoUnitsFixedFunction)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_ThreeUnitsFixedFunction)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

// Keeps each run's time per iteration besides printing it.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
            times[run.benchmark_name()] = run.GetAdjustedRealTime();
            for (const auto& counter : run.counters)
                counters[run.benchmark_name() + " " + counter.first] = counter.second.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
    std::map<std::string, double> counters;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    OffscreenGL gl(W, H);
    if (!gl.ok()) {
        std::fprintf(stderr, "no offscreen GL: %s\n", gl.error().c_str());
        return 1;
    }
    if (!envmapBumpmapStandInActive()) {
        std::fprintf(stderr, "the stand-in is not in front of this driver's table\n");
        return 1;
    }
    context = &gl;
    std::mt19937 random(1);
    activeTexture(GL_TEXTURE0_ARB);
    base = upload(randomTexture(random, 256, 256, GL_RGB, GL_LINEAR, GL_REPEAT));
    sphere = upload(randomTexture(random, 256, 256, GL_RGB, GL_LINEAR, GL_REPEAT));
    bump = upload(randomTexture(random, 256, 256, GL_RGB, GL_LINEAR, GL_REPEAT));
    // 1024 x 1024 over the 800 x 600 window: minified, so two levels are read.
    CpuTexture mipmapped = randomTexture(random, 1024, 1024, GL_RGB, GL_LINEAR, GL_REPEAT);
    glGenTextures(1, &mipmappedBase);
    glBindTexture(GL_TEXTURE_2D, mipmappedBase);
    gluBuild2DMipmaps(GL_TEXTURE_2D, GL_RGB8, mipmapped.width, mipmapped.height, GL_RGB, GL_UNSIGNED_BYTE,
                      mipmapped.bytes.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);

    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto& t = reporter.times;
    const char* standIn = "BM_ThreeUnitsBumpThroughStandIn/min_time:1.000";
    const char* two = "BM_TwoUnitsFixedFunction/min_time:1.000";
    const char* three = "BM_ThreeUnitsFixedFunction/min_time:1.000";
    auto& c = reporter.counters;
    const struct {
        const char* run;
        const char* what;
    } interleavedRuns[] = {
        {"BM_StandInAgainstTwoUnitsInterleaved/min_time:2.000", "stand-in bump quad"},
        {"BM_ReplacingStandInAgainstTwoUnitsInterleaved/min_time:2.000", "stand-in bump quad, sphere map replacing"},
        {"BM_StripsAgainstTwoUnitsInterleaved/min_time:2.000", "40 strips through the stand-in"},
        {"BM_ReplacingStripsAgainstTwoUnitsInterleaved/min_time:2.000",
         "40 strips through the stand-in, sphere map replacing"},
    };
    for (const auto& r : interleavedRuns) {
        std::string run = r.run;
        if (c.count(run + " median_ratio"))
            std::printf("interleaved, %s / the same two-unit fixed-function draw: median %.3f, of sums %.3f\n",
                        r.what, c[run + " median_ratio"], c[run + " ratio_of_sums"]);
    }
    if (t.count(standIn) && t.count(two))
        std::printf("stand-in bump quad / two-unit fixed-function quad: %.3f\n", t[standIn] / t[two]);
    if (t.count(standIn) && t.count(three))
        std::printf("stand-in bump quad / three-unit fixed-function quad: %.3f\n", t[standIn] / t[three]);
    const char* strips = "BM_SphereLikeStripsBumpThroughStandIn/min_time:1.000";
    const char* plainStrips = "BM_SphereLikeStripsTwoUnitsFixedFunction/min_time:1.000";
    if (t.count(strips) && t.count(plainStrips))
        std::printf("40 strips through the stand-in / 40 two-unit fixed-function strips: %.3f\n",
                    t[strips] / t[plainStrips]);
    const char* replacingStrips = "BM_SphereLikeStripsReplacingThroughStandIn/min_time:1.000";
    const char* plainReplacingStrips = "BM_SphereLikeStripsReplacingTwoUnitsFixedFunction/min_time:1.000";
    if (t.count(replacingStrips) && t.count(plainReplacingStrips))
        std::printf("40 strips through the stand-in, sphere map replacing / 40 two-unit fixed-function strips: %.3f\n",
                    t[replacingStrips] / t[plainReplacingStrips]);
    benchmark::Shutdown();
    return 0;
}
