// The Win32 double's program path and current directory: set by the test,
// the current directory otherwise the process's own.
#include <unistd.h>

#include <cstring>

#include "platform/double/double_state.h"

namespace win32double {

void setModuleFileName(const std::string& path) { state().moduleFileName = path; }

void setCurrentDirectory(const std::string& path) {
    state().currentDirectorySet = true;
    state().currentDirectory = path;
}

}  // namespace win32double

using namespace win32double;

namespace {

// Win32's rules for both: a path that fits is copied and its length
// answered; otherwise GetModuleFileName truncates and answers the size,
// GetCurrentDirectory copies nothing and answers the size needed.
DWORD copyPath(const std::string& path, LPSTR buffer, DWORD size, bool truncate) {
    if (path.size() + 1 <= size) {
        std::memcpy(buffer, path.c_str(), path.size() + 1);
        return static_cast<DWORD>(path.size());
    }
    if (!truncate) return static_cast<DWORD>(path.size() + 1);
    if (size == 0) return 0;
    std::memcpy(buffer, path.data(), size - 1);
    buffer[size - 1] = '\0';
    return size;
}

}  // namespace

DWORD GetModuleFileNameA(HMODULE module, LPSTR fileName, DWORD size) {
    record("GetModuleFileName", {asInt(module), size});
    if (failing("GetModuleFileName") || module || state().moduleFileName.empty()) return 0;
    return copyPath(state().moduleFileName, fileName, size, true);
}

DWORD GetCurrentDirectoryA(DWORD size, LPSTR buffer) {
    record("GetCurrentDirectory", {size});
    if (failing("GetCurrentDirectory")) return 0;
    std::string path = state().currentDirectory;
    if (!state().currentDirectorySet) {
        char real[4096];
        if (!getcwd(real, sizeof real)) return 0;
        path = real;
    }
    return copyPath(path, buffer, size, false);
}
