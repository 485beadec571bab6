// Choosing the reader from the file name.
#include <gtest/gtest.h>
#include <sys/inotify.h>

#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "image/image_readers.h"
#include "tests/image/image_test_support.h"

namespace {

// extensionOf looks for the last dot in the whole string and gives slashes no special treatment,
// so "dir.d/file" yields "d/fi". A name without a dot, or with nothing after the last one, yields
// an empty string.
TEST(ExtensionOf, TakesAtMostFourLowercasedCharactersAfterTheLastDot) {
    const struct {
        const char* path;
        const char* extension;
    } cases[] = {
        {"data/font.bmp", "bmp"},       {"data/base.JPG", "jpg"},     {"a/b.JPEG", "jpeg"},
        {"x.TgA", "tga"},               {"archive.tar.gz", "gz"},     {"pic.jpeg2000", "jpeg"},
        {"no_extension", ""},           {"ends.with.dot.", ""},       {"dir.d/file", "d/fi"},
        {"MiXeD.Bmp", "bmp"},           {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // Filled with non-zero bytes so that a missing terminator shows up in the comparison. Four
        // characters and the terminator use all five bytes, as with "pic.jpeg2000", cut to "jpeg".
        char out[5] = {'x', 'x', 'x', 'x', 'x'};
        extensionOf(c.path, out);
        EXPECT_STREQ(out, c.extension);
    }
}

// Writes one valid file of each kind (a 2 x 1 BMP, a 2 x 1 TGA and a JPEG
// made by ImageMagick) under names with misleading and honest extensions.
TEST(ReadImageByExtension, TheExtensionAloneSelectsTheReader) {
    requireImageMagick();
    ScratchDir dir;
    // The JPEG is 5 pixels wide and the BMP 2, so the width alone tells which picture was decoded.
    const std::string jpeg = dir.file("source.jpg");
    ASSERT_TRUE(run("convert -size 5x3 xc:red JPEG:" + shellQuoted(jpeg)));
    const Bytes jpegBytes = readWholeFile(jpeg);
    const std::string bmp = dir.file("source.bmp");
    ASSERT_TRUE(run("convert -size 2x1 xc:blue -type TrueColor BMP3:" + shellQuoted(bmp)));
    const Bytes bmpBytes = readWholeFile(bmp);

    const struct {
        const char* name;
        const Bytes* content;
        int expectedWidth;  // 0: empty Image
    } cases[] = {
        {"upper.BMP", &bmpBytes, 2},  {"lower.bmp", &bmpBytes, 2},  {"photo.JPEG", &jpegBytes, 5},
        {"photo.jpg", &jpegBytes, 5}, {"photo.Jpg", &jpegBytes, 5}, {"bitmap.jpg", &bmpBytes, 0},
        {"photo.bmp", &jpegBytes, 0}, {"photo.png", &jpegBytes, 0}, {"photo", &jpegBytes, 0},
        {"photo.jpe", &jpegBytes, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.file(c.name);
        writeWholeFile(path, *c.content);
        char extension[5];
        extensionOf(path.c_str(), extension);
        // The holder frees the pixels at the end of each round, also when the ASSERT below leaves
        // the test early.
        ImageHolder image(readImageByExtension(path.c_str(), extension));
        // Zero marks two kinds of refusal: an extension no reader answers to, such as "jpe", and a
        // reader given the other format's bytes, which must not fall back on the content.
        if (c.expectedWidth == 0) {
            EXPECT_EQ(image.image.pixels, nullptr);
        } else {
            ASSERT_NE(image.image.pixels, nullptr);
            EXPECT_EQ(image.image.width, c.expectedWidth);
        }
    }
}

TEST(ReadImageByExtension, UnknownExtensionsDoNotTouchTheFile) {
    // inotify reports every opening of the file, whether or not the reader
    // then takes it.
    ScratchDir dir;
    const std::string path = dir.file("picture.png");
    // Not a valid BMP, so even the "bmp" reader returns no pixels. The null result therefore can't
    // tell an opened file from an ignored one; the watch does.
    const Bytes content(200, 'B');
    {
        std::FILE* file = std::fopen(path.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fwrite(content.data(), 1, content.size(), file);
        std::fclose(file);
    }
    const int watcher = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watcher, 0);
    // Added only after the file is written and closed, otherwise the test's own fopen would count
    // as an opening.
    ASSERT_GE(inotify_add_watch(watcher, path.c_str(), IN_OPEN | IN_ACCESS), 0);
    // Empties the event queue, so each call answers for the time since the previous one.
    // IN_NONBLOCK makes read fail on an empty queue, which ends the loop instead of hanging the
    // test.
    auto touched = [&] {
        alignas(inotify_event) char buffer[4096];
        bool any = false;
        while (read(watcher, buffer, sizeof buffer) > 0) any = true;
        return any;
    };

    // "BMP" is refused because lowercasing is extensionOf's work, and "jp" and "tgaa" because near
    // matches don't count.
    for (const char* extension : {"png", "", "BMP", "jp", "tgaa"}) {
        SCOPED_TRACE(extension);
        EXPECT_EQ(readImageByExtension(path.c_str(), extension).pixels, nullptr);
    }
    EXPECT_FALSE(touched()) << "a reader opened the file";

    // The same probe notices a reader that does open it.
    EXPECT_EQ(readImageByExtension(path.c_str(), "bmp").pixels, nullptr);
    // Without this check, a watch that never reported anything would let the expectation above
    // pass.
    EXPECT_TRUE(touched());
    close(watcher);
}

}  // namespace
