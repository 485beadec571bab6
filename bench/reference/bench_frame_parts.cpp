// Where a frame's time goes, the program beside the reference program: per
// phase the whole frame and its first step alone (the sphere map drawn from
// the cube map with its mip chain), each side and each kind of measurement
// taking turns within a round, every frame finished with glFinish. The rest
// of the frame (the main pass, the screen quads and the text) is the whole
// frame less the sphere map. Printed per phase: the medians in ms, and the
// medians over the rounds of program / reference for the whole frame, for
// the sphere map and for the rest.
// Usage: bench_frame_parts [rounds] [--kind compatibility|core|es]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/reference/reference_context.h"
#include "bench/reference/reference_scene.h"
#include "bench_scene.h"
#include "camera/camera.h"
#include "median.h"
#include "platform/gl/gl_api.h"
#include "platform/gl/gl_path.h"
#include "scene/display_state.h"
#include "scene/scene.h"
#include "state/settings.h"
#include "tests/support/offscreen_gl.h"

namespace {

const int WIDTH = 800;
const int HEIGHT = 600;
// Each sample is the mean over this many frames, so five frames in 10 ms are stored as 2 ms.
const int TIMED_FRAMES = 5;

using Clock = std::chrono::steady_clock;

// The values double as array indices and are reached by casting a loop counter, so they must stay
// contiguous from 0 with PartCount last.
enum Part { ProgramFrame, ProgramSphereMap, ReferenceFrame, ReferenceSphereMap, PartCount };

// Holds references only, so both contexts and both scenes must outlive it.
struct Sides {
    OffscreenGL& programGL;
    Scene& scene;
    ReferenceContext& referenceGL;
    ReferenceScene& reference;

    // The reference has no camera of its own here: it gets the program's, so both sides draw the
    // same view.
    ReferenceView view() const {
        return ReferenceView{scene.camera->viewMatrix(), scene.camera->right, scene.camera->up, scene.camera->forward};
    }
    // Draws one part and waits for it. The context of that part's side must already be current,
    // which timed() sees to.
    void once(Part part, int phase) {
        displayState.phase = phase;
        switch (part) {
        case ProgramFrame:
            scene.renderFrame();
            break;
        case ProgramSphereMap:
            scene.renderSphereMapPass();
            break;
        case ReferenceFrame:
            // The frame rate shown is the program's on this side too, so both status texts have
            // the same content to draw.
            reference.renderFrame(view(), StatusLines{scene.fpsShown, phase, displayState.cameraMode,
                                                      displayState.mouseModeQ3, settings.english});
            break;
        case ReferenceSphereMap:
            reference.renderSphereMap(view());
            break;
        default:
            break;
        }
        // GL may return before the drawing is done. Without this wait the clock would catch little
        // more than the issuing of commands, and leftover work would be charged to the next part.
        glFinish();
    }
    // Returns milliseconds per frame. The context switch stays outside the clock, since the parts
    // alternate and nearly every call may change sides.
    double timed(Part part, int phase) {
        if (part == ProgramFrame || part == ProgramSphereMap)
            programGL.makeCurrent();
        else
            referenceGL.makeCurrent();
        // One untimed run absorbs whatever the change of phase, part or context costs the first
        // frame.
        once(part, phase);
        const Clock::time_point start = Clock::now();
        for (int i = 0; i < TIMED_FRAMES; ++i) once(part, phase);
        return std::chrono::duration<double, std::milli>(Clock::now() - start).count() / TIMED_FRAMES;
    }
};

// numerator - subtrahend, sample by sample.
std::vector<double> differences(const std::vector<double>& whole, const std::vector<double>& part) {
    std::vector<double> rest;
    // Pairs samples by index and stops at the shorter list. A difference can come out negative,
    // because the whole frame and its sphere map are timed in separate runs.
    for (size_t i = 0; i < whole.size() && i < part.size(); ++i) rest.push_back(whole[i] - part[i]);
    return rest;
}

}  // namespace

