// How long the bump texture's computation takes next to the JPEG decode of
// the same height map, for the shipped data/bump.jpg and a 1024 x 1024 map
// of the same kind,
// printed as ratios at the end of the run. The plain one-pixel-at-a-time
// formula of the tests (and the SSE2 kernel, where AVX2 is the fastest) run
// alongside to show what the row-wise SIMD loop gains.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "height_map.h"
#include "image/image_readers.h"
#include "picture_files.h"
#include "tests/texture/normal_map_reference.h"
#include "texture/normal_map.h"
#include "texture/normal_map_kernels.h"

namespace {

// Opens the file only to learn whether it can be read. An empty result means it can't, and main
// then generates a map instead.
std::string shippedHeightMap() {
    const char* root = std::getenv("EMBM_SOURCE_DIR");
    std::string path = std::string(root ? root : EMBM_DEFAULT_SOURCE_DIR) + "/data/bump.jpg";
    if (std::FILE* file = std::fopen(path.c_str(), "rb")) {
        std::fclose(file);
        return path;
    }
    return "";
}

// The shipped map's pebbles and grain at another size, written once per run
// with the shipped map's JPEG quality.
std::string writeHeightMap(int side) {
    // The side is part of the name, so the 256 and 1024 maps never overwrite each other: side 1024
    // gives embm_bench_height_1024.jpg.
    std::string path = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") +
                       "/embm_bench_height_" + std::to_string(side) + ".jpg";
    std::vector<std::uint8_t> heights = renderHeightMap(side);
    return writeJpeg(path.c_str(), side, side, 1, heights, 90) ? path : "";
}

// Times the whole trip from file to pixels, freeing included. This is the denominator of the first
// ratio main prints.
void decode(benchmark::State& state, std::string path) {
    for (auto _ : state) {
        Image image = readJpegTopRowFirst(path.c_str());
        if (!image.pixels) {
            state.SkipWithError("cannot decode the height map");
            return;
        }
        benchmark::DoNotOptimize(image.pixels);
        releasePixels(image);
    }
}

// The height map is decoded once, ahead of the loop, so only the normal map computation is timed.
// The kernel is a parameter so that the fastest one and SSE2 run through identical code.
void compute(benchmark::State& state, std::string path, NormalMapKernel kernel) {
    Image heights = readJpeg(path.c_str());
    if (!heights.pixels) {
        state.SkipWithError("cannot decode the height map");
        return;
    }
    for (auto _ : state) {
        // A new Image on each pass, released inside the loop: without the release every iteration
        // would leak a map, and its cost counts in the measured time.
        Image normals;
        computeNormalMapWith(kernel, heights, 1.3f, normals);
        benchmark::DoNotOptimize(normals.pixels);
        releasePixels(normals);
    }
    releasePixels(heights);
}

// Uses the same decoded input and the same 1.3 scale as compute, so that the two times differ only
// by the method.
void computePlainly(benchmark::State& state, std::string path) {
    Image heights = readJpeg(path.c_str());
    if (!heights.pixels) {
        state.SkipWithError("cannot decode the height map");
        return;
    }
    for (auto _ : state) {
        std::vector<std::uint8_t> normals = reference::normalMap(heights, 1.3f);
        benchmark::DoNotOptimize(normals.data());
    }
    releasePixels(heights);
}

// Keeps the console output and remembers the time per iteration of every run.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        // Failed runs and runs without iterations are left out, so main finds no entry for them. A
        // later run of the same name replaces the earlier one.
        for (const Run& run : runs)
            if (!run.error_occurred && run.iterations > 0)
                seconds[run.benchmark_name()] = run.GetAdjustedRealTime();
    }
    // Keyed by full benchmark name, such as "computeNormalMap/1024". The values are in the unit
    // set at registration, microseconds for all of them here; the ratios are valid only while that
    // unit is shared.
    std::map<std::string, double> seconds;
};

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::pair<std::string, std::string>> maps;
    std::string shipped = shippedHeightMap();
    if (!shipped.empty()) {
        maps.push_back({"shipped", shipped});
    } else {
        std::fprintf(stderr, "data/bump.jpg not found: using a generated 256 x 256 map in its place\n");
        // The generated map keeps the label "shipped", so the benchmark names and the lookups
        // after the run stay the same.
        maps.push_back({"shipped", writeHeightMap(256)});
    }
    maps.push_back({"1024", writeHeightMap(1024)});
    for (const auto& [name, path] : maps) {
        benchmark::RegisterBenchmark(("readJpegTopRowFirst/" + name).c_str(), decode, path)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("computeNormalMap/" + name).c_str(), compute, path, fastestKernel())
            ->Unit(benchmark::kMicrosecond);
        // Where SSE2 is itself the fastest kernel, this run would only repeat computeNormalMap.
        if (fastestKernel() != NormalMapKernel::Sse2 && kernelAvailable(NormalMapKernel::Sse2))
            benchmark::RegisterBenchmark(("sse2Kernel/" + name).c_str(), compute, path, NormalMapKernel::Sse2)
                ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("plainFormula/" + name).c_str(), computePlainly, path)
            ->Unit(benchmark::kMicrosecond);
    }
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const auto& map : maps) {
        const std::string& name = map.first;
        const std::string& path = map.second;
        // Gives 0 for a benchmark that was not registered, was filtered out on the command line or
        // failed. The tests for > 0 below then drop the ratio and also prevent a division by zero.
        auto time = [&](const std::string& what) {
            auto it = reporter.seconds.find(what + "/" + name);
            return it == reporter.seconds.end() ? 0.0 : it->second;
        };
        double decodeTime = time("readJpegTopRowFirst"), computeTime = time("computeNormalMap"),
               plainTime = time("plainFormula"), sse2Time = time("sse2Kernel");
        // Below 1 means the computation is quicker than the decode: 250 us against 500 us prints
        // 0.50.
        if (decodeTime > 0 && computeTime > 0)
            std::printf("%-8s computeNormalMap / readJpegTopRowFirst = %.2f", name.c_str(), computeTime / decodeTime);
        // Here computeNormalMap is the divisor, so larger is better for it: 2000 us against 250 us
        // prints 8.00.
        if (computeTime > 0 && plainTime > 0)
            std::printf("   plain formula / computeNormalMap = %.2f", plainTime / computeTime);
        if (computeTime > 0 && sse2Time > 0) std::printf("   SSE2 kernel / computeNormalMap = %.2f", sse2Time / computeTime);
        // Printed unconditionally, so each map's line is ended even when no ratio could be formed.
        std::printf("   (%s)\n", path.c_str());
    }
    benchmark::Shutdown();
    return 0;
}
