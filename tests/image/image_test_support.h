// Helpers of the image tests: scratch directories, whole-file I/O, pixel
// blocks as byte vectors and ImageMagick as the independent decoder.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "image/image.h"

using Bytes = std::vector<std::uint8_t>;

// A fresh directory under $TMPDIR (or /tmp), removed with its files.
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::string& path() const { return root; }
    std::string file(const std::string& name) const { return root + "/" + name; }

private:
    std::string root;
};

Bytes readWholeFile(const std::string& path);
// Offset of a JPEG's start-of-frame marker segment (baseline or
// progressive), 0 when there is none before the scan.
std::size_t frameHeaderOffset(const Bytes& jpeg);
void writeWholeFile(const std::string& path, const Bytes& bytes);
bool fileExists(const std::string& path);

// An Image owning a copy of `bytes`.
Image makeImage(std::int32_t width, std::int32_t height, std::int32_t bytesPerPixel, const Bytes& bytes,
                bool bgr = false);
// The Image's pixel block as bytes (empty for an empty Image).
Bytes pixelsOf(const Image& image);

// Rows of `rowBytes` bytes in reverse order.
Bytes reverseRows(const Bytes& bytes, std::size_t rowBytes);

// Runs a shell command; true when it exits with status 0.
bool run(const std::string& command);
// Single-quoted for the shell.
std::string shellQuoted(const std::string& text);

// Asserts (fatally, in the calling test) that ImageMagick's convert runs.
void requireImageMagick();
// ImageMagick's decoding of `path` as 8-bit samples in `format` ("rgb",
// "rgba", "gray"), top row first as the picture is shown: ImageMagick keeps
// a file's stored row order unless told to honour its orientation, so it is
// told. Empty when convert fails.
Bytes decodeWithImageMagick(const std::string& path, const std::string& format);

// Releases the Image's block when the test scope ends.
struct ImageHolder {
    Image image;
    explicit ImageHolder(Image i) : image(i) {}
    ~ImageHolder() { releasePixels(image); }
    ImageHolder(const ImageHolder&) = delete;
    ImageHolder& operator=(const ImageHolder&) = delete;
};
