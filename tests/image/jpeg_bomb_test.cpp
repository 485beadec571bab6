// Progressive JPEG files that would make the reader invent a large picture
// from a few bytes, or pass over its coefficients thousands of times: they
// are refused, and refused before the memory is taken. A sound progression
// decodes up to the scan limit; ImageMagick decodes the same files, so that
// a refusal is the reader's choice and not a broken fixture.
#include <gtest/gtest.h>

#include <string>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "image/image_readers.h"
#include "image/jpeg_limits.h"
#include "tests/image/image_test_support.h"
#include "tests/image/progressive_jpeg_maker.h"

namespace {

struct ReadOutcome {
    bool decoded;
    long peakGrowthKiB;  // of the reading process's resident memory
};

// readJpeg in a child process, whose peak resident memory starts at what it
// shares with this one: its growth is what the reading took. The child's
// alarm bounds the wait for it (a reader that hangs is killed).
ReadOutcome readInChild(const std::string& path) {
    int results[2];
    if (pipe(results) != 0) ADD_FAILURE() << "no pipe";
    const pid_t child = fork();
    if (child == 0) {
        alarm(120);
        rusage before{};
        getrusage(RUSAGE_SELF, &before);
        Image image = readJpeg(path.c_str());
        rusage after{};
        getrusage(RUSAGE_SELF, &after);
        const ReadOutcome outcome{image.pixels != nullptr, after.ru_maxrss - before.ru_maxrss};
        releasePixels(image);
        const bool written = write(results[1], &outcome, sizeof outcome) == static_cast<ssize_t>(sizeof outcome);
        _exit(written ? 0 : 1);
    }
    close(results[1]);
    ReadOutcome outcome{true, -1};
    const bool got = read(results[0], &outcome, sizeof outcome) == static_cast<ssize_t>(sizeof outcome);
    close(results[0]);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(got && WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "the reading child did not report (killed by its 120 s alarm or crashed), status " << status;
    return outcome;
}

TEST(JpegBombs, FilesOfAFewBytesPerScanAreRefusedWithoutTakingTheirMemory) {
    ScratchDir dir;
    const struct {
        const char* name;
        unsigned side;
        int repeatedScans;
    } bombs[] = {
        // 256 MiB of pixels and 512 MiB of coefficients announced.
        {"16384 x 16384, 1000 scans (11 KB)", 16384, 1000},
        {"16384 x 16384, 10000 scans (110 KB)", 16384, 10000},
        // Within the size limits, every scan running out of data.
        {"1024 x 1024, 10000 scans", 1024, 10000},
        // Every scan's data complete: only the number of scans is wrong.
        {"16 x 16, 3000 scans", 16, 3000},
    };
    for (const auto& bomb : bombs) {
        SCOPED_TRACE(bomb.name);
        const std::string path = dir.file("bomb.jpg");
        writeWholeFile(path, progressiveGreyJpeg(bomb.side, bomb.side, repeatedAcScans(bomb.repeatedScans)));
        const ReadOutcome outcome = readInChild(path);
        EXPECT_FALSE(outcome.decoded);
        EXPECT_GE(outcome.peakGrowthKiB, 0);
        EXPECT_LT(outcome.peakGrowthKiB, 32 * 1024) << "KiB taken while reading";
    }
}

TEST(JpegBombs, ScansOutOfOrderAreRefusedEvenWhenTheirDataAreComplete) {
    // 8 x 8: one 0x00 byte carries all of each scan's data.
    requireImageMagick();
    ScratchDir dir;
    const struct {
        const char* name;
        std::vector<ProgressiveScan> scans;
    } files[] = {
        {"an AC refinement of a bit never sent", {{0, 0, 0, 0}, {1, 63, 1, 0}}},
        {"a DC refinement of a bit never sent", {{0, 0, 0, 1}, {0, 0, 3, 2}}},
        {"AC before DC", {{1, 63, 0, 0}, {0, 0, 0, 0}}},
    };
    for (const auto& file : files) {
        SCOPED_TRACE(file.name);
        const std::string path = dir.file("bogus.jpg");
        writeWholeFile(path, progressiveGreyJpeg(8, 8, file.scans));
        ImageHolder image(readJpeg(path.c_str()));
        EXPECT_EQ(image.image.pixels, nullptr);
    }
}

TEST(JpegBombs, ASoundProgressionDecodesUpToTheScanLimit) {
    requireImageMagick();
    ScratchDir dir;
    const struct {
        int scans;
        bool decodes;
    } cases[] = {{1, true}, {MAX_JPEG_SCANS, true}, {MAX_JPEG_SCANS + 1, false}, {64 * 14, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.scans) + " scans");
        const std::string path = dir.file("sound.jpg");
        writeWholeFile(path, progressiveGreyJpeg(8, 8, bitByBitScans(c.scans)));
        const Bytes reference = decodeWithImageMagick(path, "gray");
        ASSERT_EQ(reference.size(), 64u) << "ImageMagick reads the file";
        ImageHolder image(readJpeg(path.c_str()));
        if (c.decodes) {
            ASSERT_NE(image.image.pixels, nullptr);
            EXPECT_EQ(pixelsOf(image.image), reference);
        } else {
            EXPECT_EQ(image.image.pixels, nullptr);
        }
    }
}

}  // namespace
