// The program on its shader layer against the program on the fixed pipeline,
// frame by frame in one run.
//
// The GL table and the layers in front of it are the process's own, so each
// way draws in a process of its own: two children, each a whole Scene on an
// offscreen Mesa context (one a compatibility context on the fixed pipeline,
// the other the context kind asked for, on the shader layer). The parent
// asks them in turns, the one asked first changing from round to round, for
// a few frames of a phase, and only one draws at a time; each answers with
// its milliseconds per frame (each frame finished with glFinish). Printed per
// phase: the median frame times and the median over the rounds of layer /
// fixed, with the quartiles; and what the layer's side writes into buffer
// objects per frame (writes, and of them the maps with their unmaps) and
// the bytes of a vertex it writes.
// Usage: bench_layer_against_fixed [rounds] [--kind core|es|compatibility]
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench_scene.h"
#include "median.h"
#include "platform/gl/gl_path.h"
#include "platform/gl/shader_layer.h"
#include "scene/display_state.h"
#include "scene/scene.h"
#include "tests/support/offscreen_gl.h"

namespace {

const int TIMED_FRAMES = 5;  // per side, phase and round, after one untimed frame
using Clock = std::chrono::steady_clock;

struct Child {
    pid_t pid = -1;
    FILE* ask = nullptr;     // parent -> child: "phase\n", or "0\n" to end
    // child -> parent: "milliseconds writes-per-frame maps-per-frame bytes-per-vertex\n", or "failed\n"
    FILE* answer = nullptr;
};

// The child's side: a Scene on its context, then frames as asked.
int serve(OffscreenGL::Kind kind, const char* request, FILE* in, FILE* out) {
    if (request)
        setenv("EMBM_GL", request, 1);
    else
        unsetenv("EMBM_GL");
    OffscreenGL gl(800, 600, kind);
    Scene* scene = gl.ok() ? createBenchScene() : nullptr;
    if (!scene) {
        std::fprintf(out, "failed %s\n", gl.ok() ? "the Scene" : gl.error().c_str());
        std::fflush(out);
        return 1;
    }
    std::fprintf(out, "ready %s %s\n", glPathInUse().layerInstalled ? "layer" : "fixed", offscreenKindName(kind));
    std::fflush(out);
    int phase = 0;
    while (std::fscanf(in, "%d", &phase) == 1 && phase > 0) {
        displayState.phase = phase;
        renderFinished(*scene);
        const ShaderLayerStats before = shaderLayerStats();
        const Clock::time_point start = Clock::now();
        for (int i = 0; i < TIMED_FRAMES; ++i) renderFinished(*scene);
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count() / TIMED_FRAMES;
        const ShaderLayerStats& after = shaderLayerStats();
        const long long vertices = after.verticesWritten - before.verticesWritten;
        const double writes = static_cast<double>(after.bufferWrites - before.bufferWrites) / TIMED_FRAMES;
        const double maps = static_cast<double>(after.bufferMaps - before.bufferMaps) / TIMED_FRAMES;
        const double bytes =
            vertices > 0 ? static_cast<double>(after.vertexBytesWritten - before.vertexBytesWritten) / vertices : 0.0;
        std::fprintf(out, "%.6f %.2f %.2f %.2f\n", ms, writes, maps, bytes);
        std::fflush(out);
    }
    destroyBenchScene(scene);
    return 0;
}

bool start(Child& child, OffscreenGL::Kind kind, const char* request, std::string& ready) {
    int down[2], up[2];
    if (pipe(down) != 0 || pipe(up) != 0) return false;
    child.pid = fork();
    if (child.pid < 0) return false;
    if (child.pid == 0) {
        close(down[1]);
        close(up[0]);
        FILE* in = fdopen(down[0], "r");
        FILE* out = fdopen(up[1], "w");
        _exit(serve(kind, request, in, out));
    }
    close(down[0]);
    close(up[1]);
    child.ask = fdopen(down[1], "w");
    child.answer = fdopen(up[0], "r");
    char line[256] = {};
    if (!std::fgets(line, sizeof line, child.answer)) return false;
    ready = line;
    if (!ready.empty() && ready.back() == '\n') ready.pop_back();
    return ready.compare(0, 6, "ready ") == 0;
}

struct Uploads {
    double writesPerFrame = 0.0;
    double mapsPerFrame = 0.0;
    double bytesPerVertex = 0.0;
};

double frameOf(Child& child, int phase, Uploads* uploads = nullptr) {
    std::fprintf(child.ask, "%d\n", phase);
    std::fflush(child.ask);
    double ms = -1.0;
    Uploads u;
    if (std::fscanf(child.answer, "%lf %lf %lf %lf", &ms, &u.writesPerFrame, &u.mapsPerFrame, &u.bytesPerVertex) != 4)
        return -1.0;
    if (uploads) *uploads = u;
    return ms;
}

void stop(Child& child) {
    if (child.ask) {
        std::fprintf(child.ask, "0\n");
        std::fclose(child.ask);
    }
    if (child.answer) std::fclose(child.answer);
    if (child.pid > 0) waitpid(child.pid, nullptr, 0);
}

}  // namespace

