// Frame-timing harness: a whole Scene on real Mesa, offscreen at 800 x 600.
//
// Renders frames of each of the eleven phases and sphere-map passes alone,
// taking turns in rounds (each finished with glFinish, as the buffer swap
// would), prints the median frame time per phase with the pass's share of it
// and, for each bump-mapping phase, the median over the rounds of its time
// divided by the plain environment-mapping phase of the same object in the
// same round. Then times the sphere-map pass drawn through its framebuffer
// against a second Scene that copies it from the back buffer (framebuffer
// objects hidden), alone and as what a second pass adds to a frame; the
// share of the text in a phase-4 frame, with and without the help page
// (frames with the text and frames whose glyph draws are left out, in
// turns); and counts heap allocations across 1000 frames without key
// presses, each put down to the program or to a library.
// Usage: bench_frame [frames per phase]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "allocation_counter.h"
#include "bench_scene.h"
#include "median.h"
#include "platform/gl/gl_api.h"
#include "platform/gl/gl_capabilities.h"
#include "scene/command_keys.h"
#include "scene/display_state.h"
#include "scene/scene.h"
#include "state/key_state.h"
#include "state/load_failed.h"
#include "tests/support/offscreen_gl.h"

namespace {

void passFinished(Scene& scene) {
    scene.renderSphereMapPass();
    glFinish();
}

double millisecondsOf(int count, void (*step)(Scene&), Scene& scene) {
    step(scene);  // the first after a switch is not timed
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < count; ++i) step(scene);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / count;
}

const int PER_ROUND = 10;
const int PASS_ALONE = PHASE_COUNT + 1;

// Milliseconds per frame of every phase, and in ms[PASS_ALONE] of the
// sphere-map pass alone (with its own glFinish), one sample per round. They
// take turns in rounds of a few frames each, so that a change in the
// machine's load while the harness runs falls on all of them alike instead
// of on whichever was being measured, and phases of one round can be
// compared pair by pair.
void frameMilliseconds(Scene& scene, int frames, std::vector<double> ms[PHASE_COUNT + 2]) {
    const int rounds = (frames + PER_ROUND - 1) / PER_ROUND;
    for (int round = 0; round < rounds; ++round) {
        for (int phase = 1; phase <= PHASE_COUNT; ++phase) {
            displayState.phase = phase;
            ms[phase].push_back(millisecondsOf(PER_ROUND, renderFinished, scene));
        }
        ms[PASS_ALONE].push_back(millisecondsOf(PER_ROUND, passFinished, scene));
    }
}

// A frame that draws the sphere map twice: less a plain frame, what the
// pass adds to a frame (one glFinish for both).
void frameWithSecondPass(Scene& scene) {
    scene.renderSphereMapPass();
    renderFinished(scene);
}

// Phase-4 frames, frames with a second pass and passes alone of the Scene
// that draws through the framebuffer and of one that copies, in turn
// (A B A B); medians of rounds.
void compareSphereMapPaths(Scene& drawn, Scene& copied, int frames) {
    const int rounds = (frames + PER_ROUND - 1) / PER_ROUND;
    struct Path {
        const char* name;
        Scene* scene;
        std::vector<double> frame, twice, alone;
    } paths[2] = {{"copied from window", &copied, {}, {}, {}}, {"drawn through FBO", &drawn, {}, {}, {}}};
    displayState.phase = 4;
    for (int round = 0; round < rounds; ++round) {
        for (Path& p : paths) p.frame.push_back(millisecondsOf(PER_ROUND, renderFinished, *p.scene));
        for (Path& p : paths) p.twice.push_back(millisecondsOf(PER_ROUND, frameWithSecondPass, *p.scene));
        for (Path& p : paths) p.alone.push_back(millisecondsOf(PER_ROUND, passFinished, *p.scene));
    }
    std::printf("\nsphere-map pass in phase 4, medians of %d interleaved rounds of %d\n", rounds, PER_ROUND);
    std::printf("                      frame        pass in a frame       pass alone\n");
    double frame[2], added[2], alone[2];
    for (int k = 0; k < 2; ++k) {
        frame[k] = median(paths[k].frame);
        added[k] = median(paths[k].twice) - frame[k];
        alone[k] = median(paths[k].alone);
        std::printf("  %-18s %8.3f ms  %8.3f ms (%4.1f %%)  %8.3f ms\n", paths[k].name, frame[k], added[k],
                    100.0 * added[k] / frame[k], alone[k]);
    }
    std::printf("  FBO / copy         %8.3f     %8.3f              %8.3f\n", frame[1] / frame[0], added[1] / added[0],
                alone[1] / alone[0]);
}

