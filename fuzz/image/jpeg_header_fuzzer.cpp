// Arbitrary bytes through the JPEG reader's judgement of the headers, with
// the program's own limits: the reader's fuzz target decodes only small
// pictures, so frame headers announcing large ones are judged here. Every
// picture judged decodable must be one the limits allow, worked out again
// from the header's numbers.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fuzz/image/fuzz_input_file.h"
#include "image/jpeg_limits.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const char* path = writeFuzzInput(data, size);
    if (!path) return 0;
    const JpegHeaderVerdict verdict = judgeJpegHeader(path, PROGRAM_JPEG_LIMITS);
    if (!verdict.fits) return 0;
    const std::uint64_t pixels = std::uint64_t(verdict.width) * verdict.height * std::uint64_t(verdict.components);
    const bool allowed = verdict.headerRead && verdict.width >= 1 && verdict.height >= 1 &&
                         verdict.width <= MAX_JPEG_SIDE && verdict.height <= MAX_JPEG_SIDE &&
                         (verdict.components == 1 || verdict.components == 3) &&
                         pixels == verdict.pixelBytes && pixels <= PROGRAM_JPEG_LIMITS.pixelBytes &&
                         pixels + verdict.coefficientBytes <= PROGRAM_JPEG_LIMITS.decodeBytes;
    if (!allowed) std::abort();
    return 0;
}
