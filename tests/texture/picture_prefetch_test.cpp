// The read-ahead on its own: how often a file is handed out, a picture of its
// own for each loader, the fallback read only for a file that gives no
// picture, and nothing left to take (and no thread joinable) once finished.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "image/bmp_writer.h"
#include "texture/mip_chain.h"
#include "texture/picture_prefetch.h"
#include "tests/support/non_regular_files.h"
#include "tests/support/process_threads.h"
#include "texture/texture_upload.h"

namespace {

// Every test gets a new directory with a 3 x 2 picture, a 4 x 4 picture and a file that can't be
// decoded, plus a read-ahead of its own. Tests call start and take directly, then compare the
// result with readNow, which reads the same file without the read-ahead.
class PicturePrefetchTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the X's, so this has to be a writable array, and dir
        // can be set only after the call.
        char pattern[] = "/tmp/embm-prefetch-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        writePicture("a.bmp", 3, 2, 10);
        writePicture("b.bmp", 4, 4, 90);
        std::FILE* broken = std::fopen(file("broken.bmp").c_str(), "wb");
        ASSERT_NE(broken, nullptr);
        // These 23 characters begin with a bitmap's signature but are shorter than its 14-byte
        // file header and 40-byte info header, so the file opens and still can't give a picture.
        std::fputs("BM but nothing after it", broken);
        std::fclose(broken);
    }
    void TearDown() override {
        // Goes before the removal, so that no reading thread is still at work in the directory
        // while it is deleted.
        prefetch.finish();
        std::string command = "rm -rf '" + dir + "'";
        if (std::system(command.c_str()) != 0) ADD_FAILURE() << "could not remove " << dir;
    }
    std::string file(const char* name) const { return dir + "/" + name; }
    // Byte i is seed + 7 * i, cut to eight bits: with seed 90, byte 23 is 251 and byte 24 is 258 -
    // 256 = 2. The two seeds make a.bmp and b.bmp differ from their first byte on, so a mix-up
    // between them shows.
    void writePicture(const char* name, int width, int height, int seed) {
        Image image;
        image.bytesPerPixel = 3;
        image.width = width;
        image.height = height;
        image.pixels = new std::uint8_t[width * height * 3];
        for (int i = 0; i < width * height * 3; ++i) image.pixels[i] = static_cast<std::uint8_t>(seed + 7 * i);
        writeBmp(image, file(name).c_str());
        releasePixels(image);
    }
    // The pixels of a picture as the texture operations would read it now.
    static std::string bytesOf(const Image& image) {
        if (!image.pixels) return "";
        // The length is passed because pixel bytes may be zero, which would end a plain C string
        // early.
        return std::string(reinterpret_cast<const char*>(image.pixels),
                           static_cast<std::size_t>(image.width * image.height * image.bytesPerPixel));
    }
    // The expected bytes, read from the file itself. The active read-ahead is set aside during the
    // read and put back afterwards; otherwise this read could use up one of the announced uses.
    std::string readNow(const char* name) {
        PicturePrefetch* active = activePicturePrefetch;
        activePicturePrefetch = nullptr;
        Image image = readTexturePicture(file(name).c_str(), "bmp");
        activePicturePrefetch = active;
        std::string bytes = bytesOf(image);
        releasePixels(image);
        return bytes;
    }

    std::string dir;
    PicturePrefetch prefetch;
};

TEST_F(PicturePrefetchTest, EachFileIsHandedOutAsOftenAsAnnouncedEachLoaderItsOwnPicture) {
    const std::string a = file("a.bmp"), b = file("b.bmp");
    // The number is how many loaders will ask: a.bmp can be taken twice and b.bmp once, and the
    // next take of each must return false.
    PicturePrefetch::Request requests[] = {{a.c_str(), 2}, {b.c_str(), 1}};
    prefetch.start(requests, 2);
    Image first, second, third, onlyB;
    ASSERT_TRUE(prefetch.take(a.c_str(), first));
    ASSERT_TRUE(prefetch.take(a.c_str(), second));
    EXPECT_FALSE(prefetch.take(a.c_str(), third)) << "a third loader reads the file itself";
    ASSERT_TRUE(prefetch.take(b.c_str(), onlyB));
    EXPECT_FALSE(prefetch.take(b.c_str(), third));
    // Both pictures are released separately below, so a shared block would be freed twice.
    EXPECT_NE(first.pixels, second.pixels) << "each loader owns its block";
    EXPECT_EQ(first.width, 3);
    EXPECT_EQ(first.height, 2);
    EXPECT_EQ(bytesOf(first), readNow("a.bmp"));
    EXPECT_EQ(bytesOf(second), readNow("a.bmp"));
    EXPECT_EQ(bytesOf(onlyB), readNow("b.bmp"));
    EXPECT_FALSE(prefetch.take(file("c.bmp").c_str(), third)) << "a file never asked for";
    releasePixels(first);
    releasePixels(second);
    releasePixels(onlyB);
}

