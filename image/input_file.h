// A file opened for binary reading by the image readers. It is closed exactly
// once, when the holder goes out of scope, whichever way the reader returns.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

class InputFile {
public:
    explicit InputFile(const char* path);
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    bool isOpen() const { return file != nullptr; }
    std::FILE* stream() { return file; }

    // True when all `count` bytes arrived.
    bool read(void* to, std::size_t count);
    // Moves `count` bytes forward; false when that passes the end.
    bool skip(std::size_t count);
    // Bytes between the current position and the end; 0 when unknown.
    std::uint64_t remaining();

private:
    std::FILE* file;
};

inline std::uint16_t littleEndian16(const std::uint8_t* bytes) {
    return static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8));
}

inline std::uint32_t littleEndian32(const std::uint8_t* bytes) {
    return static_cast<std::uint32_t>(bytes[0]) | (static_cast<std::uint32_t>(bytes[1]) << 8) |
           (static_cast<std::uint32_t>(bytes[2]) << 16) | (static_cast<std::uint32_t>(bytes[3]) << 24);
}
