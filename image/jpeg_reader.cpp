// JPEG files through libjpeg: the standard file source, default
// decompression parameters, one pass of scanlines into the Image's block,
// each scanline written straight to its row: bottom row first for readJpeg,
// the file's order for readJpegTopRowFirst.
//
// The library reports fatal errors through error_exit, which must not
// return. Ours jumps back to decodeRows's decoding step, so that a corrupt
// file counts as unreadable instead of ending the process. Warnings are
// kept quiet and decoding goes on, except those after which the picture
// would be padded with invented data (jpegWarningEndsRead): that is not the
// file's picture. A progressive file may have MAX_JPEG_SCANS scans.
//
// Four-component files are ink (CMYK, or YCCK that the library turns into
// CMYK). Under the Adobe convention, which their Adobe marker announces, the
// library hands the inks over inverted (255 = no ink); each scanline is then
// turned into RGB. Four components without that marker have no agreed
// meaning and are refused.
#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <new>

#include <jpeglib.h>
#include <jerror.h>

#include "image/image_readers.h"
#include "image/input_file.h"
#include "image/jpeg_limits.h"
#include "image/pixel_block.h"

namespace {

// The announced size alone is not trusted with an allocation: a JPEG of a
// few bytes can announce 65500 x 65500 pixels and the library would then
// invent the missing data. MAX_LIBRARY_MEMORY: the working memory the
// library may take, above the coefficient store that the limits allow.
#ifndef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
constexpr JpegLimits LIMITS = PROGRAM_JPEG_LIMITS;
constexpr long MAX_LIBRARY_MEMORY = 1L << 30;
#else
// Fuzzing builds decode only small pictures, so that time goes into many
// inputs rather than into the pixels of a few huge ones (a tenth of all
// mutated frame headers would announce tens of megapixels). The program's
// limits are fuzzed on the header alone (fuzz/image/jpeg_header_fuzzer.cpp)
// and have a test of their own (tests/image/jpeg_size_limit_test.cpp).
constexpr JpegLimits LIMITS = {std::uint64_t(1) << 22, std::uint64_t(1) << 23};
constexpr long MAX_LIBRARY_MEMORY = 1L << 26;
#endif

struct EscapingErrorManager {
    jpeg_error_mgr standard;
    std::jmp_buf escape;
};

[[noreturn]] void escapeOnError(j_common_ptr info) {
    EscapingErrorManager* manager = reinterpret_cast<EscapingErrorManager*>(info->err);
    std::longjmp(manager->escape, 1);
}

void quietMessage(j_common_ptr info, int level) {
    if (level < 0) {
        const bool progressive = reinterpret_cast<j_decompress_ptr>(info)->progressive_mode;
        if (jpegWarningEndsRead(info->err->msg_code, progressive)) escapeOnError(info);
        info->err->num_warnings++;
    }
}

// Called by the library while it reads a progressive file's scans.
void countScans(j_common_ptr info) {
    const j_decompress_ptr decompress = reinterpret_cast<j_decompress_ptr>(info);
    if (decompress->input_scan_number > MAX_JPEG_SCANS) escapeOnError(info);
}

void noOutput(j_common_ptr) {}

// State that outlives a jump out of the library: it lives in the caller's
// frame, not in the frame that called setjmp.
struct JpegDecoding {
    jpeg_decompress_struct info;
    EscapingErrorManager errors;
    jpeg_progress_mgr progress;
    Image image;
    JSAMPROW* rows = nullptr;
    JSAMPROW ink = nullptr;  // one scanline of inverted CMYK, when converting
};

// Inverted inks to RGB: red = (1 - C)(1 - K), and so on, rounded.
void inkToRgb(const JSAMPLE* ink, JSAMPLE* rgb, JDIMENSION width) {
    for (JDIMENSION x = 0; x < width; ++x, ink += 4, rgb += 3) {
        const unsigned black = ink[3];
        for (int k = 0; k < 3; ++k) rgb[k] = static_cast<JSAMPLE>((ink[k] * black + 127) / 255);
    }
}

// The library's calls in order. False when the library gave up (it jumped
// here) or the picture is one this program does not hold.
bool runDecoder(JpegDecoding& d, std::FILE* file, bool bottomRowFirst) {
    if (setjmp(d.errors.escape) != 0) return false;

    jpeg_create_decompress(&d.info);
    d.progress.progress_monitor = countScans;
    d.info.progress = &d.progress;
    d.info.mem->max_memory_to_use = MAX_LIBRARY_MEMORY;
    jpeg_stdio_src(&d.info, file);
    jpeg_read_header(&d.info, TRUE);

    const int components = jpegImageComponents(d.info);
    if (components == 0) return false;
    std::size_t size = 0;
    if (!jpegDecodeFits(d.info, components, LIMITS, size)) return false;

    jpeg_start_decompress(&d.info);
    // The block is laid out from the header's numbers; the decompressor's
    // output must match them row for row.
    if (d.info.output_width != d.info.image_width || d.info.output_height != d.info.image_height ||
        d.info.output_components != d.info.num_components) {
        return false;
    }

    d.image.bytesPerPixel = components;
    d.image.width = static_cast<std::int32_t>(d.info.image_width);
    d.image.height = static_cast<std::int32_t>(d.info.image_height);
    d.image.bgr = false;
    d.image.pixels = allocatePixels(size);
    d.rows = new (std::nothrow) JSAMPROW[d.info.image_height];
    if (!d.image.pixels || !d.rows) return false;
    if (d.info.out_color_space == JCS_CMYK) {
        d.ink = new (std::nothrow) JSAMPLE[static_cast<std::size_t>(d.info.image_width) * 4];
        if (!d.ink) return false;
    }
    const std::size_t rowBytes = static_cast<std::size_t>(d.info.image_width) * static_cast<std::size_t>(components);
    for (JDIMENSION i = 0; i < d.info.image_height; ++i) {
        const JDIMENSION row = bottomRowFirst ? d.info.image_height - 1 - i : i;
        d.rows[i] = d.image.pixels + row * rowBytes;
    }

    while (d.info.output_scanline < d.info.output_height) {
        const JDIMENSION done = d.info.output_scanline;
        if (d.ink) {
            if (jpeg_read_scanlines(&d.info, &d.ink, 1) == 0) return false;
            inkToRgb(d.ink, d.rows[done], d.info.output_width);
            continue;
        }
        if (jpeg_read_scanlines(&d.info, d.rows + done, d.info.output_height - done) == 0) return false;
    }
    jpeg_finish_decompress(&d.info);
    return true;
}

Image decodeRows(const char* path, bool bottomRowFirst) {
    InputFile file(path);
    if (!file.isOpen()) return Image{};

    JpegDecoding d{};
    d.info.err = jpeg_std_error(&d.errors.standard);
    d.errors.standard.error_exit = escapeOnError;
    d.errors.standard.emit_message = quietMessage;
    d.errors.standard.output_message = noOutput;

    const bool decoded = runDecoder(d, file.stream(), bottomRowFirst);
    jpeg_destroy_decompress(&d.info);
    delete[] d.rows;
    delete[] d.ink;
    if (!decoded) {
        releasePixels(d.image);
        return Image{};
    }
    return d.image;
}

}  // namespace

Image readJpegTopRowFirst(const char* path) { return decodeRows(path, false); }

Image readJpeg(const char* path) { return decodeRows(path, true); }
