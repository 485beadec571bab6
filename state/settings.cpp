// The line syntax shared by both readers of data/init.txt, and the shell's
// reader of the display and language keys.
#include "state/settings.h"

#include <climits>
#include <cstring>

#include "state/config_number.h"
#include "state/data_folder.h"
#include "state/regular_file.h"

namespace {

// Reads up to capacity - 1 bytes, stopping after a newline (which is kept).
// False when nothing was read because the file is at its end (or failing).
bool readLine(std::FILE* file, char* line, int capacity) {
    // A longer line comes back in pieces: with a capacity of 100 the first call gives 99 bytes and
    // the next goes on from there. An empty line still has its newline, so its length is 1 and it
    // is not taken for the end.
    int length = 0;
    while (length < capacity - 1) {
        int c = std::getc(file);
        if (c == EOF) break;
        line[length++] = static_cast<char>(c);
        if (c == '\n') break;
    }
    line[length] = '\0';
    return length > 0;
}

void lowercaseAsciiLetters(char* text) {
    for (; *text != '\0'; ++text) {
        if (*text >= 'A' && *text <= 'Z') *text = static_cast<char>(*text - 'A' + 'a');
    }
}

// Only the first character decides; any other, or an empty value, changes nothing. `ask` is set
// but not cleared here, so a later N does not take back an earlier M.
void applyFullscreen(const char* value, bool& ask) {
    switch (value[0]) {
        case 'A':
        case 'a':
        case 'Y':
        case 'y':
            settings.fullscreen = true;
            break;
        case 'N':
        case 'n':
            settings.fullscreen = false;
            break;
        case 'M':
        case 'm':
            ask = true;
            break;
        default:
            break;
    }
}

}  // namespace

int configNumber(const char* text) {
    const char* p = text;
    while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    long long magnitude = 0;
    // One more on the negative side: 2147483648 against 2147483647. INT_MIN is widened first
    // because its negation does not fit an int.
    const long long limit = negative ? -static_cast<long long>(INT_MIN) : INT_MAX;
    for (; *p >= '0' && *p <= '9'; ++p) {
        magnitude = magnitude * 10 + (*p - '0');
        // Clamping after each digit keeps the next multiplication by ten well inside long long,
        // however many digits follow.
        if (magnitude > limit) magnitude = limit;
    }
    return static_cast<int>(negative ? -magnitude : magnitude);
}

bool readConfigLine(std::FILE* file, char* line, char* name, char* value, int capacity) {
    if (capacity < 1) return false;
    name[0] = '\0';
    value[0] = '\0';
    if (!readLine(file, line, capacity)) return false;

    int nameLength = 0;
    int valueLength = 0;
    bool inValue = false;
    // A slash ends the line wherever it stands, and blanks are dropped even inside a word: "Color
    // Bit = 32 // depth" gives "ColorBit" and "32". A line that is only a comment gives two empty
    // strings and still returns true.
    for (const char* p = line; *p != '\0' && *p != '\n' && *p != '/'; ++p) {
        char c = *p;
        if (c == ' ' || c == '\t') continue;
        if (c == '=') {
            inValue = true;
            continue;
        }
        if (inValue) {
            if (valueLength < capacity - 1) value[valueLength++] = c;
        } else {
            if (nameLength < capacity - 1) name[nameLength++] = c;
        }
    }
    name[nameLength] = '\0';
    value[valueLength] = '\0';
    return true;
}

bool loadSettings() {
    std::FILE* file = openRegularFile(DataPath(SETTINGS_PATH).c_str());
    if (file == nullptr) return true;

    char line[CONFIG_LINE_CAPACITY];
    char name[CONFIG_LINE_CAPACITY];
    char value[CONFIG_LINE_CAPACITY];
    bool ask = false;
    while (readConfigLine(file, line, name, value, CONFIG_LINE_CAPACITY)) {
        int number = configNumber(value);
        // Only the name is lowered, so "ColorBit" matches here, while loadRenderSettings compares
        // its names with their case.
        lowercaseAsciiLetters(name);
        if (std::strcmp(name, "width") == 0) {
            settings.width = number;
        } else if (std::strcmp(name, "height") == 0) {
            settings.height = number;
        } else if (std::strcmp(name, "colorbit") == 0) {
            settings.colorBits = number;
        } else if (std::strcmp(name, "fullscreen") == 0) {
            applyFullscreen(value, ask);
        } else if (std::strcmp(name, "language") == 0) {
            // Other numbers keep the language, but a value without digits converts to 0 and so
            // selects English.
            if (number == 0) settings.english = true;
            if (number == 1) settings.english = false;
        }
    }
    // A file that opens but cannot be read (a directory, an I/O error) counts
    // as missing: the user is asked.
    if (std::ferror(file)) ask = true;
    std::fclose(file);

    // Catches an explicit 0 as well as a value without digits.
    if (settings.width == 0) settings.width = 800;
    if (settings.height == 0) settings.height = 600;
    if (settings.colorBits == 0) settings.colorBits = 16;
    return ask;
}
