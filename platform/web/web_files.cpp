// The program's own path and the current directory, in the page's memory
// file system.
//
// What it does: the program is taken to lie at the root of its file system,
// beside the data/ that the page packs there, so GetModuleFileName answers
// "/embm"; GetCurrentDirectory is getcwd ("/" as the page starts).
// What it lacks: other modules.
#include <unistd.h>

#include <cstring>

#include "platform/win32.h"

namespace {

DWORD copyOut(const char* path, LPSTR buffer, DWORD size) {
    const std::size_t length = std::strlen(path);
    if (length >= size) {
        std::memcpy(buffer, path, size - 1);
        buffer[size - 1] = '\0';
        return size;
    }
    std::memcpy(buffer, path, length + 1);
    return static_cast<DWORD>(length);
}

}  // namespace

DWORD GetModuleFileNameA(HMODULE module, LPSTR fileName, DWORD size) {
    if (module || !fileName || size == 0) return 0;
    return copyOut("/embm", fileName, size);
}

DWORD GetCurrentDirectoryA(DWORD size, LPSTR buffer) {
    char path[4096];
    if (!getcwd(path, sizeof path)) return 0;
    const std::size_t length = std::strlen(path);
    if (!buffer || length + 1 > size) return static_cast<DWORD>(length + 1);
    std::memcpy(buffer, path, length + 1);
    return static_cast<DWORD>(length);
}