int main(int argc, char** argv) {
    int rounds = 20;
    OffscreenGL::Kind kind = OffscreenGL::Kind::Core33;
    const char* kindName = "core";
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--kind") == 0 && i + 1 < argc) {
            kindName = argv[++i];
            if (std::strcmp(kindName, "core") == 0)
                kind = OffscreenGL::Kind::Core33;
            else if (std::strcmp(kindName, "es") == 0)
                kind = OffscreenGL::Kind::Es30;
            else if (std::strcmp(kindName, "compatibility") == 0)
                kind = OffscreenGL::Kind::Compatibility;
            else {
                std::fprintf(stderr, "no context kind %s (core, es, compatibility)\n", kindName);
                return 2;
            }
        } else if (std::atoi(argv[i]) > 0) {
            rounds = std::atoi(argv[i]);
        }
    }
    if (!enterDataDirectory()) return 1;
    std::fflush(stdout);

    Child fixed, layer;
    std::string fixedReady, layerReady;
    if (!start(fixed, OffscreenGL::Kind::Compatibility, "fixed", fixedReady)) {
        std::printf("the fixed pipeline's side did not start (%s): nothing measured\n", fixedReady.c_str());
        stop(fixed);
        return 0;
    }
    // On a compatibility context the switch puts the layer there.
    if (!start(layer, kind, "shaders", layerReady) || layerReady.find(" layer ") == std::string::npos) {
        std::fprintf(stderr, "the layer's side did not start on a %s context (%s)\n", kindName, layerReady.c_str());
        stop(fixed);
        stop(layer);
        return 1;
    }
    std::printf("%s against %s, %d rounds of %d frames per phase and side at 800 x 600\n\n", layerReady.c_str() + 6,
                fixedReady.c_str() + 6, rounds, TIMED_FRAMES);

    // Every phase once on each side, so whatever is built on first use exists.
    for (int phase = 1; phase <= PHASE_COUNT; ++phase) {
        frameOf(fixed, phase);
        frameOf(layer, phase);
    }
    std::vector<double> fixedMs[PHASE_COUNT + 1], layerMs[PHASE_COUNT + 1];
    Uploads uploads[PHASE_COUNT + 1];
    for (int round = 0; round < rounds; ++round)
        for (int phase = 1; phase <= PHASE_COUNT; ++phase) {
            const bool layerFirst = (round + phase) % 2 == 0;
            for (bool onLayer : {layerFirst, !layerFirst}) {
                const double ms = frameOf(onLayer ? layer : fixed, phase, onLayer ? &uploads[phase] : nullptr);
                if (ms < 0) {
                    std::fprintf(stderr, "a side stopped answering\n");
                    stop(fixed);
                    stop(layer);
                    return 1;
                }
                (onLayer ? layerMs : fixedMs)[phase].push_back(ms);
            }
        }
    stop(fixed);
    stop(layer);

    std::printf("layer / fixed pipeline per phase: median of %d pairs, and the quartiles (aim: at most 1)\n", rounds);
    std::printf("phase  layer ms  fixed ms  ratio  quartiles\n");
    std::string row;
    for (int phase = 1; phase <= PHASE_COUNT; ++phase) {
        const std::vector<double> ratios = pairRatios(layerMs[phase], fixedMs[phase]);
        std::printf("%5d  %8.3f  %8.3f  %.3f  %.3f-%.3f\n", phase, median(layerMs[phase]), median(fixedMs[phase]),
                    median(ratios), quantile(ratios, 0.25), quantile(ratios, 0.75));
        char item[24];
        std::snprintf(item, sizeof item, "%s%d: %.2f", phase == 1 ? "" : ", ", phase, median(ratios));
        row += item;
    }
    std::printf("row: | every phase on the shader layer (%s) / on the fixed pipeline (bench_layer_against_fixed) | %s "
                "| <= 1 |\n",
                offscreenKindName(kind), row.c_str());

    std::printf("\nthe layer's buffer writes per frame (into a persistent mapping, a map with its unmap, or a "
                "glBufferSubData), the maps among them, and the bytes of a vertex written\n");
    std::printf("phase  writes  maps  bytes/vertex\n");
    std::string writesRow, mapsRow, bytesRow;
    for (int phase = 1; phase <= PHASE_COUNT; ++phase) {
        std::printf("%5d  %6.1f  %4.1f  %12.1f\n", phase, uploads[phase].writesPerFrame, uploads[phase].mapsPerFrame,
                    uploads[phase].bytesPerVertex);
        char item[32];
        std::snprintf(item, sizeof item, "%s%d: %.0f", phase == 1 ? "" : ", ", phase, uploads[phase].writesPerFrame);
        writesRow += item;
        std::snprintf(item, sizeof item, "%s%d: %.0f", phase == 1 ? "" : ", ", phase, uploads[phase].mapsPerFrame);
        mapsRow += item;
        std::snprintf(item, sizeof item, "%s%d: %.0f", phase == 1 ? "" : ", ", phase, uploads[phase].bytesPerVertex);
        bytesRow += item;
    }
    std::printf("row: | the layer's buffer writes per frame (%s, bench_layer_against_fixed) | %s | one per batch |\n",
                offscreenKindName(kind), writesRow.c_str());
    std::printf("row: | the layer's buffer maps with their unmaps per frame (%s, bench_layer_against_fixed) | %s | "
                "none where the stream stays mapped |\n",
                offscreenKindName(kind), mapsRow.c_str());
    std::printf("row: | the layer's bytes per vertex written (%s, bench_layer_against_fixed) | %s | the attributes the "
                "state uses |\n",
                offscreenKindName(kind), bytesRow.c_str());
    return 0;
}
