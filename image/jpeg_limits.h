// What the JPEG reader agrees to decode, judged from the frame header before
// anything is allocated, and how many scans and which of the library's
// warnings it lets a file have.
#pragma once

#include <cstddef>
#include <cstdint>

#include <cstdio>
#include <jpeglib.h>

// The longest side taken: GL_MAX_TEXTURE_SIZE of the drivers the program
// meets (Mesa's, and WebGL 2 in Chromium and Firefox) is at most 16384.
constexpr std::uint32_t MAX_JPEG_SIDE = 16384;

// Scans of a progressive file. Encoders write about 10 (6 for grey); every
// scan is one more pass over the whole coefficient store, so a file of a few
// bytes per scan could otherwise keep the reader busy for minutes.
constexpr int MAX_JPEG_SCANS = 100;

struct JpegLimits {
    std::uint64_t pixelBytes;   // the Image's block
    std::uint64_t decodeBytes;  // the block and the library's coefficient store
};

// The program's limits: the block of the largest texture it uses (8192 x
// 8192 with alpha, 256 MiB), and twice that for the block together with the
// coefficients a progressive file keeps (two bytes per sample; 8192 x 8192
// colour in 4:2:0 needs 192 MiB of them).
constexpr JpegLimits PROGRAM_JPEG_LIMITS = {std::uint64_t(1) << 28, std::uint64_t(1) << 29};

// Bytes per pixel of the Image for the decompressor's output colour space;
// 0 for output this program does not hold.
int jpegImageComponents(const jpeg_decompress_struct& info);

// The pixel block's size when the header's picture is within the limits
// (`components` bytes per pixel of the Image); false otherwise. Needs the
// state jpeg_read_header leaves.
bool jpegDecodeFits(const jpeg_decompress_struct& info, int components, const JpegLimits& limits,
                    std::size_t& pixelBytes);

// The coefficient store a progressive file needs (0 for a sequential one).
std::uint64_t jpegCoefficientBytes(const jpeg_decompress_struct& info);

// True for the warnings after which the picture would hold pixels that the
// file does not carry, or follow a progression no encoder writes. The
// others are stepped over: bytes skipped before a marker, an unknown JFIF
// revision or Adobe transform, a bad ICC marker, and in sequential files bad
// codes, lost restart markers and data that end early, where the library
// resynchronises at the next restart interval.
bool jpegWarningEndsRead(int messageCode, bool progressive);

// The reader's judgement of a file's headers alone, under `limits`.
struct JpegHeaderVerdict {
    bool headerRead = false;  // the library read the headers
    bool fits = false;        // and the reader would decode the picture
    std::uint32_t width = 0, height = 0;
    int components = 0;       // of the Image
    std::uint64_t coefficientBytes = 0;
    std::size_t pixelBytes = 0;
};
JpegHeaderVerdict judgeJpegHeader(const char* path, const JpegLimits& limits);
