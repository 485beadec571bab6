// Start-up to the first scene frame against the floor of any program that
// shows these pictures: an empty SDL2 GL window's first frame plus decoding
// every data file once.
//
// Every sample is a fresh process (this program run again with "scene" or
// "empty"), the two kinds taking turns, so that the driver's and the loader's
// one-time work falls on each sample alike. A child notes the time of each
// step from the moment the parent started it and sends the list back through
// a pipe. The parent prints the median time of every step and the ratio of
// each scene start-up to the empty window and decode of the same round.
// A third kind of child, the program forced onto a core-profile context
// (EMBM_GL=core, where the shader layer draws), takes its turn too, and the
// parent prints its start-up against the program's on the fixed pipeline
// (EMBM_GL=fixed) of the same round.
// Needs an X display (scripts/bench starts Xvfb).
// Usage: bench_startup [rounds]
#include <SDL.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "image/image.h"
#include "image/image_readers.h"
#include "platform/gl/gl_api.h"
#include "state/key_state.h"
#include "state/startup_steps.h"
#include "shell/win_main.h"

namespace {

constexpr int CHILD_SECONDS = 60;

double nowMs() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// ---- children ----------------------------------------------------------

struct Mark {
    const char* step;
    double ms;
};

double spawnedAt = 0.0;
Mark marks[64];
int markCount = 0;

void note(const char* step) {
    if (markCount < 64) marks[markCount++] = {step, nowMs() - spawnedAt};
}

void sendMarks(int fd) {
    std::string text;
    for (int i = 0; i < markCount; ++i) text += std::string(marks[i].step) + "\t" + std::to_string(marks[i].ms) + "\n";
    if (write(fd, text.data(), text.size()) < 0) std::perror("write to the parent");
    close(fd);
}

// The program itself: WinMain with the observer set. At the first frame the
// drawing is finished, the time noted and Escape pressed, so that the next
// frame ends the program the usual way.
void sceneObserver(const char* step) {
    if (std::strcmp(step, "first frame") == 0) {
        glFinish();
        note(step);
        keyState.keys[VK_ESCAPE] = 1;
        startupObserver = nullptr;
        return;
    }
    note(step);
}

int runScene(int fd) {
    note("process start");
    static char instance;
    static char commandLine[] = "";
    startupObserver = sceneObserver;
    SDL_SetMainReady();
    int status = WinMain(reinterpret_cast<HINSTANCE>(&instance), nullptr, commandLine, SW_SHOW);
    SDL_Quit();
    sendMarks(fd);
    return status;
}

// The same window and context as the program asks for, cleared and shown
// once; then every data file decoded once, as the program's readers do it
// (without the row order the textures want).
const char* const DATA_FILES[] = {"data/font.bmp", "data/base.jpg", "data/bump.jpg",
                                  "data/opengl/right.jpg", "data/opengl/left.jpg", "data/opengl/top.jpg",
                                  "data/opengl/bottom.jpg", "data/opengl/back.jpg", "data/opengl/front.jpg"};

int runEmpty(int fd) {
    note("process start");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "SDL_Init: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_Window* window = SDL_CreateWindow("empty", 0, 0, 800, 600, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    if (!window) {
        std::fprintf(stderr, "SDL_CreateWindow: %s\n", SDL_GetError());
        return 1;
    }
    note("window");
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        std::fprintf(stderr, "SDL_GL_CreateContext: %s\n", SDL_GetError());
        return 1;
    }
    note("context");
    auto clear = reinterpret_cast<void(EMBM_GLAPI*)(GLbitfield)>(SDL_GL_GetProcAddress("glClear"));
    auto finish = reinterpret_cast<void(EMBM_GLAPI*)()>(SDL_GL_GetProcAddress("glFinish"));
    clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    SDL_GL_SwapWindow(window);
    finish();
    note("first frame");
    for (const char* file : DATA_FILES) {
        char extension[5];
        extensionOf(file, extension);
        Image image = std::strcmp(extension, "jpg") == 0 ? readJpegTopRowFirst(file) : readBmp(file);
        if (!image.pixels) {
            std::fprintf(stderr, "cannot decode %s\n", file);
            return 1;
        }
        releasePixels(image);
        note(file);
    }
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    sendMarks(fd);
    return 0;
}

// ---- parent ------------------------------------------------------------

using Sample = std::vector<std::pair<std::string, double>>;

bool runChild(const char* self, const char* kind, Sample& sample) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return false;
    const double start = nowMs();
    pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
        close(pipeEnds[0]);
        std::string fd = std::to_string(pipeEnds[1]);
        std::string at = std::to_string(start);
        execl(self, self, kind, fd.c_str(), at.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(pipeEnds[1]);
    std::string text;
    char buffer[4096];
    const double deadline = nowMs() + CHILD_SECONDS * 1e3;
    fcntl(pipeEnds[0], F_SETFL, O_NONBLOCK);
    for (;;) {
        ssize_t n = read(pipeEnds[0], buffer, sizeof buffer);
        if (n > 0) {
            text.append(buffer, static_cast<std::size_t>(n));
            continue;
        }
        if (n == 0) break;
        if (nowMs() > deadline) {
            std::fprintf(stderr, "%s start-up took longer than %d s: stopped\n", kind, CHILD_SECONDS);
            kill(child, SIGKILL);
            break;
        }
        usleep(2000);
    }
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    sample.clear();
    std::size_t line = 0;
    while (line < text.size()) {
        std::size_t end = text.find('\n', line);
        if (end == std::string::npos) break;
        std::size_t tab = text.find('\t', line);
        if (tab != std::string::npos && tab < end)
            sample.push_back({text.substr(line, tab - line), std::atof(text.c_str() + tab + 1)});
        line = end + 1;
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || sample.empty()) {
        std::fprintf(stderr, "%s child failed (status %d)\n", kind, status);
        return false;
    }
    return true;
}

