// Windows-1250 to UTF-8.
//
// What it does: every byte of the code page, 0x80-0xFF from the code page's
// table (platform/cp1250_table.h).
// What it lacks: the opposite direction (the program never reads text from
// the window system).
#include "platform/sdl2/cp1250.h"

namespace {

void appendUtf8(std::string& out, unsigned codePoint) {
    if (codePoint < 0x80) {
        out += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        out += static_cast<char>(0xC0 | (codePoint >> 6));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (codePoint >> 12));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}

}  // namespace

std::string cp1250ToUtf8(const char* text) {
    std::string out;
    if (!text) return out;
    for (const unsigned char* c = reinterpret_cast<const unsigned char*>(text); *c; ++c)
        appendUtf8(out, cp1250CodePoint(*c));
    return out;
}