// Asked for, every use of a power-of-two picture comes with its own copy of
// the picture's lower levels, the levels the upload would make; a picture of
// other sides comes without, and so does a use whose loader does not ask.
TEST_F(PicturePrefetchTest, LowerLevelsComeWithEveryUseOfAPowerOfTwoPicture) {
    const std::string a = file("a.bmp"), b = file("b.bmp");
    // The fields are path, uses, fallback path, fallback uses and whether lower levels are wanted.
    // b.bmp has three uses: two taken with levels and one without.
    PicturePrefetch::Request requests[] = {{a.c_str(), 1, nullptr, 0, true}, {b.c_str(), 3, nullptr, 0, true}};
    prefetch.start(requests, 2);

    Image oddSides;
    ReadAheadLevels oddLevels;
    ASSERT_TRUE(prefetch.take(a.c_str(), oddSides, &oddLevels));
    EXPECT_EQ(oddLevels.chain, nullptr) << "3 x 2 is fitted before its levels are made";

    Image pictures[2];
    ReadAheadLevels levels[2];
    for (int use = 0; use < 2; ++use) ASSERT_TRUE(prefetch.take(b.c_str(), pictures[use], &levels[use]));
    Image third;
    ASSERT_TRUE(prefetch.take(b.c_str(), third)) << "a loader that takes no levels";
    // Each chain is deleted on its own below, so the two uses may not share one.
    ASSERT_NE(levels[0].chain, levels[1].chain);
    std::uint8_t* made = makeMipChain(pictures[0]);
    ASSERT_NE(made, nullptr);
    const std::size_t bytes = mipChainBytes(4, 4, 3);
    for (int use = 0; use < 2; ++use) {
        ASSERT_NE(levels[use].chain, nullptr) << use;
        EXPECT_EQ(std::memcmp(levels[use].chain, made, bytes), 0) << use;
        // Taking passes the chain from the record to the caller, which is why the test frees it
        // with delete[].
        std::uint8_t* taken = takeLevelsFor(levels[use], pictures[use]);
        EXPECT_NE(taken, nullptr) << use << ": the levels belong to the picture handed out with them";
        delete[] taken;
    }
    delete[] made;
    // The list holds addresses because a braced list of Images would hold const copies, not the
    // pictures to be released.
    for (Image* picture : {&oddSides, &pictures[0], &pictures[1], &third}) releasePixels(*picture);
}

// A file that gives no picture is handed out empty, as reading it would give.
TEST_F(PicturePrefetchTest, MissingAndBrokenFilesAreHandedOutEmpty) {
    const std::string missing = file("missing.bmp"), broken = file("broken.bmp");
    PicturePrefetch::Request requests[] = {{missing.c_str(), 1}, {broken.c_str(), 1}};
    prefetch.start(requests, 2);
    // The braced list copies both strings, so path.c_str() is a different address from the one in
    // the request: take has to find the file by its text.
    for (const std::string& path : {missing, broken}) {
        Image image;
        image.pixels = reinterpret_cast<std::uint8_t*>(&image);  // must be overwritten
        // True means that an announced use was handed out, not that there is a picture; the caller
        // has to look at pixels for that.
        ASSERT_TRUE(prefetch.take(path.c_str(), image)) << path;
        EXPECT_EQ(image.pixels, nullptr) << path;
    }
}

