// The Windows unit tests' system(): the shared test sources give it POSIX
// shell commands (ImageMagick as the independent decoder, rm -rf for scratch
// folders), which cmd.exe cannot run. wine.sh runs a Unix shell beside the
// test that takes commands from a folder (EMBM_WINE_SHELL_DIR): each command
// is written there as a script, together with the test's working folder, and
// the shell answers with the exit status in a file of the same name. A Unix
// program started from the Windows side instead would leave Wine's process
// machinery with a varying number of open descriptors, which the tests that
// look for file leaks would see.
// Linked with -Wl,--wrap=system, so every system() call of a test lands here.
// Also mkdtemp, which mingw's runtime lacks.
#include <windows.h>

#include <direct.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/windows/posix_compat.h"

namespace {

const DWORD kTimeoutMs = 5 * 60 * 1000;

// The Unix name of a Windows path, through Wine's own export.
std::string unixName(const std::wstring& dosName) {
    using Convert = char* (*)(LPCWSTR);
    const auto convert = reinterpret_cast<Convert>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
    if (!convert) return std::string();
    char* name = convert(dosName.c_str());
    if (!name) return std::string();
    std::string result(name);
    HeapFree(GetProcessHeap(), 0, name);
    return result;
}

std::string currentUnixFolder() {
    wchar_t folder[MAX_PATH];
    const DWORD length = GetCurrentDirectoryW(MAX_PATH, folder);
    return length && length < MAX_PATH ? unixName(folder) : std::string();
}

std::string quoted(const std::string& text) {
    std::string out = "'";
    for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

bool readStatus(const std::string& path, int& status) {
    std::ifstream in(path);
    return static_cast<bool>(in >> status);
}

}  // namespace

extern "C" char* mkdtemp(char* pattern) {
    const size_t length = std::strlen(pattern);
    if (length < 6 || std::strcmp(pattern + length - 6, "XXXXXX") != 0) {
        errno = EINVAL;
        return nullptr;
    }
    unsigned value = GetTickCount() ^ (GetCurrentProcessId() << 12);
    for (int attempt = 0; attempt < 100; ++attempt) {
        for (size_t i = length - 6; i < length; ++i) {
            value = value * 1103515245u + 12345u;
            pattern[i] = "abcdefghijklmnopqrstuvwxyz0123456789"[(value >> 16) % 36];
        }
        if (_mkdir(pattern) == 0) return pattern;
        if (errno != EEXIST) return nullptr;
    }
    return nullptr;
}

extern "C" int __wrap_system(const char* command) {
    const char* folder = std::getenv("EMBM_WINE_SHELL_DIR");
    if (!folder || !*folder) {
        std::fprintf(stderr, "system(): no EMBM_WINE_SHELL_DIR (run the test through tests/windows/wine.sh)\n");
        return command ? -1 : 0;
    }
    if (!command) return 1;  // a command processor exists
    const std::string workingFolder = currentUnixFolder();
    if (workingFolder.empty()) return -1;

    static unsigned counter = 0;
    std::ostringstream name;
    name << "Z:" << folder << "/" << GetCurrentProcessId() << "-" << counter++;
    const std::string script = name.str() + ".sh";
    const std::string part = name.str() + ".part";
    const std::string status = name.str() + ".status";
    {
        std::ofstream out(part, std::ios::binary);
        out << "cd " << quoted(workingFolder) << " || exit 127\n" << command << "\n";
        if (!out) return -1;
    }
    // Renamed once complete, so that the shell never reads half a script.
    if (!MoveFileA(part.c_str(), script.c_str())) return -1;

    int result = -1;
    const DWORD start = GetTickCount();
    while (!readStatus(status, result)) {
        if (GetTickCount() - start > kTimeoutMs) {
            std::fprintf(stderr, "system(): no answer from the shell for: %s\n", command);
            return -1;
        }
        Sleep(2);
    }
    std::remove(status.c_str());
    // As the C runtime's system() answers: the command's exit status.
    return result;
}
