// Frame-timing harness: a whole Scene on real Mesa, offscreen at 800 x 600.
//
// Renders N frames of each of the eleven phases, the phases taking turns
// (each frame finished with glFinish, as the buffer swap would), prints the mean frame time per phase
// and the ratio of each bump-mapping phase to the plain environment-mapping
// phase of the same object, then counts heap allocations across 1000 frames
// without key presses, each put down to the program or to a library. Also
// the share of the text in a phase-4 frame, with and without the help page:
// frames with the text and frames whose glyph draws are left out, in turns.
// Usage: bench_frame [frames per phase]
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "allocation_counter.h"
#include "platform/gl/gl_api.h"
#include "scene/command_keys.h"
#include "scene/display_state.h"
#include "scene/scene.h"
#include "shell/load_failed.h"
#include "shell/key_state.h"
#include "shell/settings.h"
#include "tests/support/offscreen_gl.h"

namespace {

void renderFinished(Scene& scene) {
    scene.renderFrame();
    glFinish();
}

// Mean frame time of every phase. The phases take turns in rounds of a few
// frames each (the first frame after a switch is not timed), so that a
// change in the machine's load while the harness runs falls on all phases
// alike instead of on whichever phase was being measured.
void meanFrameMilliseconds(Scene& scene, int frames, double ms[PHASE_COUNT + 1]) {
    const int perRound = 10;
    const int rounds = (frames + perRound - 1) / perRound;
    double total[PHASE_COUNT + 1] = {};
    for (int round = 0; round < rounds; ++round) {
        for (int phase = 1; phase <= PHASE_COUNT; ++phase) {
            displayState.phase = phase;
            renderFinished(scene);
            auto start = std::chrono::steady_clock::now();
            for (int i = 0; i < perRound; ++i) renderFinished(scene);
            total[phase] += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        }
    }
    for (int phase = 1; phase <= PHASE_COUNT; ++phase) ms[phase] = total[phase] / (rounds * perRound);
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

void printCounts(const char* what, const allocations::Counts& c) {
    std::printf("  %-20s operator new: %zu by the program, %zu inside libraries\n", what, c.programNew,
                c.libraryNew);
    if (allocations::countsMalloc())
        std::printf("  %-20s malloc family: %zu by the program, %zu inside libraries\n", "", c.programMalloc,
                    c.libraryMalloc);
}

}  // namespace

int main(int argc, char** argv) {
    int frames = argc > 1 ? std::atoi(argv[1]) : 200;
    if (frames < 1) frames = 1;
    const char* source = std::getenv("EMBM_SOURCE_DIR");
    if (chdir(source && *source ? source : EMBM_DEFAULT_SOURCE_DIR) != 0) {
        std::perror("chdir to the repository root");
        return 1;
    }

    OffscreenGL gl(800, 600);
    if (!gl.ok()) {
        std::printf("no offscreen GL (%s): nothing measured\n", gl.error().c_str());
        return 0;
    }
    settings.width = 800;
    settings.height = 600;
    settings.fullscreen = true;
    Scene* scene = new Scene;
    if (loadFailed) {
        std::fprintf(stderr, "the Scene could not be set up\n");
        return 1;
    }
    std::printf("renderer: %s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    std::printf("%d frames per phase at 800 x 600, sphere map %d x %d\n\n", frames, scene->sphereMapSize,
                scene->sphereMapSize);

    double ms[PHASE_COUNT + 1] = {};
    meanFrameMilliseconds(*scene, frames, ms);
    std::printf("phase  mean frame time\n");
    for (int phase = 1; phase <= PHASE_COUNT; ++phase) std::printf("%5d  %8.3f ms\n", phase, ms[phase]);

    std::printf("\nbump-mapping phase / plain phase of the same object (aim: at most 1.15)\n");
    const struct {
        const char* object;
        int plain;
        int bumped[2];
    } objects[] = {{"sphere", 3, {4, 5}}, {"square", 6, {7, 8}}, {"cube", 9, {10, 11}}};
    for (const auto& o : objects)
        for (int bumped : o.bumped)
            std::printf("%-7s phase %2d / phase %d = %.3f\n", o.object, bumped, o.plain, ms[bumped] / ms[o.plain]);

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
    printCounts("phase 8 only:", still);
    printCounts("all phases in turn:", cycling);

    scene->release();
    delete scene;
    return 0;
}
