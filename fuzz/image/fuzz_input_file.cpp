/*
 * Hands fuzz input to code that reads from a path: the first call creates one temporary file,
 * later calls overwrite it, and normal process exit removes it.
 */
#include "fuzz/image/fuzz_input_file.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <unistd.h>

namespace {

std::string inputPath;

void removeInputFile() {
    if (!inputPath.empty()) unlink(inputPath.c_str());
}

bool makeInputFile() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/embm-fuzz-XXXXXX";
    // mkstemp writes the chosen name over the X's, so pattern is the real path afterwards.
    const int descriptor = mkstemp(&pattern[0]);
    if (descriptor < 0) return false;
    close(descriptor);
    inputPath = pattern;
    std::atexit(removeInputFile);
    return true;
}

}  // namespace

const char* writeFuzzInput(const std::uint8_t* data, std::size_t size) {
    if (inputPath.empty() && !makeInputFile()) return nullptr;
    std::FILE* file = std::fopen(inputPath.c_str(), "wb");
    if (!file) return nullptr;
    const bool written = size == 0 || std::fwrite(data, 1, size, file) == size;
    // Buffered bytes may reach the file only here, so a failed close also returns null.
    const bool closed = std::fclose(file) == 0;
    return written && closed ? inputPath.c_str() : nullptr;
}
