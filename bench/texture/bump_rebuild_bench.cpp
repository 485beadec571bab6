// One press of M against the decode of the file it reads: the whole rebuild
// of the bump texture (read data/bump.jpg, compute the normal map, hand it
// to the driver, glFinish) on real Mesa, and its parts, each timed in turn
// with a plain decode of the same file (A B A B ...), so that a change in the
// machine's load falls on all alike. Prints the median of each and the
// median of the rebuild / decode ratios of the rounds.
// Usage: bench_bump_rebuild [rounds]
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "image/image_readers.h"
#include "platform/win32.h"
#include "platform/gl/gl_api.h"
#include "platform/gl/gl_capabilities.h"
#include "scene/scene.h"
#include "state/load_failed.h"
#include "tests/support/offscreen_gl.h"
#include "texture/normal_map.h"
#include "texture/texture.h"

namespace {

using Clock = std::chrono::steady_clock;

template <typename F>
double millisecondsOf(F&& work) {
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void decodeOnce() {
    Image image = readJpegTopRowFirst(BUMP_PATH);
    if (!image.pixels) {
        std::fprintf(stderr, "cannot decode %s\n", BUMP_PATH);
        std::exit(1);
    }
    releasePixels(image);
}

}  // namespace

int main(int argc, char** argv) {
    int rounds = argc > 1 ? std::atoi(argv[1]) : 300;
    if (rounds < 1) rounds = 1;
    const char* source = std::getenv("EMBM_SOURCE_DIR");
    if (chdir(source && *source ? source : EMBM_DEFAULT_SOURCE_DIR) != 0) {
        std::perror("chdir to the repository root");
        return 1;
    }
    OffscreenGL gl(64, 64);
    if (!gl.ok()) {
        std::printf("no offscreen GL (%s): nothing measured\n", gl.error().c_str());
        return 0;
    }
    if (!discoverGLCapabilities()) return 1;

    // The texture as the set-up makes it; every press then rebuilds it.
    Texture bump;
    if (!bump.buildNormalMap(BUMP_PATH, true, 1, false, 1.0f, nullptr, false) || loadFailed) return 1;
    glFinish();

    // The bumpiness that M and N step through.
    const float scales[] = {1.3f, 1.69f, 1.3f, 1.0f, 0.7692308f};
    std::vector<double> press, decode, read, normals, upload, ratios;
    for (int round = 0; round < rounds; ++round) {
        const float scale = scales[round % 5];
        const double m = millisecondsOf([&] {
            bump.buildNormalMap(BUMP_PATH, true, 1, false, scale, nullptr, false);
            glFinish();
        });
        const double d = millisecondsOf(decodeOnce);
        press.push_back(m);
        decode.push_back(d);
        ratios.push_back(m / d);

        // The parts, the same way one after another.
        Image heights;
        read.push_back(millisecondsOf([&] { heights = readJpeg(BUMP_PATH); }));
        Image map;
        normals.push_back(millisecondsOf([&] { computeNormalMap(heights, scale, map, 4); }));
        releasePixels(heights);
        Texture& target = bump;
        releasePixels(target.image);
        target.image = map;
        upload.push_back(millisecondsOf([&] {
            target.update2D(true, 1, false);
            glFinish();
        }));
        releasePixels(target.image);
    }
    if (loadFailed) return 1;

    std::printf("renderer: %s, %d rounds, %s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)), rounds,
                BUMP_PATH);
    std::printf("  one M press (read, normal map, upload, glFinish)  %7.3f ms\n", median(press));
    std::printf("    read (decode into bottom-up rows)               %7.3f ms\n", median(read));
    std::printf("    normal map                                      %7.3f ms\n", median(normals));
    std::printf("    upload to the existing texture, glFinish        %7.3f ms\n", median(upload));
    std::printf("  decode of the file                                %7.3f ms\n", median(decode));
    std::printf("M press / decode = %.2f   (min %.2f, max %.2f; aim: at most 1.5)\n", median(ratios),
                *std::min_element(ratios.begin(), ratios.end()), *std::max_element(ratios.begin(), ratios.end()));
    std::printf("row: | one M press / decode of bump.jpg (bench_bump_rebuild) | %.2f (%.2f ms / %.2f ms) | <= 1.5 |\n",
                median(ratios), median(press), median(decode));
    return 0;
}