// The Font draws its glyphs through these entries (one list per glyph, or
// one array draw per string) and nothing else in a frame uses them.
void EMBM_GLAPI skipCallLists(GLsizei, GLenum, const GLvoid*) {}
void EMBM_GLAPI skipDrawArrays(GLenum, GLint, GLsizei) {}

// (The GL names are the table's entries, so they can be assigned.)
void leaveOutGlyphDraws(bool leaveOut) {
    static GLTable kept{};
    if (leaveOut) {
        kept = glTable;
        glCallLists = &skipCallLists;
        glDrawArrays = &skipDrawArrays;
    } else {
        glTable = kept;
    }
}

// Mean frame time of `phase` with the text drawn and with its glyph draws
// left out, in turns of a few frames.
void textCost(Scene& scene, int phase, bool help, int frames, double& withText, double& withoutText) {
    const int perRound = 10;
    const int rounds = (frames + perRound - 1) / perRound;
    displayState.phase = phase;
    keyState.keys[KEY_H] = help ? 1 : 0;
    double total[2] = {};
    for (int round = 0; round < rounds; ++round)
        for (int leaveOut = 0; leaveOut < 2; ++leaveOut) {
            if (leaveOut) leaveOutGlyphDraws(true);
            renderFinished(scene);
            auto start = std::chrono::steady_clock::now();
            for (int i = 0; i < perRound; ++i) renderFinished(scene);
            total[leaveOut] +=
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            if (leaveOut) leaveOutGlyphDraws(false);
        }
    keyState.keys[KEY_H] = 0;
    withText = total[0] / (rounds * perRound);
    withoutText = total[1] / (rounds * perRound);
}

allocations::Counts countAcross(Scene& scene, int frames, bool cyclePhases) {
    allocations::attribute(true);
    for (int i = 0; i < frames; ++i) {
        if (cyclePhases) displayState.phase = 1 + i % PHASE_COUNT;
        renderFinished(scene);
    }
    allocations::attribute(false);
    return allocations::attributed();
}

// The attribution must see the program's own allocations: a new[], a
// string grown in the C++ library and a malloc made here must count.
bool counterSeesTheProgram() {
    allocations::attribute(true);
    char* volatile block = new char[64];
    delete[] block;
    std::string text(100, 'x');
    void* volatile raw = std::malloc(10);
    std::free(raw);
    allocations::attribute(false);
    allocations::Counts c = allocations::attributed();
    return c.programNew >= 2 && (!allocations::countsMalloc() || c.programMalloc >= 1) && text.size() == 100;
}

void printCounts(const char* what, const allocations::Counts& c, int frames) {
    std::printf("  %-20s operator new: %zu by the program, %zu inside libraries\n", what, c.programNew,
                c.libraryNew);
    if (allocations::countsMalloc())
        std::printf("  %-20s malloc family: %zu by the program, %zu inside libraries\n", "", c.programMalloc,
                    c.libraryMalloc);
    const double total = static_cast<double>(c.programNew + c.libraryNew + c.programMalloc + c.libraryMalloc);
    std::printf("  %-20s per frame: %.1f by the program, %.1f in the whole process\n", "",
                static_cast<double>(c.programNew + c.programMalloc) / frames, total / frames);
}

}  // namespace

