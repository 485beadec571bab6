// Choosing the reader from the file name.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "image/image_readers.h"
#include "tests/image/image_test_support.h"

namespace {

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
        ImageHolder image(readImageByExtension(path.c_str(), extension));
        if (c.expectedWidth == 0) {
            EXPECT_EQ(image.image.pixels, nullptr);
        } else {
            ASSERT_NE(image.image.pixels, nullptr);
            EXPECT_EQ(image.image.width, c.expectedWidth);
        }
    }
}

TEST(ReadImageByExtension, UnknownExtensionsDoNotTouchTheFile) {
    // A FIFO holding a bitmap: any reader that opens it takes bytes out of
    // the pipe, which the test sees afterwards. Our end is open for reading
    // and writing, so an open by a reader does not block.
    ScratchDir dir;
    const std::string fifo = dir.file("pipe.png");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const int pipeEnd = open(fifo.c_str(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(pipeEnd, 0);
    const Bytes content(200, 'B');
    auto fill = [&] { ASSERT_EQ(write(pipeEnd, content.data(), content.size()), static_cast<ssize_t>(content.size())); };
    auto drained = [&] {
        std::uint8_t buffer[512];
        const ssize_t got = read(pipeEnd, buffer, sizeof buffer);
        return got < 0 ? 0 : static_cast<std::size_t>(got);
    };

    fill();
    for (const char* extension : {"png", "", "BMP", "jp", "tgaa"}) {
        SCOPED_TRACE(extension);
        EXPECT_EQ(readImageByExtension(fifo.c_str(), extension).pixels, nullptr);
    }
    EXPECT_EQ(drained(), content.size()) << "a reader opened the file";

    // The same probe notices a reader that does open it.
    fill();
    EXPECT_EQ(readImageByExtension(fifo.c_str(), "bmp").pixels, nullptr);
    EXPECT_LT(drained(), content.size());
    close(pipeEnd);
}

}  // namespace
