// The search for the folder that holds data/ (see data_folder_search.h).
#include <cstdio>
#include <cstring>

#include "platform/win32.h"
#include "shell/data_folder_search.h"
#include "state/data_folder.h"
#include "state/regular_file.h"

#ifndef EMBM_INSTALLED_DATA_FROM_PROGRAM
#define EMBM_INSTALLED_DATA_FROM_PROGRAM "../share/embm"
#endif

const char* const INSTALLED_DATA_FROM_PROGRAM = EMBM_INSTALLED_DATA_FROM_PROGRAM;

namespace {

// The file that makes a folder's data/ the one to use.
const char* const MARKER = "data/font.bmp";

bool isSeparator(char c) { return c == '/' || c == '\\'; }

// The separator a path uses (a Windows path may have only backslashes).
char separatorOf(const char* path) {
    for (const char* c = path; *c; ++c)
        if (*c == '\\') return '\\';
    return '/';
}

// The length of the folder part of a file path, up to its last separator
// (excluded); -1 when it has none.
int folderLength(const char* path, int length) {
    for (int i = length - 1; i >= 0; --i)
        if (isSeparator(path[i])) return i;
    return -1;
}

// `folder` (length characters) + a separator, into out; false when too long.
bool setFolder(char* out, const char* folder, int length, char separator) {
    if (length + 2 > DATA_PATH_CAPACITY) return false;
    std::memmove(out, folder, static_cast<size_t>(length));
    out[length] = '\0';
    if (length == 0 || !isSeparator(out[length - 1])) {
        out[length] = separator;
        out[length + 1] = '\0';
    }
    return true;
}

// folder (ending with a separator) + a relative path whose leading "../"
// steps go up from it; false when too long.
bool appendRelative(char* folder, const char* relative, char separator) {
    int length = static_cast<int>(std::strlen(folder));
    while (std::strncmp(relative, "../", 3) == 0 || std::strcmp(relative, "..") == 0) {
        // Above the root is the root, as for the system.
        const int up = folderLength(folder, length - 1);
        if (up >= 0) {
            length = up + 1;
            folder[length] = '\0';
        }
        relative += relative[2] ? 3 : 2;
    }
    const int extra = static_cast<int>(std::strlen(relative));
    if (length + extra + 2 > DATA_PATH_CAPACITY) return false;
    for (int i = 0; i < extra; ++i) folder[length + i] = relative[i] == '/' ? separator : relative[i];
    length += extra;
    if (extra > 0 && !isSeparator(folder[length - 1])) folder[length++] = separator;
    folder[length] = '\0';
    return true;
}

bool holdsData(const char* folder) {
    char path[DATA_PATH_CAPACITY];
    if (std::snprintf(path, sizeof path, "%s%s", folder, MARKER) >= static_cast<int>(sizeof path)) return false;
    std::FILE* file = openRegularFile(path);
    if (!file) return false;
    std::fclose(file);
    return true;
}

}  // namespace

namespace {

// The folders of the last search, in the order tried.
char candidates[3][DATA_PATH_CAPACITY];
int count = 0;
bool found = false;

}  // namespace

int searchedDataFolderCount() { return count; }

bool dataFolderFound() { return found; }

const char* searchedDataFolder(int index) { return index >= 0 && index < count ? candidates[index] : ""; }

bool findDataFolder() {
    count = 0;
    found = false;

    char path[DATA_PATH_CAPACITY];
    DWORD length = GetCurrentDirectory(DATA_PATH_CAPACITY, path);
    if (length > 0 && length < DATA_PATH_CAPACITY &&
        setFolder(candidates[count], path, static_cast<int>(length), separatorOf(path)))
        ++count;

    length = GetModuleFileName(nullptr, path, DATA_PATH_CAPACITY);
    if (length > 0 && length < DATA_PATH_CAPACITY) {
        const char separator = separatorOf(path);
        const int folder = folderLength(path, static_cast<int>(length));
        if (folder >= 0 && setFolder(candidates[count], path, folder, separator)) {
            ++count;
            std::memcpy(candidates[count], candidates[count - 1], DATA_PATH_CAPACITY);
            if (appendRelative(candidates[count], INSTALLED_DATA_FROM_PROGRAM, separator)) ++count;
        }
    }

    dataFolder[0] = '\0';
    for (int i = 0; i < count; ++i) {
        std::memcpy(dataFolder, candidates[i], DATA_PATH_CAPACITY);
        if (holdsData(dataFolder)) return found = true;
    }
    return false;
}

