/*
 * Turns the pairs of a query string into settings lines and adds such lines to an existing file.
 * The query is cut at '&' and '=', both halves are decoded, and only then are they checked, so an
 * escaped line end (%0A) is refused as the control character it becomes. The appending half writes
 * its text as given, without checking it again.
 */
#include "platform/web/address_settings.h"

#include <cstdio>
#include <cstring>

namespace {

// The settings reader's line capacity, with room for its terminating zero.
const std::size_t LINE_CAPACITY = 100;

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Percent-decodes [begin, end), '+' meaning a blank; false on a malformed
// escape.
bool decode(const char* begin, const char* end, std::string& out) {
    out.clear();
    for (const char* c = begin; c < end; ++c) {
        if (*c == '+') {
            out += ' ';
        } else if (*c == '%') {
            // An escape cut short, as in "%4", fails here instead of taking its digits from the
            // next pair.
            if (end - c < 3) return false;
            int high = hexDigit(c[1]), low = hexDigit(c[2]);
            if (high < 0 || low < 0) return false;
            // "%41" gives 4 * 16 + 1 = 65, the letter A.
            out += static_cast<char>(high * 16 + low);
            c += 2;
        } else {
            out += *c;
        }
    }
    return true;
}

bool isName(const std::string& name) {
    if (name.empty()) return false;
    for (char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
    return true;
}

bool isValue(const std::string& value) {
    // Without the cast, bytes from 0x80 up would count as negative where char is signed, and
    // accented text would be refused.
    for (char c : value)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
    return value.find("//") == std::string::npos;
}

}  // namespace

std::string settingsLinesFromQuery(const char* query) {
    std::string lines;
    if (!query) return lines;
    if (*query == '?') ++query;
    std::string name, value;
    const char* pair = query;
    while (*pair) {
        const char* end = std::strchr(pair, '&');
        if (!end) end = pair + std::strlen(pair);
        const char* equals = static_cast<const char*>(std::memchr(pair, '=', static_cast<std::size_t>(end - pair)));
        // The first '=' splits the pair, so "a=b=c" gives the value "b=c".
        if (equals && decode(pair, equals, name) && decode(equals + 1, end, value) && isName(name) &&
            isValue(value)) {
            std::string line = name + " = " + value + "\n";
            // At most 99 bytes pass, line end included: a one-letter name leaves 94 for the value.
            if (line.size() < LINE_CAPACITY) lines += line;
        }
        pair = *end ? end + 1 : end;
    }
    return lines;
}

bool appendSettingsLines(const char* path, const std::string& lines) {
    if (lines.empty()) return true;
    std::FILE* existing = std::fopen(path, "rb");
    if (!existing) return false;
    // A last line without its line end would run into the first added one.
    bool endsWithNewline = true;
    // In an empty file the seek fails and no line end is added.
    if (std::fseek(existing, -1, SEEK_END) == 0) endsWithNewline = std::fgetc(existing) == '\n';
    std::fclose(existing);

    std::FILE* file = std::fopen(path, "ab");
    if (!file) return false;
    bool ok = true;
    if (!endsWithNewline) ok = std::fputc('\n', file) != EOF;
    ok = ok && std::fwrite(lines.data(), 1, lines.size(), file) == lines.size();
    // Closing comes first, so the file is closed even after a failed write, and an error in
    // flushing counts too.
    return std::fclose(file) == 0 && ok;
}