int main(int argc, char** argv) {
    int frames = argc > 1 ? std::atoi(argv[1]) : 200;
    if (frames < 1) frames = 1;
    if (!enterDataDirectory()) return 1;

    OffscreenGL gl(800, 600);
    if (!gl.ok()) {
        std::printf("no offscreen GL (%s): nothing measured\n", gl.error().c_str());
        return 0;
    }
    Scene* scene = createBenchScene();
    if (!scene) return 1;
    std::printf("renderer: %s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    std::printf("%d frames per phase at 800 x 600, sphere map %d x %d\n", frames, scene->sphereMapSize,
                scene->sphereMapSize);

    std::printf("sphere map %s\n\n", scene->sphereMapTexture.framebuffer
                                          ? "drawn through its framebuffer"
                                          : "copied from the back buffer (no framebuffer objects)");
    std::vector<double> ms[PHASE_COUNT + 2];
    frameMilliseconds(*scene, frames, ms);
    std::printf("phase  median frame time  sphere-map pass alone / frame\n");
    const double pass = median(ms[PASS_ALONE]);
    for (int phase = 1; phase <= PHASE_COUNT; ++phase)
        std::printf("%5d  %8.3f ms        %5.1f %%\n", phase, median(ms[phase]), 100.0 * pass / median(ms[phase]));
    std::printf(" pass  %8.3f ms alone\n", pass);

    std::printf("\nbump-mapping phase / plain phase of the same object, median over %zu rounds (aim: at most 1.15)\n",
                ms[1].size());
    const struct {
        const char* object;
        int plain;
        int bumped[2];
    } objects[] = {{"sphere", 3, {4, 5}}, {"square", 6, {7, 8}}, {"cube", 9, {10, 11}}};
    std::string row;
    for (const auto& o : objects)
        for (int bumped : o.bumped) {
            const double ratio = medianRatio(ms[bumped], ms[o.plain]);
            std::printf("%-7s phase %2d / phase %d = %.3f\n", o.object, bumped, o.plain, ratio);
            char pair[32];
            std::snprintf(pair, sizeof pair, "%s%d/%d %.2f", row.empty() ? "" : ", ", bumped, o.plain, ratio);
            row += pair;
        }
    // The line scripts/bench copies into the table of bench/README.md.
    std::printf("row: | EMBM phase / its plain phase (bench_frame) | %s | <= 1.15 |\n", row.c_str());

    if (scene->sphereMapTexture.framebuffer) {
        const bool found = glCaps.framebufferObject;
        glCaps.framebufferObject = false;
        Scene* copying = new Scene;
        glCaps.framebufferObject = found;
        if (loadFailed || copying->sphereMapTexture.framebuffer) {
            std::fprintf(stderr, "the copying Scene could not be set up\n");
            return 1;
        }
        compareSphereMapPaths(*scene, *copying, frames);
        copying->release();
        delete copying;
    }

    std::printf("\ntext in a phase-4 frame (the same frames with the glyph draws left out, in turns)\n");
    for (bool help : {false, true}) {
        double withText = 0, withoutText = 0;
        textCost(*scene, 4, help, frames, withText, withoutText);
        std::printf("%-22s %8.3f ms with text, %8.3f ms without: text %.1f %% of the frame\n",
                    help ? "status lines and help:" : "status lines:", withText, withoutText,
                    100.0 * (withText - withoutText) / withText);
    }

    // Steady state: every phase has been drawn, so whatever is built once per
    // set-up (the driver's programs, the stand-in's cache) exists already.
    if (!counterSeesTheProgram()) {
        std::fprintf(stderr, "the allocation counter does not see the program's allocations\n");
        return 1;
    }
    displayState.phase = 8;
    allocations::Counts still = countAcross(*scene, 1000, false);
    allocations::Counts cycling = countAcross(*scene, 1000, true);
    std::printf("\nheap allocations across 1000 frames without key presses (aim: none by the program;\n"
                "the GL driver's own, e.g. llvmpipe compiling a shader variant, are shown apart)\n");
    printCounts("phase 8 only:", still, 1000);
    printCounts("all phases in turn:", cycling, 1000);

    destroyBenchScene(scene);
    return 0;
}
