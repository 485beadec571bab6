// Saving screenshots under names of their own: racing writers, symlinks in
// the way, every name taken and a full disk, against the files left behind.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include "image/bmp_writer.h"
#include "image/screenshot_file.h"
#include "tests/image/file_size_limit.h"
#include "tests/image/image_test_support.h"

namespace {

constexpr int WIDTH = 200;
constexpr int HEIGHT = 100;

// The 54 bytes are the 14-byte file header and the 40-byte info header of a BMP; the rows follow
// at their stride, padding included.
std::size_t fileSizeOf(int width, int height) {
    return 54 + static_cast<std::size_t>(bmpRowStride(width)) * static_cast<std::size_t>(height);
}

// Padding bytes get the value too, so wholeShotValue can compare everything after the headers
// without knowing where a row ends.
Bytes filledRows(int width, int height, std::uint8_t value) {
    return Bytes(fileSizeOf(width, height) - 54, value);
}

// Pads to three digits, so 7 gives screen007.bmp; this must stay in step with the names
// saveScreenshotFile chooses.
std::string nameOf(int number) {
    char name[32];
    std::snprintf(name, sizeof name, "screen%03d.bmp", number);
    return name;
}

// Hands the folder over with its closing slash, and sets path whatever the outcome, so that a test
// of a failure can also check which name was tried.
ScreenshotResult save(const ScratchDir& dir, const Bytes& rows, std::string& path, int width = WIDTH,
                      int height = HEIGHT) {
    char buffer[4096];
    const std::string folder = dir.path() + "/";
    const ScreenshotResult result = saveScreenshotFile(folder.c_str(), width, height, rows.data(), buffer, sizeof buffer);
    path = buffer;
    return result;
}

// lstat looks at the link itself; stat would follow it, and would fail on a dangling one.
bool isSymlink(const std::string& path) {
    struct stat info {};
    return lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

// The file is a whole bitmap of the given size whose every pixel byte is one
// value; that value, or -1.
int wholeShotValue(const std::string& path, int width = WIDTH, int height = HEIGHT) {
    // The exact size is compared first, which also keeps the indexing below within the file:
    // anything shorter than the headers and rows has already returned -1.
    const Bytes file = readWholeFile(path);
    if (file.size() != fileSizeOf(width, height) || file[0] != 'B' || file[1] != 'M') return -1;
    // The header states the file size in bytes 2 to 5, lowest byte first. The top byte is widened
    // to unsigned before the shift so that it cannot run into the sign bit of an int.
    const std::uint32_t stated = file[2] | file[3] << 8 | file[4] << 16 | static_cast<std::uint32_t>(file[5]) << 24;
    if (stated != file.size()) return -1;
    for (std::size_t i = 54; i < file.size(); ++i)
        if (file[i] != file[54]) return -1;
    // The byte is unsigned, so 0xEE comes back as 238 and no pixel value can be mistaken for the
    // -1 of a bad file.
    return file[54];
}

}  // namespace

TEST(ScreenshotFile, SavesAWholeBitmapUnderTheFirstFreeName) {
    ScratchDir dir;
    // Four bytes that are no bitmap occupy the first name; they must still be there, unchanged,
    // after the save.
    writeWholeFile(dir.file("screen000.bmp"), Bytes{'k', 'e', 'e', 'p'});
    std::string path;
    const ScreenshotResult result = save(dir, filledRows(WIDTH, HEIGHT, 0x5A), path);
    ASSERT_EQ(result.outcome, ScreenshotOutcome::Saved);
    EXPECT_EQ(path, dir.file("screen001.bmp"));
    EXPECT_EQ(wholeShotValue(path), 0x5A);
    EXPECT_EQ(readWholeFile(dir.file("screen000.bmp")), (Bytes{'k', 'e', 'e', 'p'}));
    const Bytes decoded = decodeWithImageMagick(path, "rgb");
    // All three channels of every pixel hold the same byte, so this checks size and content but
    // would not notice swapped channels or rows in the wrong order.
    EXPECT_EQ(decoded, Bytes(static_cast<std::size_t>(WIDTH) * HEIGHT * 3, 0x5A)) << "ImageMagick reads it too";
}

// Two writers in one folder at the same time (two instances pressing F12):
// each shot gets a file of its own, none truncates another.
TEST(ScreenshotFile, RacingWritersEachKeepEveryShotWhole) {
    ScratchDir dir;
    constexpr int SHOTS_EACH = 200;
    const std::uint8_t values[2] = {0x11, 0xEE};
    pid_t writers[2] = {-1, -1};
    for (int which = 0; which < 2; ++which) {
        const Bytes rows = filledRows(WIDTH, HEIGHT, values[which]);
        writers[which] = fork();
        ASSERT_GE(writers[which], 0);
        if (writers[which] == 0) {
            int saved = 0;
            for (int i = 0; i < SHOTS_EACH; ++i) {
                std::string path;
                saved += save(dir, rows, path).outcome == ScreenshotOutcome::Saved;
            }
            // _exit runs no destructors or exit handlers, so the child leaves the parent's
            // ScratchDir alone and does not go on to run the remaining tests.
            _exit(saved == SHOTS_EACH ? 0 : 1);
        }
    }
    // Both writers end within a minute (a few hundred small files each).
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // The deadline is shared: time spent waiting for the first writer is taken from the second
    // one's.
    for (pid_t writer : writers) {
        int status = 0;
        pid_t ended = 0;
        // With WNOHANG, waitpid returns 0 while the child still runs, so the loop polls every 10
        // ms and leaves ended at 0 only when the time is up.
        while ((ended = waitpid(writer, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (ended == 0) {
            kill(writer, SIGKILL);
            // Collects the killed child so that no zombie stays behind; FAIL then leaves the test.
            waitpid(writer, &status, 0);
            FAIL() << "writer process " << writer << " did not end within 60 s";
        }
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a writer was refused a shot";
    }

    int found[2] = {0, 0};
    // Nothing is deleted during the race, so 400 shots that each take the first free name must
    // fill 0 to 399 without a gap.
    for (int number = 0; number < 2 * SHOTS_EACH; ++number) {
        const int value = wholeShotValue(dir.file(nameOf(number)));
        // A file of mixed bytes or the wrong length gives -1, which matches neither writer's
        // value.
        ASSERT_TRUE(value == values[0] || value == values[1]) << nameOf(number) << " is not a whole shot";
        ++found[value == values[0] ? 0 : 1];
    }
    EXPECT_EQ(found[0], SHOTS_EACH) << "shots of the first writer lost";
    EXPECT_EQ(found[1], SHOTS_EACH) << "shots of the second writer lost";
    // With 400 saves, screen400.bmp would mean that a writer claimed a name without reporting a
    // saved shot.
    EXPECT_FALSE(fileExists(dir.file(nameOf(2 * SHOTS_EACH))));
}

// A symlink named like a screenshot is an existing name: it is neither
// followed (no target created, no target overwritten) nor replaced.
TEST(ScreenshotFile, SymlinksInTheWayAreSkippedNotFollowed) {
    struct Case {
        const char* what;
        bool targetExists;
    };
    const Case cases[] = {{"dangling", false}, {"to a file", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir dir;
        const std::string target = dir.file("target.bmp");
        if (c.targetExists) writeWholeFile(target, Bytes{'m', 'i', 'n', 'e'});
        ASSERT_EQ(symlink(target.c_str(), dir.file("screen000.bmp").c_str()), 0);
        std::string path;
        ASSERT_EQ(save(dir, filledRows(WIDTH, HEIGHT, 0x33), path).outcome, ScreenshotOutcome::Saved);
        EXPECT_EQ(path, dir.file("screen001.bmp"));
        EXPECT_EQ(wholeShotValue(path), 0x33);
        EXPECT_TRUE(isSymlink(dir.file("screen000.bmp")));
        if (c.targetExists) EXPECT_EQ(readWholeFile(target), (Bytes{'m', 'i', 'n', 'e'}));
        else EXPECT_FALSE(fileExists(target)) << "the symlink's target was created";
    }
}

TEST(ScreenshotFile, EveryNameTakenOverwritesNothing) {
    ScratchDir dir;
    // 998 is the last number in use, so these 999 files exhaust the names; screen999.bmp stays
    // free on purpose and must not be taken as a way out.
    for (int number = 0; number <= 998; ++number) {
        const std::string name = nameOf(number);
        // Each file holds its own name as content, so a failed comparison below tells exactly
        // which one was changed.
        writeWholeFile(dir.file(name), Bytes(name.begin(), name.end()));
    }
    std::string path;
    EXPECT_EQ(save(dir, filledRows(WIDTH, HEIGHT, 0x44), path).outcome, ScreenshotOutcome::AllNamesTaken);
    for (int number = 0; number <= 998; ++number) {
        const std::string name = nameOf(number);
        ASSERT_EQ(readWholeFile(dir.file(name)), Bytes(name.begin(), name.end())) << name << " was overwritten";
    }
    EXPECT_FALSE(fileExists(dir.file("screen999.bmp")));
}

// Three-digit numbers from 0 to 998, the first free one each time, so that a
// name freed by deleting its file is used again.
TEST(ScreenshotFile, TakesTheFirstFreeNumberAndReusesFreedOnes) {
    const struct {
        int existingUpTo;
        const char* expected;
    } cases[] = {{-1, "screen000.bmp"}, {6, "screen007.bmp"}, {41, "screen042.bmp"}, {99, "screen100.bmp"},
                 {997, "screen998.bmp"}};
    // A tiny picture keeps the many saves cheap. It also has padded rows: two pixels take 6 bytes,
    // filled up to 8, so the file is 54 + 16 = 70 bytes.
    const Bytes rows = filledRows(2, 2, 0x21);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.existingUpTo);
        ScratchDir dir;
        // With existingUpTo at -1 the loop makes no file, which is the case of an empty folder.
        for (int number = 0; number <= c.existingUpTo; ++number) writeWholeFile(dir.file(nameOf(number)), Bytes{1});
        std::string path;
        ASSERT_EQ(save(dir, rows, path, 2, 2).outcome, ScreenshotOutcome::Saved);
        EXPECT_EQ(path, dir.file(c.expected));
        EXPECT_EQ(wholeShotValue(path, 2, 2), 0x21);
    }
    ScratchDir dir;
    for (int number = 0; number <= 2; ++number) writeWholeFile(dir.file(nameOf(number)), Bytes{1});
    writeWholeFile(dir.file("screen999.bmp"), Bytes{1});
    // Leaves a gap between 000 and 002. The first save must fill it, and the second must then pass
    // 002 and take 003.
    ASSERT_EQ(std::remove(dir.file("screen001.bmp").c_str()), 0);
    std::string path;
    ASSERT_EQ(save(dir, rows, path, 2, 2).outcome, ScreenshotOutcome::Saved);
    EXPECT_EQ(path, dir.file("screen001.bmp"));
    ASSERT_EQ(save(dir, rows, path, 2, 2).outcome, ScreenshotOutcome::Saved);
    EXPECT_EQ(path, dir.file("screen003.bmp")) << "then the next free number, whatever screen999.bmp is";
}

// A disk that fills up part-way (in the headers, in the rows, or only when the
// buffered rest is flushed at the close): the failure is reported with its
// errno and no partial file is left; once there is room again the next shot
// takes the freed name.
TEST(ScreenshotFile, FullDiskLeavesNoPartialFile) {
    // The whole file is 54 + 600 x 100 = 60054 bytes. The limits stop it at the first byte, inside
    // the 54 header bytes, about a third of the way through the file, and one byte before its end.
    const rlim_t limits[] = {0, 30, 20480, fileSizeOf(WIDTH, HEIGHT) - 1};
    for (rlim_t limit : limits) {
        SCOPED_TRACE("file size limit " + std::to_string(limit));
        ScratchDir dir;
        std::string path;
        ScreenshotResult result{};
        {
            // The limit lasts only for this inner block, so the second save below runs with room
            // again.
            FileSizeLimit full(limit);
            ASSERT_TRUE(full.isActive());
            result = save(dir, filledRows(WIDTH, HEIGHT, 0x66), path);
        }
        EXPECT_EQ(result.outcome, ScreenshotOutcome::Failed);
        // EFBIG is what a write beyond the process's file size limit reports; a disk that is
        // really full would give ENOSPC.
        EXPECT_EQ(result.error, EFBIG) << std::strerror(result.error);
        EXPECT_EQ(path, dir.file("screen000.bmp")) << "the name that could not be written";
        EXPECT_FALSE(fileExists(dir.file("screen000.bmp"))) << "a partial file is left";

        ASSERT_EQ(save(dir, filledRows(WIDTH, HEIGHT, 0x77), path).outcome, ScreenshotOutcome::Saved);
        EXPECT_EQ(path, dir.file("screen000.bmp"));
        EXPECT_EQ(wholeShotValue(path), 0x77);
    }
}

TEST(ScreenshotFile, FolderThatDoesNotExistFailsWithItsError) {
    ScratchDir dir;
    char buffer[4096];
    const std::string folder = dir.file("missing/");
    const Bytes rows = filledRows(WIDTH, HEIGHT, 0);
    const ScreenshotResult result = saveScreenshotFile(folder.c_str(), WIDTH, HEIGHT, rows.data(), buffer, sizeof buffer);
    EXPECT_EQ(result.outcome, ScreenshotOutcome::Failed);
    // Only a name that is taken moves the search on to the next number. Any other error ends it at
    // once, which is why the buffer still holds screen000.bmp.
    EXPECT_EQ(result.error, ENOENT);
    EXPECT_EQ(std::string(buffer), folder + "screen000.bmp");
    EXPECT_FALSE(fileExists(dir.file("missing")));
}
