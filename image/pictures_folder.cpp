/*
 * Turns a choice number into a folder path in the caller's buffer, from environment variables and
 * one small settings file. Every path that is returned goes through compose, which checks the room
 * first, so a false result leaves the buffer untouched. Nothing here creates a folder or tests
 * that it exists.
 */
#include "image/pictures_folder.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

const char* homeFolder() {
    const char* home = std::getenv("HOME");
    // An empty HOME counts as unset, so USERPROFILE still gets its turn.
    if (!home || !*home) home = std::getenv("USERPROFILE");
    return home && *home ? home : nullptr;
}

bool closedBySeparator(const char* text, std::size_t length) {
    return length > 0 && (text[length - 1] == '/' || text[length - 1] == '\\');
}

// folder, then the tail below it (may be empty), with a closing separator.
bool compose(char* out, std::size_t capacity, const char* folder, const char* tail) {
    const std::size_t folderLength = std::strlen(folder), tailLength = std::strlen(tail);
    // The 2 reserves both possible separators, and the >= test keeps a byte for the terminator.
    // "/home/a" with "Pictures" gives 7 + 8 + 2 = 17, so the capacity must be at least 18.
    std::size_t length = folderLength + tailLength + 2;
    if (length >= capacity) return false;
    std::memcpy(out, folder, folderLength);
    length = folderLength;
    if (tailLength > 0) {
        if (!closedBySeparator(out, length)) out[length++] = '/';
        std::memcpy(out + length, tail, tailLength);
        length += tailLength;
    }
    if (!closedBySeparator(out, length)) out[length++] = '/';
    out[length] = '\0';
    return true;
}

// XDG_PICTURES_DIR="$HOME/..." or "/absolute" in user-dirs.dirs, as
// xdg-user-dirs writes it.
bool picturesFromUserDirs(char* out, std::size_t capacity) {
    char file[4096];
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const char* home = homeFolder();
    int written;
    if (config && *config)
        written = std::snprintf(file, sizeof file, "%s/user-dirs.dirs", config);
    else if (home)
        written = std::snprintf(file, sizeof file, "%s/.config/user-dirs.dirs", home);
    else
        return false;
    // snprintf returns the length it wanted to write; a cut path is refused here because it would
    // name a different file.
    if (written <= 0 || static_cast<std::size_t>(written) >= sizeof file) return false;
    std::FILE* stream = std::fopen(file, "rb");
    if (!stream) return false;
    char line[4096];
    bool found = false;
    const char* const KEY = "XDG_PICTURES_DIR=\"";
    while (!found && std::fgets(line, sizeof line, stream)) {
        if (std::strncmp(line, KEY, std::strlen(KEY)) != 0) continue;
        char* value = line + std::strlen(KEY);
        char* end = std::strchr(value, '"');
        if (!end) break;
        *end = '\0';
        // "$HOME/Bilder" with home "/home/a" becomes "/home/a/Bilder/". A value that is neither
        // this form nor absolute is passed over and the search goes on.
        if (std::strncmp(value, "$HOME/", 6) == 0 && home)
            found = compose(out, capacity, home, value + 6);
        else if (value[0] == '/')
            found = compose(out, capacity, value, "");
    }
    std::fclose(stream);
    return found;
}

}  // namespace

bool picturesFolder(int choice, char* out, std::size_t capacity) {
    if (choice == 0) {
        const char* pictures = std::getenv("XDG_PICTURES_DIR");
        if (pictures && *pictures) return compose(out, capacity, pictures, "");
        return picturesFromUserDirs(out, capacity);
    }
    const char* home = homeFolder();
    if (!home) return false;
    if (choice == 1) return compose(out, capacity, home, "Pictures");
    if (choice == 2) return compose(out, capacity, home, "");
    return false;
}
