// Arbitrary bytes as data/init.txt through both readers. Besides memory
// safety (the line, name and value buffers are exactly as large as the
// readers are told, so a byte past them is caught), every field must come out
// as a plain model of the line syntax says: lines of at most 99 bytes, blanks
// dropped, "/" and a newline ending the line's text, the first "=" switching
// to the value, decimal values saturating at the int range, the last
// occurrence winning, and the replacements of 0 and of filters outside 0..3.
#include <fcntl.h>
#include <unistd.h>

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "state/render_settings.h"
#include "state/settings.h"

namespace {

struct Expected {
    Settings settings;
    bool ask = false;
    int sphereMapSize = 0;
    int textureFilter = 1;
};

struct Line {
    std::string name, value;
};

// Lines as the readers see them: up to 99 bytes, a newline kept with its line.
std::vector<std::string> physicalLines(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < size) {
        std::string line;
        while (at < size && line.size() < CONFIG_LINE_CAPACITY - 1) {
            const char c = static_cast<char>(data[at++]);
            line += c;
            if (c == '\n') break;
        }
        lines.push_back(line);
    }
    return lines;
}

Line split(const std::string& line) {
    Line out;
    bool inValue = false;
    for (char c : line) {
        if (c == '\0' || c == '\n' || c == '/') break;
        if (c == ' ' || c == '\t') continue;
        if (c == '=') {
            inValue = true;
            continue;
        }
        (inValue ? out.value : out.name) += c;
    }
    return out;
}

int number(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > 3000000000LL) value = 3000000000LL;
    }
    value = negative ? -value : value;
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

std::string lowercased(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + ('a' - 'A'));
    return text;
}

Expected model(const std::uint8_t* data, std::size_t size) {
    Expected e;
    for (const std::string& physical : physicalLines(data, size)) {
        const Line line = split(physical);
        const int n = number(line.value);
        const std::string key = lowercased(line.name);
        const char first = line.value.empty() ? '\0' : line.value[0];
        if (key == "width") e.settings.width = n;
        if (key == "height") e.settings.height = n;
        if (key == "colorbit") e.settings.colorBits = n;
        if (key == "fullscreen") {
            if (std::strchr("AaYy", first) && first) e.settings.fullscreen = true;
            if (std::strchr("Nn", first) && first) e.settings.fullscreen = false;
            if (std::strchr("Mm", first) && first) e.ask = true;
        }
        if (key == "language" && n == 0) e.settings.english = true;
        if (key == "language" && n == 1) e.settings.english = false;
        if (line.name == "renderableTexture") e.sphereMapSize = n;
        if (line.name == "filterForCubeMap") e.textureFilter = n;
    }
    if (e.settings.width == 0) e.settings.width = 800;
    if (e.settings.height == 0) e.settings.height = 600;
    if (e.settings.colorBits == 0) e.settings.colorBits = 16;
    if (e.sphereMapSize == 0) e.sphereMapSize = 128;
    if (e.textureFilter < 0 || e.textureFilter > 3) e.textureFilter = 1;
    return e;
}

void check(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "settings reader: %s\n", what);
    std::abort();
}

bool writeSettingsFile(const std::uint8_t* data, std::size_t size) {
    std::FILE* file = std::fopen(SETTINGS_PATH, "wb");
    if (!file) return false;
    const bool written = size == 0 || std::fwrite(data, 1, size, file) == size;
    return std::fclose(file) == 0 && written;
}

// readConfigLine at a capacity of 1..100 on buffers of exactly that size: the
// name and value fit, and each line has at most capacity - 1 bytes.
void checkLineSplitting(int capacity) {
    std::FILE* file = std::fopen(SETTINGS_PATH, "rb");
    if (!file) return;
    std::vector<char> line(capacity), name(capacity), value(capacity);
    while (readConfigLine(file, line.data(), name.data(), value.data(), capacity)) {
        check(std::strlen(line.data()) < static_cast<std::size_t>(capacity), "line past its capacity");
        check(std::strlen(name.data()) < static_cast<std::size_t>(capacity), "name past its capacity");
        check(std::strlen(value.data()) < static_cast<std::size_t>(capacity), "value past its capacity");
    }
    std::fclose(file);
}

std::string workingDirectory;
int privateDirectory = -1;
int callersDirectory = -1;

void removeWorkingDirectory() {
    unlink((workingDirectory + "/" + SETTINGS_PATH).c_str());
    rmdir((workingDirectory + "/data").c_str());
    rmdir(workingDirectory.c_str());
}

void runInPrivateDirectory(const std::uint8_t* data, std::size_t size);

}  // namespace

// The readers open data/init.txt in the working directory: each input is read
// in a private one (removed at exit), and the caller's working directory is
// back before libFuzzer looks at its corpus paths again.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/embm-fuzz-settings-XXXXXX";
    if (!mkdtemp(&pattern[0]) || mkdir((pattern + "/data").c_str(), 0700) != 0) {
        std::perror("settings fuzzer: working directory");
        std::abort();
    }
    workingDirectory = pattern;
    std::atexit(removeWorkingDirectory);
    privateDirectory = open(pattern.c_str(), O_RDONLY | O_DIRECTORY);
    callersDirectory = open(".", O_RDONLY | O_DIRECTORY);
    if (privateDirectory < 0 || callersDirectory < 0) {
        std::perror("settings fuzzer: directories");
        std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (fchdir(privateDirectory) != 0) std::abort();
    runInPrivateDirectory(data, size);
    if (fchdir(callersDirectory) != 0) std::abort();
    return 0;
}

namespace {

void runInPrivateDirectory(const std::uint8_t* data, std::size_t size) {
    if (!writeSettingsFile(data, size)) return;
    const Expected expected = model(data, size);

    settings = Settings{};
    const bool ask = loadSettings();
    check(settings.width == expected.settings.width, "width");
    check(settings.height == expected.settings.height, "height");
    check(settings.colorBits == expected.settings.colorBits, "colorBits");
    check(settings.width != 0 && settings.height != 0 && settings.colorBits != 0, "a 0 left unreplaced");
    check(settings.fullscreen == expected.settings.fullscreen, "fullscreen");
    check(settings.english == expected.settings.english, "english");
    check(ask == expected.ask, "the full-screen question");

    int sphereMapSize = -7, textureFilter = -7;
    check(loadRenderSettings(SETTINGS_PATH, sphereMapSize, textureFilter), "render settings not read");
    check(sphereMapSize == expected.sphereMapSize && sphereMapSize != 0, "sphereMapSize");
    check(textureFilter == expected.textureFilter && textureFilter >= 0 && textureFilter <= 3, "textureFilter");

    checkLineSplitting(size > 0 ? 1 + data[0] % CONFIG_LINE_CAPACITY : CONFIG_LINE_CAPACITY);
}

}  // namespace
