// A person's own picture, replacing data/base.jpg (the earth texture) or
// data/bump.jpg (the height map).
//
// What it does: the page writes the chosen file into the program's memory
// file system and calls embmReplacePicture; between two frames the file is
// read by the program's own reader for its extension. A file the reader
// refuses, or a picture that is not a JPEG (the two files are read as JPEG),
// gives the missing-file message with the file's name, and the demo goes on
// with the old picture. An accepted file takes the old one's place and the
// Scene is built again, as F1 builds it (the phase, the modes and the
// bumpiness stay; the height map becomes the bump texture as M rebuilds it).
// What it lacks: BMP and TGA pictures for these two files.
//
// This sits above the Win32 subset, beside the page's main: it calls the
// shell's Scene and the image readers, as a person replacing a file and
// pressing F1 would.
#include "platform/web/web_picture.h"

#include <emscripten.h>

#include <cstdio>
#include <cstring>

#include "image/image.h"
#include "image/image_readers.h"
#include "platform/win32.h"
#include "state/data_folder.h"
#include "state/load_failed.h"
#include "shell/scene_calls.h"
#include "state/shell_state.h"
#include "texture/missing_file.h"

namespace {

const char* const TARGETS[] = {"data/base.jpg", "data/bump.jpg"};

int askedTarget = -1;
char askedPath[256];

bool copyFile(const char* from, const char* to) {
    std::FILE* in = std::fopen(from, "rb");
    if (!in) return false;
    std::FILE* out = std::fopen(to, "wb");
    if (!out) {
        std::fclose(in);
        return false;
    }
    char block[4096];
    bool ok = true;
    std::size_t n;
    while (ok && (n = std::fread(block, 1, sizeof block, in)) > 0) ok = std::fwrite(block, 1, n, out) == n;
    ok = ok && !std::ferror(in);
    std::fclose(in);
    return std::fclose(out) == 0 && ok;
}

// The reader's verdict on the file, by its own extension.
bool readable(const char* path, char extension[5]) {
    extensionOf(path, extension);
    Image image = readImageByExtension(path, extension);
    const bool ok = image.pixels != nullptr;
    releasePixels(image);
    return ok;
}

void rebuildScene() {
    if (shellState.currentScene) destroyScene(shellState.currentScene);
    shellState.currentScene = createScene();
    if (shellState.currentScene && !loadFailed) return;
    if (shellState.currentScene) destroyScene(shellState.currentScene);
    shellState.currentScene = nullptr;
    MessageBox(nullptr, "Chyba pri vytvarani sceny.", "ERROR", MB_OK | MB_ICONEXCLAMATION);
    PostQuitMessage(1);
}

}  // namespace

// Target 0 the earth texture, 1 the height map; `path` the file the page
// wrote. Only records the wish: the program is between two of its calls.
extern "C" EMSCRIPTEN_KEEPALIVE void embmReplacePicture(int target, const char* path) {
    if (target < 0 || target > 1 || !path || std::strlen(path) >= sizeof askedPath) return;
    std::strcpy(askedPath, path);
    askedTarget = target;
}

void replacePictureIfAsked() {
    if (askedTarget < 0) return;
    const int target = askedTarget;
    askedTarget = -1;
    // The message names the file as the person chose it.
    const char* name = std::strrchr(askedPath, '/');
    name = name ? name + 1 : askedPath;
    char extension[5];
    const bool jpeg = readable(askedPath, extension) &&
                      (std::strcmp(extension, "jpg") == 0 || std::strcmp(extension, "jpeg") == 0);
    if (!jpeg) {
        reportMissingFile(name);
        std::remove(askedPath);
        return;
    }
    const DataPath replaced(TARGETS[target]);
    const bool copied = copyFile(askedPath, replaced.c_str());
    std::remove(askedPath);
    if (!copied) {
        reportMissingFile(replaced.c_str());
        return;
    }
    if (shellState.currentScene) rebuildScene();
}
