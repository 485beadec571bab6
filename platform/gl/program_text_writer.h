// Appends formatted lines of a program's source to a caller's buffer and
// remembers an overflow: the stand-in's ARB programs and the shader layer's
// GLSL are written with it, without heap allocation.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdio>

#if defined(__GNUC__)
#define PROGRAM_TEXT_PRINTF_LIKE __attribute__((format(printf, 2, 3)))
#else
#define PROGRAM_TEXT_PRINTF_LIKE
#endif

class ProgramTextWriter {
public:
    ProgramTextWriter(char* out, std::size_t room) : out_(out), room_(room) {
        if (room_) out_[0] = '\0';
    }
    PROGRAM_TEXT_PRINTF_LIKE void line(const char* format, ...) {
        if (!ok_) return;
        std::va_list args;
        va_start(args, format);
        int n = std::vsnprintf(out_ + length_, room_ - length_, format, args);
        va_end(args);
        if (n < 0 || static_cast<std::size_t>(n) + 1 >= room_ - length_) {
            ok_ = false;
            return;
        }
        length_ += static_cast<std::size_t>(n);
        out_[length_++] = '\n';
        out_[length_] = '\0';
    }
    // The length written, or 0 after an overflow.
    std::size_t finish() const { return ok_ ? length_ : 0; }

private:
    char* out_;
    std::size_t room_;
    std::size_t length_ = 0;
    bool ok_ = true;
};
