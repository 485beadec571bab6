// Saving a screenshot under a name of its own: the first of screen000.bmp ...
// screen998.bmp that does not exist yet in a folder, created exclusively, so
// that no existing file (another instance's shot, a symlink) is truncated or
// followed; a file that cannot be written whole is removed.
#pragma once

#include <cstddef>
#include <cstdint>

enum class ScreenshotOutcome { Saved, AllNamesTaken, Failed };

struct ScreenshotResult {
    ScreenshotOutcome outcome;
    // errno of the step that failed (Failed only).
    int error;
};

// Writes a 24-bit bottom-up BMP of width × height whose rows, blue first and
// bmpRowStride(width) bytes each, are in rows, into folder (ending with a
// separator, "" for the working directory). path receives the name used, or
// for Failed the name that could not be written, or for AllNamesTaken the
// last name tried.
ScreenshotResult saveScreenshotFile(const char* folder, int width, int height, const std::uint8_t* rows,
                                    char* path, std::size_t capacity);
