// The screenshot names: the search starts at 0 on every call, so a name
// freed by deleting its file is used again.
#include <cstdio>

#include "image/bmp_writer.h"

void chooseScreenshotName(char name[16]) {
    for (int i = 0; i <= 998; ++i) {
        std::snprintf(name, 16, "screen%03d.bmp", i);
        std::FILE* existing = std::fopen(name, "r");
        if (!existing) return;
        std::fclose(existing);
    }
    // All taken: the last name tried is overwritten.
}