// Each case announces one use of the main file and two of b.bmp as its fallback. With a.bmp the
// main picture is there and b.bmp can't be taken at all; with the missing or broken file the main
// picture is empty and b.bmp can be taken twice.
TEST_F(PicturePrefetchTest, FallbackIsReadOnlyForAFileThatGivesNoPicture) {
    const std::string a = file("a.bmp"), b = file("b.bmp"), missing = file("missing.bmp"),
                      broken = file("broken.bmp");
    struct Case {
        const std::string& path;
        bool fallbackServed;
    } cases[] = {{a, false}, {missing, true}, {broken, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        PicturePrefetch::Request request{c.path.c_str(), 1, b.c_str(), 2};
        // The same read-ahead is started again for each case, so uses announced by an earlier case
        // must not count in this one.
        prefetch.start(&request, 1);
        Image mainPicture, fallback, again;
        ASSERT_TRUE(prefetch.take(c.path.c_str(), mainPicture));
        EXPECT_EQ(mainPicture.pixels != nullptr, !c.fallbackServed);
        EXPECT_EQ(prefetch.take(b.c_str(), fallback), c.fallbackServed);
        if (c.fallbackServed) {
            EXPECT_EQ(bytesOf(fallback), readNow("b.bmp"));
            ASSERT_TRUE(prefetch.take(b.c_str(), again));
            EXPECT_EQ(bytesOf(again), readNow("b.bmp"));
        }
        // Some of these may hold nothing: in the a.bmp case, fallback and again were never filled.
        releasePixels(mainPicture);
        releasePixels(fallback);
        releasePixels(again);
    }
}

// Finishing joins every thread and forgets every picture; a new start
// finishes the one before it.
TEST_F(PicturePrefetchTest, FinishAndRestartLeaveNothingToTake) {
    const std::string a = file("a.bmp"), b = file("b.bmp");
    PicturePrefetch::Request first[] = {{a.c_str(), 1}, {b.c_str(), 1}};
    prefetch.start(first, 2);
    // b.bmp is in both lists and a.bmp only in the first, so a successful take of a.bmp could only
    // come from the old start.
    PicturePrefetch::Request second[] = {{b.c_str(), 1}};
    prefetch.start(second, 1);
    Image image;
    EXPECT_FALSE(prefetch.take(a.c_str(), image)) << "the first start's file is gone";
    EXPECT_LE(prefetch.runningThreads(), 1);
    prefetch.finish();
    EXPECT_EQ(prefetch.runningThreads(), 0);
    // The second start's use of b.bmp was never taken, so this take fails because of finish and
    // not because the uses ran out. The image stays as it was constructed.
    EXPECT_FALSE(prefetch.take(b.c_str(), image));
    EXPECT_EQ(image.pixels, nullptr);
}

// The texture operations take from the active read-ahead first: a file
// removed after its decoding still gives its picture, once.
TEST_F(PicturePrefetchTest, TexturePicturesComeFromTheActiveReadAhead) {
    const std::string a = file("a.bmp");
    // Read before the file is removed, since there is nothing left to compare with later.
    const std::string expected = readNow("a.bmp");
    const int before = threadsOfThisProcess();
    PicturePrefetch::Request request{a.c_str(), 1};
    prefetch.start(&request, 1);
    // Waits for the decoding without taking the picture: polls until the thread count is back to
    // what it was before start, for at most 500 x 10 ms, about five seconds. Removing the file
    // sooner could leave the reading thread with nothing to open.
    for (int i = 0; i < 500 && threadsOfThisProcess() > before; ++i) usleep(10000);
    ASSERT_EQ(unlink(a.c_str()), 0);
    // Set only around the two reads and cleared before the checks, so the global pointer doesn't
    // outlast the fixture's member it points to.
    activePicturePrefetch = &prefetch;
    // The order matters: the first read uses up the single announced use, so the second has to go
    // to the disk.
    Image fromAhead = readTexturePicture(a.c_str(), "bmp");
    Image fromFile = readTexturePicture(a.c_str(), "bmp");
    activePicturePrefetch = nullptr;
    EXPECT_EQ(bytesOf(fromAhead), expected);
    EXPECT_EQ(fromFile.pixels, nullptr) << "the second ask reads the removed file";
    releasePixels(fromAhead);
}

// A picture that is not a regular file (a FIFO no one writes, a directory,
// /dev/zero) is read ahead as a file that cannot be read: its thread comes
// back at once, the fallback is read in its place, and neither taking it nor
// finishing waits.
TEST_F(PicturePrefetchTest, NonRegularFilesNeitherBlockNorEndlesslyRead) {
    const std::string fallback = file("b.bmp");
    const std::string expected = readNow("b.bmp");
    int made = 0;
    for (const non_regular::Kind& kind : non_regular::KINDS) {
        SCOPED_TRACE(kind.what);
        const std::string path = file(("odd" + std::to_string(made++) + ".bmp").c_str());
        kind.make(path);
        PicturePrefetch::Request request{path.c_str(), 1, fallback.c_str(), 1};
        Image main, replacement;
        bool tookMain = false, tookFallback = false;
        ASSERT_TRUE(non_regular::withinBound(
            [&] {
                prefetch.start(&request, 1);
                tookMain = prefetch.take(path.c_str(), main);
                tookFallback = prefetch.take(fallback.c_str(), replacement);
                prefetch.finish();
            },
            path));
        EXPECT_TRUE(tookMain);
        EXPECT_EQ(main.pixels, nullptr);
        EXPECT_TRUE(tookFallback);
        EXPECT_EQ(bytesOf(replacement), expected);
        releasePixels(main);
        releasePixels(replacement);
    }
}

}  // namespace
