/*
 * Takes the part of a path after its last slash or backslash and writes it to the caller's buffer,
 * cut to fit and closed with a zero. On Windows the bytes are copied; elsewhere nextCodePoint
 * decodes one UTF-8 character at a time and windows1250Of turns it into one byte.
 */
#include "shell/display_name.h"

#include <cstdint>
#include <cstring>

#include "platform/cp1250_table.h"

namespace {

const char* lastPart(const char* path) {
    const char* name = path;
    for (const char* c = path; *c; ++c)
        if (*c == '/' || *c == '\\') name = c + 1;
    return name;
}

#ifndef _WIN32
// The Windows-1250 byte of a character; '?' for one the code page lacks.
char windows1250Of(std::uint32_t codePoint) {
    if (codePoint < 0x80) return static_cast<char>(codePoint);
    // 0xFFFD marks malformed input, so it goes straight to '?' whatever the table holds for it.
    if (codePoint != 0xFFFD)
        for (unsigned byte = 0x80; byte <= 0xFF; ++byte)
            if (cp1250CodePoint(static_cast<unsigned char>(byte)) == codePoint) return static_cast<char>(byte);
    return '?';
}

// One character of UTF-8 from `in`; a malformed sequence counts as one byte
// with no character (code point 0xFFFD).
std::uint32_t nextCodePoint(const unsigned char*& in) {
    const unsigned lead = *in++;
    if (lead < 0x80) return lead;
    int more = lead >= 0xF0 && lead < 0xF8 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC2 ? 1 : -1;
    if (more < 0 || lead >= 0xF8) return 0xFFFD;
    // The mask keeps the lead byte's own bits: C5 A1 gives 5, then 5 * 64 + 33 = 0x161, an s with
    // caron.
    std::uint32_t codePoint = lead & (0x3Fu >> more);
    for (int i = 0; i < more; ++i) {
        // The closing zero fails this test too, so a cut sequence is not read past its end. Only
        // the lead byte has been consumed, and decoding resumes right after it.
        if ((in[i] & 0xC0) != 0x80) return 0xFFFD;
        codePoint = (codePoint << 6) | (in[i] & 0x3Fu);
    }
    in += more;
    return codePoint;
}
#endif

}  // namespace

void displayNameOf(const char* path, char* out, std::size_t size) {
    if (size == 0) return;
    const char* name = lastPart(path ? path : "");
    std::size_t length = 0;
#ifdef _WIN32
    while (name[length] && length + 1 < size) {
        out[length] = name[length];
        ++length;
    }
#else
    const unsigned char* in = reinterpret_cast<const unsigned char*>(name);
    while (*in && length + 1 < size) out[length++] = windows1250Of(nextCodePoint(in));
#endif
    out[length] = '\0';
}
