/*
 * Keeps one path buffer per picture kind, where an empty string means no own picture.
 */
#include "state/own_pictures.h"

#include <cstring>

namespace {

char paths[OWN_PICTURE_KINDS][OWN_PICTURE_PATH_CAPACITY] = {};

}  // namespace

bool setOwnPicture(OwnPicture which, const char* path) {
    char* slot = paths[static_cast<int>(which)];
    if (!path || !*path) {
        slot[0] = '\0';
        return true;
    }
    const std::size_t length = std::strlen(path);
    if (length >= OWN_PICTURE_PATH_CAPACITY) return false;
    // memmove, because the path may be the slot's own text as ownPicture hands it out.
    std::memmove(slot, path, length + 1);
    return true;
}

const char* ownPicture(OwnPicture which) {
    const char* slot = paths[static_cast<int>(which)];
    return slot[0] ? slot : nullptr;
}