double median(std::vector<double> values) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double markOf(const Sample& sample, const std::string& step) {
    for (const auto& [name, ms] : sample)
        if (name == step) return ms;
    return -1.0;
}

// Median time of every step (from the previous mark), in the order of the
// first sample.
void printSteps(const char* title, const std::vector<Sample>& samples) {
    std::printf("%s (median of %zu, ms)\n", title, samples.size());
    std::map<std::string, std::vector<double>> durations;
    for (const Sample& sample : samples) {
        double previous = 0.0;
        for (const auto& [name, ms] : sample) {
            durations[name].push_back(ms - previous);
            previous = ms;
        }
    }
    for (const auto& step : samples.front()) std::printf("  %-24s %8.2f\n", step.first.c_str(), median(durations[step.first]));
}

}  // namespace

int main(int argc, char** argv) {
    const char* source = std::getenv("EMBM_SOURCE_DIR");
    if (chdir(source && *source ? source : EMBM_DEFAULT_SOURCE_DIR) != 0) {
        std::perror("chdir to the repository root");
        return 1;
    }
    if (argc == 4) {
        spawnedAt = std::atof(argv[3]);
        int fd = std::atoi(argv[2]);
        if (std::strcmp(argv[1], "scene") == 0) {
            setenv("EMBM_GL", "fixed", 1);
            return runScene(fd);
        }
        if (std::strcmp(argv[1], "layer") == 0) {
            setenv("EMBM_GL", "core", 1);
            return runScene(fd);
        }
        if (std::strcmp(argv[1], "empty") == 0) return runEmpty(fd);
    }
    int rounds = argc > 1 ? std::atoi(argv[1]) : 10;
    if (rounds < 1) rounds = 1;
    if (!std::getenv("DISPLAY")) {
        std::printf("no DISPLAY: nothing measured\n");
        return 0;
    }

    char self[4096];
    ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0) return 1;
    self[length] = '\0';

    // One of each first, not counted: the file cache and the loader.
    Sample scene, empty, layer;
    if (!runChild(self, "scene", scene) || !runChild(self, "empty", empty) || !runChild(self, "layer", layer))
        return 1;

    std::vector<Sample> scenes, empties, layers;
    std::vector<double> ratios, sceneTotals, floors, splashLeads, layerTotals, layerRatios;
    for (int round = 0; round < rounds; ++round) {
        // The layer's child goes first in every other round.
        if (round % 2 && !runChild(self, "layer", layer)) return 1;
        if (!runChild(self, "scene", scene) || !runChild(self, "empty", empty)) return 1;
        if (round % 2 == 0 && !runChild(self, "layer", layer)) return 1;
        const double layerFrame = markOf(layer, "first frame");
        const double sceneFrame = markOf(scene, "first frame");
        const double emptyFrame = markOf(empty, "first frame");
        const double decoded = empty.back().second - emptyFrame;
        const double splash = markOf(scene, "splash");
        if (sceneFrame < 0 || emptyFrame < 0 || splash < 0 || layerFrame < 0) {
            std::fprintf(stderr, "a child never showed its first frame\n");
            return 1;
        }
        scenes.push_back(scene);
        empties.push_back(empty);
        sceneTotals.push_back(sceneFrame);
        floors.push_back(emptyFrame + decoded);
        ratios.push_back(sceneFrame / (emptyFrame + decoded));
        splashLeads.push_back(splash - emptyFrame);
        layers.push_back(layer);
        layerTotals.push_back(layerFrame);
        layerRatios.push_back(layerFrame / sceneFrame);
    }

    printSteps("program start-up, each step", scenes);
    printSteps("empty window, then every data file decoded", empties);
    printSteps("program start-up on a core-profile context (the shader layer), each step", layers);
    std::printf("\nstart-up to the first scene frame        %8.2f ms\n", median(sceneTotals));
    std::printf("empty window's first frame + decode      %8.2f ms\n", median(floors));
    std::printf("start-up / (empty window + decode) = %.2f   (min %.2f, max %.2f over %d rounds; aim: at most 1.5)\n",
                median(ratios), *std::min_element(ratios.begin(), ratios.end()),
                *std::max_element(ratios.begin(), ratios.end()), rounds);
    std::printf("row: | start-up / (empty window + decode of every data file) (bench_startup) | %.2f (%.0f ms / %.0f ms) "
                "| <= 1.5 |\n",
                median(ratios), median(sceneTotals), median(floors));
    std::printf("row: | splash on the screen - empty window's first frame (bench_startup) | %+.0f ms (min %+.0f, max %+.0f) "
                "| <= +20 ms |\n",
                median(splashLeads), *std::min_element(splashLeads.begin(), splashLeads.end()),
                *std::max_element(splashLeads.begin(), splashLeads.end()));
    std::printf("start-up on the shader layer (core 3.3) / on the fixed pipeline = %.2f   (min %.2f, max %.2f; "
                "aim: at most 1)\n",
                median(layerRatios), *std::min_element(layerRatios.begin(), layerRatios.end()),
                *std::max_element(layerRatios.begin(), layerRatios.end()));
    std::printf("row: | start-up on the shader layer (core 3.3) / on the fixed pipeline (bench_startup) | %.2f (%.0f ms / "
                "%.0f ms) | <= 1 |\n",
                median(layerRatios), median(layerTotals), median(sceneTotals));
    return 0;
}