int main(int argc, char** argv) {
    int rounds = 12;
    OffscreenGL::Kind kind = OffscreenGL::Kind::Compatibility;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--kind") == 0 && i + 1 < argc) {
            const std::string name = argv[++i];
            if (name == "core")
                kind = OffscreenGL::Kind::Core33;
            else if (name == "es")
                kind = OffscreenGL::Kind::Es30;
            else if (name != "compatibility") {
                std::fprintf(stderr, "no context kind %s (compatibility, core, es)\n", name.c_str());
                return 2;
            }
        } else if (std::atoi(argv[i]) > 0)
            rounds = std::atoi(argv[i]);
    }
    if (!enterDataDirectory()) return 1;

    OffscreenGL programGL(WIDTH, HEIGHT, kind);
    if (!programGL.ok()) {
        std::printf("no offscreen GL (%s): nothing measured\n", programGL.error().c_str());
        // A machine without offscreen GL counts as nothing to measure, not as a failure, hence
        // exit status 0.
        return 0;
    }
    const std::string way = std::string(glPathInUse().layerInstalled ? "shader layer, " : "fixed pipeline, ") +
                            offscreenKindName(kind);
    Scene* scene = createBenchScene();
    if (!scene) return 1;
    int status = 0;
    {
        // The enclosing block ends the reference scene and then its context before the program's
        // context is made current again for the final cleanup.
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
            std::printf("the program (%s) beside the reference, %d rounds of %d frames per phase and part\n\n",
                        way.c_str(), rounds, TIMED_FRAMES);
            // An unrecorded pass over every phase and part, so that work done only on first use
            // stays out of the samples.
            for (int phase = 1; phase <= PHASE_COUNT; ++phase)
                for (int part = 0; part < PartCount; ++part) sides.timed(static_cast<Part>(part), phase);

            // Phases count from 1, so row 0 stays empty.
            std::vector<double> ms[PHASE_COUNT + 1][PartCount];
            for (int round = 0; round < rounds; ++round)
                for (int phase = 1; phase <= PHASE_COUNT; ++phase)
                    for (int k = 0; k < PartCount; ++k) {
                        // A different part starts each round and phase.
                        const int part = (k + round + phase) % PartCount;
                        // Each part gains exactly one sample per round, so equal indices mean the
                        // same round; the differences and ratios below rely on that. In round 0,
                        // phase 1 runs parts 1, 2, 3, 0.
                        ms[phase][part].push_back(sides.timed(static_cast<Part>(part), phase));
                    }

            std::printf("phase  program: frame  sphere map  rest   reference: frame  sphere map  rest   "
                        "program / reference: frame  sphere map  rest\n");
            std::string frameRow, sphereRow, restRow;
            for (int phase = 1; phase <= PHASE_COUNT; ++phase) {
                const auto& p = ms[phase];
                // Subtracted per round before taking the median, which can differ from subtracting
                // medians: frames 3, 5, 4 less maps 1, 1, 2 leave 2, 4, 2, median 2, while the
                // medians 4 and 1 would give 3.
                const std::vector<double> programRest = differences(p[ProgramFrame], p[ProgramSphereMap]);
                const std::vector<double> referenceRest = differences(p[ReferenceFrame], p[ReferenceSphereMap]);
                // Ratios are formed within a round, so this need not equal the quotient of the two
                // medians printed beside it.
                const double frame = medianRatio(p[ProgramFrame], p[ReferenceFrame]);
                const double sphere = medianRatio(p[ProgramSphereMap], p[ReferenceSphereMap]);
                const double rest = medianRatio(programRest, referenceRest);
                std::printf("%5d  %14.3f  %10.3f  %5.3f  %16.3f  %10.3f  %5.3f  %26.3f  %10.3f  %5.3f\n", phase,
                            median(p[ProgramFrame]), median(p[ProgramSphereMap]), median(programRest),
                            median(p[ReferenceFrame]), median(p[ReferenceSphereMap]), median(referenceRest), frame,
                            sphere, rest);
                char item[96];
                const char* comma = phase == 1 ? "" : ", ";
                // Builds a list such as "1: 0.95, 2: 1.02"; the buffer is reused for all three
                // rows, so each item is appended before the next is formatted.
                std::snprintf(item, sizeof item, "%s%d: %.2f", comma, phase, frame);
                frameRow += item;
                std::snprintf(item, sizeof item, "%s%d: %.2f (%.2f / %.2f ms)", comma, phase, sphere,
                              median(p[ProgramSphereMap]), median(p[ReferenceSphereMap]));
                sphereRow += item;
                std::snprintf(item, sizeof item, "%s%d: %.2f (%.2f / %.2f ms)", comma, phase, rest, median(programRest),
                              median(referenceRest));
                restRow += item;
            }
            std::printf("\nrow: | whole frame / reference (bench_frame_parts, %s) | %s | <= 1 |\n", way.c_str(),
                        frameRow.c_str());
            std::printf("row: | sphere-map pass / reference's (bench_frame_parts, %s) | %s | <= 1 |\n", way.c_str(),
                        sphereRow.c_str());
            std::printf("row: | rest of the frame / reference's (bench_frame_parts, %s) | %s | <= 1 |\n",
                        way.c_str(), restRow.c_str());
        }
    }
    // Timing may have left the reference's context current, and GL objects are deleted in
    // whichever context is current, so the switch must come before the scene is destroyed.
    programGL.makeCurrent();
    destroyBenchScene(scene);
    return status;
}
