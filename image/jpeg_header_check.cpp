// The reader's decision from the headers, without decoding: the same
// library calls up to jpeg_read_header and the same limits.
#include <csetjmp>

#include "image/input_file.h"
#include "image/jpeg_limits.h"

namespace {

struct HeaderErrors {
    jpeg_error_mgr standard;
    std::jmp_buf escape;
};

// libjpeg requires that error_exit never returns. The cast holds because `standard` is the first
// member of HeaderErrors, so info->err is also the address of the whole struct.
[[noreturn]] void escape(j_common_ptr info) { std::longjmp(reinterpret_cast<HeaderErrors*>(info->err)->escape, 1); }

void quiet(j_common_ptr, int) {}

void noOutput(j_common_ptr) {}

// False when the library jumped out. The objects filled here belong to the caller, so they outlive
// the jump.
bool readHeader(jpeg_decompress_struct& info, HeaderErrors& errors, std::FILE* file, const JpegLimits& limits,
                JpegHeaderVerdict& verdict) {
    if (setjmp(errors.escape) != 0) return false;
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, file);
    jpeg_read_header(&info, TRUE);
    // Reached only when jpeg_read_header returned; a fatal error jumps past it and leaves the flag
    // false.
    verdict.headerRead = true;
    verdict.width = info.image_width;
    verdict.height = info.image_height;
    verdict.components = jpegImageComponents(info);
    verdict.coefficientBytes = jpegCoefficientBytes(info);
    // Zero components ends the test early, leaving pixelBytes at 0.
    verdict.fits = verdict.components != 0 && jpegDecodeFits(info, verdict.components, limits, verdict.pixelBytes);
    return true;
}

}  // namespace

JpegHeaderVerdict judgeJpegHeader(const char* path, const JpegLimits& limits) {
    JpegHeaderVerdict verdict;
    InputFile file(path);
    if (!file.isOpen()) return verdict;
    jpeg_decompress_struct info{};
    HeaderErrors errors{};
    info.err = jpeg_std_error(&errors.standard);
    errors.standard.error_exit = escape;
    errors.standard.emit_message = quiet;
    errors.standard.output_message = noOutput;
    if (!readHeader(info, errors, file.stream(), limits, verdict)) verdict.fits = false;
    // Needed after a jump too, since the library may already have allocated memory.
    jpeg_destroy_decompress(&info);
    return verdict;
}
