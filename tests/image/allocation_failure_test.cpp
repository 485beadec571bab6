// Exhausted memory: with the address space capped just above what the
// process already uses, every operation and reader that needs a new block
// must give an empty Image (or leave its Image as it was) instead of
// failing. Runs in a forked child so the cap stays there.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include <sys/resource.h>
#include <unistd.h>

#include "image/image.h"
#include "image/image_readers.h"
#include "tests/image/image_test_support.h"

#if defined(__SANITIZE_ADDRESS__)
#define EMBM_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define EMBM_UNDER_ASAN 1
#endif
#endif

namespace {

#ifdef EMBM_UNDER_ASAN

TEST(AllocationFailure, OperationsAndReadersGiveEmptyImagesWhenMemoryRunsOut) {
    GTEST_SKIP() << "AddressSanitizer reserves the address space this test caps";
}

#else

constexpr int WIDTH = 4096;
constexpr int HEIGHT = 1024;  // 12 MiB at three bytes per pixel

// A file of `header` followed by zero bytes up to `size`, made without
// holding the data in memory.
void writeSparseFile(const std::string& path, const Bytes& header, long size) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(header.data(), 1, header.size(), file);
    ASSERT_EQ(ftruncate(fileno(file), size), 0);
    std::fclose(file);
}

Bytes bmpHeader(int width, int height) {
    Bytes h(54, 0);
    auto put32 = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) h[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
    };
    h[0] = 'B';
    h[1] = 'M';
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<std::uint32_t>(width));
    put32(22, static_cast<std::uint32_t>(height));
    h[26] = 1;
    h[28] = 24;
    return h;
}

Bytes tgaHeader(int width, int height) {
    Bytes h(18, 0);
    h[2] = 2;
    h[12] = static_cast<std::uint8_t>(width);
    h[13] = static_cast<std::uint8_t>(width >> 8);
    h[14] = static_cast<std::uint8_t>(height);
    h[15] = static_cast<std::uint8_t>(height >> 8);
    h[16] = 24;
    return h;
}

// Caps the address space a little above the current size.
bool capAddressSpace() {
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (!statm) return false;
    unsigned long pages = 0;
    const bool got = std::fscanf(statm, "%lu", &pages) == 1;
    std::fclose(statm);
    if (!got) return false;
    const rlim_t limit = static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + (2u << 20);
    rlimit cap{limit, limit};
    return setrlimit(RLIMIT_AS, &cap) == 0;
}

// The child's checks; each failure is named on the error stream and the
// exit status counts them.
int failures = 0;
void check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "failed: %s\n", what);
        ++failures;
    }
}

void runUnderCap(Image& big, const std::string& bmp, const std::string& tga, const std::string& jpeg) {
    if (!capAddressSpace()) {
        std::fprintf(stderr, "could not cap the address space\n");
        _exit(100);
    }
    std::uint8_t* const before = big.pixels;
    const std::uint8_t corner = big.pixels[0];

    Image small;
    std::uint8_t four[4] = {1, 2, 3, 4};
    small.bytesPerPixel = 1;
    small.width = 2;
    small.height = 2;
    small.pixels = four;
    Image resampled = resampleBilinear(small, WIDTH, 4 * HEIGHT);
    check(resampled.pixels == nullptr && resampled.width == WIDTH, "resampleBilinear output block");
    // The output fits, the single-precision copy of the source does not.
    Image shrunk = resampleBilinear(big, 2, 2);
    check(shrunk.pixels == nullptr, "resampleBilinear working copy");
    check(halveWidth(big).pixels == nullptr, "halveWidth");
    check(halveHeight(big).pixels == nullptr, "halveHeight");
    check(halveBoth(big).pixels == nullptr, "halveBoth");

    flipRows(big);
    check(big.pixels == before && big.pixels[0] == corner, "flipRows leaves the Image");
    rotate180(big);
    check(big.pixels == before && big.pixels[0] == corner, "rotate180 leaves the Image");

    check(readBmp(bmp.c_str()).pixels == nullptr, "readBmp");
    check(readTga(tga.c_str()).pixels == nullptr, "readTga");
    check(readJpeg(jpeg.c_str()).pixels == nullptr, "readJpeg");
    _exit(failures);
}

TEST(AllocationFailure, OperationsAndReadersGiveEmptyImagesWhenMemoryRunsOut) {
    requireImageMagick();
    ScratchDir dir;
    const std::string bmp = dir.file("big.bmp");
    const std::string tga = dir.file("big.tga");
    const std::string jpeg = dir.file("big.jpg");
    writeSparseFile(bmp, bmpHeader(WIDTH, HEIGHT), 54L + WIDTH * 3L * HEIGHT);
    writeSparseFile(tga, tgaHeader(WIDTH, HEIGHT), 18L + WIDTH * 3L * HEIGHT);
    ASSERT_TRUE(run("convert -size " + std::to_string(WIDTH) + "x" + std::to_string(HEIGHT) + " xc:gray JPEG:" +
                    shellQuoted(jpeg)));

    // The files read without the cap.
    {
        ImageHolder fine(readBmp(bmp.c_str()));
        ASSERT_NE(fine.image.pixels, nullptr);
    }

    Image big;
    big.bytesPerPixel = 3;
    big.width = WIDTH;
    big.height = HEIGHT;
    big.pixels = new std::uint8_t[static_cast<std::size_t>(WIDTH) * HEIGHT * 3];
    std::memset(big.pixels, 0, static_cast<std::size_t>(WIDTH) * HEIGHT * 3);
    big.pixels[0] = 42;

    ::testing::FLAGS_gtest_death_test_style = "fast";
    EXPECT_EXIT(runUnderCap(big, bmp, tga, jpeg), ::testing::ExitedWithCode(0), "");
    releasePixels(big);
}

#endif

}  // namespace
