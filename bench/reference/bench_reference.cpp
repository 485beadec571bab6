// The program's frames against the reference program's, in one process.
//
// The program (a whole Scene on its offscreen Mesa context) and the reference
// program (bench/reference, its own context) draw the same phase in turn: a
// round gives every phase a few frames on each side, the side that starts
// changing from round to round, and each frame is finished with glFinish.
// Printed per phase: the median frame times and the median over the rounds
// of program / reference; the bump-mapping phase / plain phase ratios of both
// sides; then heap allocations per idle frame of each side (the program's
// own, and everything in the process while that side draws). With
// --pictures DIR both sides' frames of every phase are written there as PNG.
// --kind core or --kind es puts the program on a core 3.3 or an ES 3.0
// context, where the shader layer draws; on the default compatibility context
// EMBM_GL chooses (fixed, or shaders for the layer there). The rows name the
// way the program drew.
// Usage: bench_reference [rounds] [--pictures DIR] [--kind compatibility|core|es]
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "allocation_counter.h"
#include "bench/reference/picture_difference.h"
#include "bench/reference/reference_context.h"
#include "bench/reference/reference_scene.h"
#include "bench_scene.h"
#include "camera/camera.h"
#include "median.h"
#include "platform/gl/gl_api.h"
#include "platform/gl/gl_path.h"
#include "scene/display_state.h"
#include "scene/frame_rate.h"
#include "scene/scene.h"
#include "state/settings.h"
#include "tests/support/offscreen_gl.h"

namespace {

const int WIDTH = 800;
const int HEIGHT = 600;
const int TIMED_FRAMES = 5;  // per side, phase and round, after one untimed frame
const int COUNTED_FRAMES = 100;

using Clock = std::chrono::steady_clock;

// Both programs and their contexts; each side's frame makes its context
// current first.
struct Sides {
    OffscreenGL& programGL;
    Scene& scene;
    ReferenceContext& referenceGL;
    ReferenceScene& reference;
    // The reference's own frame-rate display, kept as the program keeps its.
    Clock::time_point lastReferenceFrame = Clock::now();
    float rateTime = 0.0f, rateFrames = 0.0f, shownRate = 0.0f;

    ReferenceView view() const {
        return ReferenceView{scene.camera->viewMatrix(), scene.camera->right, scene.camera->up, scene.camera->forward};
    }
    StatusLines status(int phase) const {
        return StatusLines{shownRate, phase, displayState.cameraMode, displayState.mouseModeQ3, settings.english};
    }

    void programFrame(int phase) {
        displayState.phase = phase;
        renderFinished(scene);
    }
    void referenceFrame(int phase) {
        const Clock::time_point now = Clock::now();
        const float seconds = std::chrono::duration<float>(now - lastReferenceFrame).count();
        lastReferenceFrame = now;
        if (seconds > 0.0f) updateShownFrameRate(1.0f / seconds, rateTime, rateFrames, shownRate);
        reference.renderFrame(view(), status(phase));
        reference.finishFrame();
    }
    void frame(bool program, int phase) {
        if (program)
            programFrame(phase);
        else
            referenceFrame(phase);
    }
    void makeCurrent(bool program) {
        if (program)
            programGL.makeCurrent();
        else
            referenceGL.makeCurrent();
    }
    // Milliseconds per frame over TIMED_FRAMES, after a first frame that
    // settles the phase change.
    double timedFrames(bool program, int phase) {
        makeCurrent(program);
        frame(program, phase);
        const Clock::time_point start = Clock::now();
        for (int i = 0; i < TIMED_FRAMES; ++i) frame(program, phase);
        return std::chrono::duration<double, std::milli>(Clock::now() - start).count() / TIMED_FRAMES;
    }
    allocations::Counts countedFrames(bool program, int phase) {
        makeCurrent(program);
        frame(program, phase);
        allocations::attribute(true);
        for (int i = 0; i < COUNTED_FRAMES; ++i) frame(program, phase);
        allocations::attribute(false);
        return allocations::attributed();
    }
};

bool writePng(const std::vector<std::uint8_t>& rgb, const std::string& path) {
    const std::string ppm = path + ".ppm";
    FILE* out = std::fopen(ppm.c_str(), "wb");
    if (!out) return false;
    std::fprintf(out, "P6\n%d %d\n255\n", WIDTH, HEIGHT);
    for (int y = HEIGHT - 1; y >= 0; --y) std::fwrite(&rgb[static_cast<size_t>(y) * WIDTH * 3], 1, WIDTH * 3, out);
    std::fclose(out);
    const std::string command = "convert '" + ppm + "' '" + path + "' 2>/dev/null";
    if (std::system(command.c_str()) != 0) return false;
    std::remove(ppm.c_str());
    return true;
}

std::vector<std::uint8_t> withoutAlpha(const std::vector<std::uint8_t>& rgba) {
    std::vector<std::uint8_t> rgb;
    rgb.reserve(rgba.size() / 4 * 3);
    for (size_t i = 0; i < rgba.size(); i += 4) rgb.insert(rgb.end(), {rgba[i], rgba[i + 1], rgba[i + 2]});
    return rgb;
}

void writePictures(Sides& sides, const std::string& directory) {
    mkdir(directory.c_str(), 0755);
    std::printf("\npictures in %s (program-phaseNN.png, reference-phaseNN.png)\n", directory.c_str());
    std::printf("phase  mean difference  pixels within 8 levels\n");
    for (int phase = 1; phase <= PHASE_COUNT; ++phase) {
        sides.makeCurrent(true);
        sides.programFrame(phase);
        const std::vector<std::uint8_t> program = withoutAlpha(sides.programGL.readRGBA());
        sides.makeCurrent(false);
        // The same frame-rate text as the program's, so only the drawing differs.
        const float ownRate = sides.shownRate;
        sides.shownRate = sides.scene.fpsShown;
        sides.reference.renderFrame(sides.view(), sides.status(phase));
        sides.reference.finishFrame();
        sides.shownRate = ownRate;
        const std::vector<std::uint8_t> reference = sides.referenceGL.readRGB();
        char name[32];
        std::snprintf(name, sizeof name, "phase%02d.png", phase);
        const bool written = writePng(program, directory + "/program-" + name) &&
                             writePng(reference, directory + "/reference-" + name);
        const PictureDifference d = comparePictures(program, reference);
        std::printf("%5d  %8.2f levels  %6.2f %%%s\n", phase, d.meanLevels, 100.0 * d.shareWithin8,
                    written ? "" : "  (no PNG: cannot write there, or no ImageMagick convert)");
    }
}

double perFrame(std::size_t count) { return static_cast<double>(count) / COUNTED_FRAMES; }

}  // namespace

