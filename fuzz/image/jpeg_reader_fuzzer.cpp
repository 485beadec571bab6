// Arbitrary bytes through readJpeg: it must return (an empty Image or a
// picture) without touching memory outside its buffers or leaking.
#include <cstddef>
#include <cstdint>

#include "fuzz/image/fuzz_input_file.h"
#include "image/image_readers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const char* path = writeFuzzInput(data, size);
    if (!path) return 0;
    Image image = readJpeg(path);
    releasePixels(image);
    return 0;
}
