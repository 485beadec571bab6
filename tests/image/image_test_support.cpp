/*
 * Gives the image tests scratch files on disk, pixel blocks as plain byte vectors, and reference
 * pixels from ImageMagick. A typical test writes a picture under a ScratchDir, decodes it with
 * decodeWithImageMagick and compares the result with pixelsOf the reader's Image, going through
 * reverseRows where the row order differs. Paths pass through shellQuoted before run hands the
 * command to the shell.
 */
#include "tests/image/image_test_support.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

ScratchDir::ScratchDir() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/embm-image-XXXXXX";
    // mkdtemp overwrites the XXXXXX in place, so it needs a writable, null-terminated copy. If it
    // fails, root stays empty and the destructor removes nothing.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (mkdtemp(buffer.data())) root = buffer.data();
}

ScratchDir::~ScratchDir() {
    if (!root.empty()) run("rm -rf " + shellQuoted(root));
}

Bytes readWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeWholeFile(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

bool fileExists(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

Image makeImage(std::int32_t width, std::int32_t height, std::int32_t bytesPerPixel, const Bytes& bytes, bool bgr) {
    Image image;
    image.width = width;
    image.height = height;
    image.bytesPerPixel = bytesPerPixel;
    image.bgr = bgr;
    image.pixels = new std::uint8_t[bytes.size() ? bytes.size() : 1];
    if (!bytes.empty()) std::memcpy(image.pixels, bytes.data(), bytes.size());
    return image;
}

Bytes pixelsOf(const Image& image) {
    if (!image.pixels || image.width <= 0 || image.height <= 0 || image.bytesPerPixel <= 0) return {};
    const std::size_t size = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) *
                             static_cast<std::size_t>(image.bytesPerPixel);
    return Bytes(image.pixels, image.pixels + size);
}

Bytes reverseRows(const Bytes& bytes, std::size_t rowBytes) {
    Bytes out;
    out.reserve(bytes.size());
    // Leading bytes that do not fill a row are dropped: 7 bytes in rows of 3 give bytes 4 to 6,
    // then 1 to 3. The rowBytes test keeps a zero from looping forever.
    for (std::size_t end = bytes.size(); end >= rowBytes && rowBytes > 0; end -= rowBytes) {
        out.insert(out.end(), bytes.begin() + static_cast<std::ptrdiff_t>(end - rowBytes),
                   bytes.begin() + static_cast<std::ptrdiff_t>(end));
    }
    return out;
}

bool run(const std::string& command) {
    return std::system(command.c_str()) == 0;
}

std::string shellQuoted(const std::string& text) {
    std::string out = "'";
    for (char c : text) {
        // Closes the quote, adds an escaped one and reopens: it's becomes 'it'\''s'.
        if (c == '\'') out += "'\\''";
        else out += c;
    }
    return out + "'";
}

void requireImageMagick() {
    ASSERT_TRUE(run("convert -version >/dev/null 2>&1"))
        << "ImageMagick's convert is required by this test (the independent decoder); install imagemagick";
}

Bytes decodeWithImageMagick(const std::string& path, const std::string& format) {
    const std::string out = path + "." + format;
    if (!run("convert " + shellQuoted(path) + " -auto-orient -depth 8 " + format + ":" + shellQuoted(out))) return {};
    Bytes bytes = readWholeFile(out);
    std::remove(out.c_str());
    return bytes;
}

std::size_t frameHeaderOffset(const Bytes& jpeg) {
    std::size_t at = 2;
    while (at + 4 <= jpeg.size() && jpeg[at] == 0xFF) {
        const int marker = jpeg[at + 1];
        if (marker == 0xC0 || marker == 0xC1 || marker == 0xC2) return at;
        // The segment length counts its own two bytes but not the marker's, so length 16 at offset
        // 2 leads to offset 20.
        at += 2 + static_cast<std::size_t>((jpeg[at + 2] << 8) | jpeg[at + 3]);
    }
    return 0;
}
