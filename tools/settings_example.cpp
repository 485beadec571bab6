#include "settings_example.h"

#include <cstdio>

// Every line stays well below the reader's 99 characters per line (a longer
// line would be cut and its remainder read as a line of its own), and no value
// contains a slash, which starts a comment.
static const char* const SETTINGS_TEXT =
    "// EMBM demo settings. One setting per line: name = value.\n"
    "// Everything after // is a comment. Blanks are ignored, the last\n"
    "// occurrence of a name wins, and unknown names are skipped.\n"
    "\n"
    "// Window or screen size in pixels (0 means the default 800 x 600).\n"
    "width = 800\n"
    "height = 600\n"
    "\n"
    "// Colour depth in bits of the full-screen mode: 16, 24 or 32 (24 and 32\n"
    "// both take a mode of 8 bits per colour). In a window the desktop's own\n"
    "// depth is used.\n"
    "colorbit = 32\n"
    "\n"
    "// yes = full screen, no = in a window, maybe = ask at start.\n"
    "// F1 switches between the two while the demo runs.\n"
    "fullscreen = no\n"
    "\n"
    "// Language of all texts: 0 = English, 1 = Slovak (Ctrl+L switches).\n"
    "language = 0\n"
    "\n"
    "// The next two names are case-sensitive.\n"
    "// Side of the square sphere map in pixels (0 means 128). A side larger\n"
    "// than 1024, or than the driver allows, becomes the largest power of two\n"
    "// that fits. Where the driver has no framebuffer objects the map is drawn\n"
    "// in the window's corner and is fitted to the window as well.\n"
    "renderableTexture = 256\n"
    "\n"
    "// Filter of the cube map and the sphere map:\n"
    "// 0 = nearest, 1 = linear, 2 = linear with nearest mipmap,\n"
    "// 3 = linear with linear mipmap (other values mean 1).\n"
    "filterForCubeMap = 3\n";

bool writeSettingsExample(const char* path) {
    std::FILE* file = std::fopen(path, "wb");
    if (!file) return false;
    std::fputs(SETTINGS_TEXT, file);
    bool ok = std::ferror(file) == 0;
    return std::fclose(file) == 0 && ok;
}
