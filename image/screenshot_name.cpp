// The screenshot names: the search starts at 0 on every call, so a name
// freed by deleting its file is used again.
#include <cstdio>

#include "image/bmp_writer.h"

bool chooseScreenshotPath(const char* folder, char* path, std::size_t capacity) {
    for (int i = 0; i <= 998; ++i) {
        const int written = std::snprintf(path, capacity, "%sscreen%03d.bmp", folder, i);
        if (written <= 0 || static_cast<std::size_t>(written) >= capacity) return false;
        std::FILE* existing = std::fopen(path, "r");
        if (!existing) return true;
        std::fclose(existing);
    }
    // All taken: the last name tried is overwritten.
    return true;
}

void chooseScreenshotName(char name[16]) { chooseScreenshotPath("", name, 16); }
