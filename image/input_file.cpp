/*
 * Sequential reading over one stdio stream; when the open failed, read returns false and remaining
 * returns 0.
 */
#include "image/input_file.h"

#include "state/regular_file.h"

InputFile::InputFile(const char* path) : file(openRegularFile(path)) {}

InputFile::~InputFile() {
    if (file) std::fclose(file);
}

bool InputFile::read(void* to, std::size_t count) {
    if (!file) return false;
    return std::fread(to, 1, count, file) == count;
}

bool InputFile::skip(std::size_t count) {
    // fseek can move past the end without failing, so the count is checked first: with 10 bytes
    // left, skip(11) returns false and the position stays.
    if (count > remaining()) return false;
    return std::fseek(file, static_cast<long>(count), SEEK_CUR) == 0;
}

std::uint64_t InputFile::remaining() {
    if (!file) return 0;
    const long here = std::ftell(file);
    if (here < 0 || std::fseek(file, 0, SEEK_END) != 0) return 0;
    const long end = std::ftell(file);
    if (std::fseek(file, here, SEEK_SET) != 0 || end < here) return 0;
    return static_cast<std::uint64_t>(end - here);
}
