// A 4096 x 2048 panorama becoming the surroundings' six faces: the whole way
// from the JPEG file (decode, halving, six faces on their threads, as the
// read-ahead runs it) and the resampling alone. The panorama is the tools'
// procedural room, written once per run. Run it on two cores as
//   taskset -c 0,1 bench_panorama
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "image/image_readers.h"
#include "panorama/equirect.h"
#include "panorama/room.h"
#include "picture_files.h"
#include "texture/panorama_faces.h"
#include "texture/panorama_read_ahead.h"

namespace {

constexpr int WIDTH = 4096;

const std::string& panoramaFile() {
    static const std::string path = [] {
        const char* folder = std::getenv("TMPDIR");
        std::string file = std::string(folder ? folder : "/tmp") + "/embm_bench_panorama_4096.jpg";
        const std::vector<std::uint8_t> rgb = panoramaOfFunction(roomColour, WIDTH, 1);
        return writeJpeg(file.c_str(), WIDTH, WIDTH / 2, 3, rgb, 92) ? file : std::string();
    }();
    return path;
}

void releaseFaces(Image faces[PANORAMA_FACES]) {
    for (int i = 0; i < PANORAMA_FACES; ++i) releasePixels(faces[i]);
}

void fileToFaces(benchmark::State& state) {
    const std::string& file = panoramaFile();
    for (auto _ : state) {
        Image faces[PANORAMA_FACES];
        if (!readPanoramaFaces(file.c_str(), PANORAMA_FACE_SIZE, faces)) {
            state.SkipWithError("no faces from the panorama");
            return;
        }
        benchmark::DoNotOptimize(faces[5].pixels);
        releaseFaces(faces);
    }
}

void resamplingAlone(benchmark::State& state) {
    Image panorama = readJpeg(panoramaFile().c_str());
    if (!panorama.pixels) {
        state.SkipWithError("cannot decode the panorama");
        return;
    }
    for (auto _ : state) {
        Image faces[PANORAMA_FACES];
        panoramaToFaces(panorama, PANORAMA_FACE_SIZE, faces);
        benchmark::DoNotOptimize(faces[5].pixels);
        releaseFaces(faces);
    }
    releasePixels(panorama);
}

void decodeAlone(benchmark::State& state) {
    for (auto _ : state) {
        Image panorama = readJpeg(panoramaFile().c_str());
        benchmark::DoNotOptimize(panorama.pixels);
        releasePixels(panorama);
    }
}

BENCHMARK(fileToFaces)->Name("panorama 4096x2048 jpeg -> six 512 faces")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(decodeAlone)->Name("panorama 4096x2048 jpeg decode alone")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(resamplingAlone)->Name("panorama 4096x2048 -> six 512 faces, resampling alone")->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