int main(int argc, char** argv) {
    int rounds = 20;
    std::string pictures;
    OffscreenGL::Kind kind = OffscreenGL::Kind::Compatibility;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--pictures") == 0 && i + 1 < argc)
            pictures = argv[++i];
        else if (std::strcmp(argv[i], "--kind") == 0 && i + 1 < argc) {
            const std::string name = argv[++i];
            if (name == "core")
                kind = OffscreenGL::Kind::Core33;
            else if (name == "es")
                kind = OffscreenGL::Kind::Es30;
            else if (name != "compatibility") {
                std::fprintf(stderr, "no context kind %s (compatibility, core, es)\n", name.c_str());
                return 2;
            }
        }
        else if (std::atoi(argv[i]) > 0)
            rounds = std::atoi(argv[i]);
    }
    if (!enterDataDirectory()) return 1;

    OffscreenGL programGL(WIDTH, HEIGHT, kind);
    if (!programGL.ok()) {
        std::printf("no offscreen GL (%s): nothing measured\n", programGL.error().c_str());
        return 0;
    }
    // How the program draws, for the rows: "fixed pipeline" or "shader layer, core 3.3".
    const std::string way = std::string(glPathInUse().layerInstalled ? "shader layer, " : "fixed pipeline, ") +
                            offscreenKindName(kind);
    Scene* scene = createBenchScene();
    if (!scene) return 1;
    std::printf("renderer: %s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    std::printf("version: %s\n", reinterpret_cast<const char*>(glGetString(GL_VERSION)));
    int status = 0;
    {
        ReferenceContext referenceGL(WIDTH, HEIGHT);
        if (!referenceGL.ok()) {
            std::fprintf(stderr, "no context for the reference program: %s\n", referenceGL.error().c_str());
            destroyBenchScene(scene);
            return 1;
        }
        ReferenceScene reference(referenceGL, displayState.bumpiness);
        if (!reference.ok()) {
            std::fprintf(stderr, "the reference program could not be set up: %s\n", reference.error().c_str());
            status = 1;
        } else {
            Sides sides{programGL, *scene, referenceGL, reference};
            std::printf("%d rounds of %d frames per phase and side at %d x %d, sphere map %d (program) and %d "
                        "(reference)\n\n",
                        rounds, TIMED_FRAMES, WIDTH, HEIGHT, scene->sphereMapSize, reference.sphereMapSize());

            // Every phase once on each side, so whatever is built on first use exists.
            for (int phase = 1; phase <= PHASE_COUNT; ++phase)
                for (bool program : {true, false}) sides.timedFrames(program, phase);

            std::vector<double> programMs[PHASE_COUNT + 1], referenceMs[PHASE_COUNT + 1];
            for (int round = 0; round < rounds; ++round)
                for (int phase = 1; phase <= PHASE_COUNT; ++phase) {
                    const bool programFirst = (round + phase) % 2 == 0;
                    for (bool program : {programFirst, !programFirst})
                        (program ? programMs : referenceMs)[phase].push_back(sides.timedFrames(program, phase));
                }

            std::printf("program / reference per phase: median of %d pairs, and the quartiles (aim: at most 1.1)\n",
                        rounds);
            std::printf("phase  program ms  reference ms  ratio  quartiles\n");
            std::string everyPhase;
            double phase4 = 0.0, phase4Low = 0.0, phase4High = 0.0;
            for (int phase = 1; phase <= PHASE_COUNT; ++phase) {
                const std::vector<double> ratios = pairRatios(programMs[phase], referenceMs[phase]);
                const double ratio = median(ratios);
                if (phase == 4) {
                    phase4 = ratio;
                    phase4Low = quantile(ratios, 0.25);
                    phase4High = quantile(ratios, 0.75);
                }
                std::printf("%5d  %10.3f  %12.3f  %.3f  %.3f-%.3f\n", phase, median(programMs[phase]),
                            median(referenceMs[phase]), ratio, quantile(ratios, 0.25), quantile(ratios, 0.75));
                char item[24];
                std::snprintf(item, sizeof item, "%s%d: %.2f", phase == 1 ? "" : ", ", phase, ratio);
                everyPhase += item;
            }

            std::printf("\nbump-mapping phase / plain phase of the same object, medians over the rounds\n");
            std::printf("pair    program  reference\n");
            const int pairs[6][2] = {{4, 3}, {5, 3}, {7, 6}, {8, 6}, {10, 9}, {11, 9}};
            // The program's extra read may cost what the reference's costs on
            // the same driver, and 0.05 more.
            const double PAIR_MARGIN = 0.05;
            std::string referencePairs, programPairs, pairAims;
            for (const auto& p : pairs) {
                const double ours = medianRatio(programMs[p[0]], programMs[p[1]]);
                const double theirs = medianRatio(referenceMs[p[0]], referenceMs[p[1]]);
                const bool over = ours > theirs + PAIR_MARGIN;
                std::printf("%2d/%-2d   %7.3f  %9.3f%s\n", p[0], p[1], ours, theirs, over ? "   over the aim" : "");
                char item[48];
                std::snprintf(item, sizeof item, "%s%d/%d %.2f", referencePairs.empty() ? "" : ", ", p[0], p[1], theirs);
                referencePairs += item;
                std::snprintf(item, sizeof item, "%s%d/%d %.2f%s", programPairs.empty() ? "" : ", ", p[0], p[1], ours,
                              over ? " (over)" : "");
                programPairs += item;
                std::snprintf(item, sizeof item, "%s%d/%d %.2f", pairAims.empty() ? "" : ", ", p[0], p[1],
                              theirs + PAIR_MARGIN);
                pairAims += item;
            }

            std::printf("\nheap allocations per idle frame (%d frames of each phase and side; the program's own\n"
                        "aim is none, the whole process's no more than the reference's)\n",
                        COUNTED_FRAMES);
            std::printf("phase  program's own  program whole process  reference whole process\n");
            double programWhole4 = 0.0, programOwn4 = 0.0, referenceWhole4 = 0.0, programOwnMost = 0.0;
            for (int phase = 1; phase <= PHASE_COUNT; ++phase) {
                const allocations::Counts ours = sides.countedFrames(true, phase);
                const allocations::Counts theirs = sides.countedFrames(false, phase);
                const double own = perFrame(ours.programNew + ours.programMalloc);
                const double whole = perFrame(ours.programNew + ours.programMalloc + ours.libraryNew + ours.libraryMalloc);
                const double reference = perFrame(theirs.programNew + theirs.programMalloc + theirs.libraryNew +
                                                  theirs.libraryMalloc);
                std::printf("%5d  %13.2f  %21.1f  %23.1f\n", phase, own, whole, reference);
                if (own > programOwnMost) programOwnMost = own;
                if (phase == 4) {
                    programOwn4 = own;
                    programWhole4 = whole;
                    referenceWhole4 = reference;
                }
            }
            if (!allocations::countsMalloc()) std::printf("(malloc is not counted in this build)\n");

            // The lines scripts/bench copies into the table of bench/README.md.
            // The shader layer's aim is the reference's speed itself.
            const char* aim = glPathInUse().layerInstalled ? "<= 1" : "<= 1.1";
            std::printf("\nrow: | phase 4 / reference program (bench_reference, %s; quartiles) | %.2f (%.2f-%.2f) | "
                        "%s |\n",
                        way.c_str(), phase4, phase4Low, phase4High, aim);
            std::printf("row: | every phase / reference program (bench_reference, %s) | %s | %s |\n", way.c_str(),
                        everyPhase.c_str(), aim);
            std::printf("row: | reference program's own EMBM / plain (bench_reference, beside the %s) | %s | (for "
                        "comparison) |\n",
                        way.c_str(), referencePairs.c_str());
            std::printf("row: | EMBM phase / its plain phase, the program beside the reference (bench_reference, %s) "
                        "| %s | <= the reference's own + %.2f: %s |\n",
                        way.c_str(), programPairs.c_str(), PAIR_MARGIN, pairAims.c_str());
            std::printf("row: | allocations per idle phase-4 frame, whole process: program / reference "
                        "(bench_reference, %s) | %.0f / %.0f | program <= reference |\n",
                        way.c_str(), programWhole4, referenceWhole4);
            std::printf("row: | allocations per idle frame by the program itself, phase 4 / worst phase "
                        "(bench_reference, %s) | %.2f / %.2f | 0 |\n",
                        way.c_str(), programOwn4, programOwnMost);

            if (!pictures.empty()) writePictures(sides, pictures);
        }
    }
    programGL.makeCurrent();
    destroyBenchScene(scene);
    return status;
}
