#include "texture/picture_prefetch.h"

#include <algorithm>
#include <cstring>
#include <system_error>

#include "image/image_readers.h"
#include "image/pixel_block.h"
#include "texture/texture_upload.h"

PicturePrefetch* activePicturePrefetch = nullptr;

namespace {

Image decode(const char* path, const char* lowercasedExtension) {
    Image picture = readImageByExtension(path, lowercasedExtension);
    if (picture.pixels && !hasTransferFormat(picture.bytesPerPixel)) releasePixels(picture);
    return picture;
}

Image decodeByExtension(const char* path) {
    char lowercased[5];
    extensionOf(path, lowercased);
    return decode(path, lowercased);
}

// A copy with a pixel block of its own; empty when memory is exhausted.
bool copyPicture(const Image& from, Image& to) {
    to = from;
    to.pixels = nullptr;
    if (!from.pixels) return true;
    std::size_t bytes = 0;
    if (!pixelBlockSize(from.width, from.height, from.bytesPerPixel, MAX_PIXEL_BLOCK_BYTES, bytes)) return false;
    to.pixels = allocatePixels(bytes);
    if (!to.pixels) return false;
    std::memcpy(to.pixels, from.pixels, bytes);
    return true;
}

bool copyPath(const char* path, char (&to)[PicturePrefetch::PATH_SIZE]) {
    if (!path || std::strlen(path) >= sizeof to) return false;
    std::strcpy(to, path);
    return true;
}

}  // namespace

PicturePrefetch::~PicturePrefetch() { finish(); }

// On the worker: the picture, then a copy for every further use.
void PicturePrefetch::decodeInto(Slot& slot) {
    if (slot.uses <= 0) return;
    slot.pictures[0] = decodeByExtension(slot.path);
    slot.ready = 1;
    while (slot.ready < slot.uses && copyPicture(slot.pictures[0], slot.pictures[slot.ready])) ++slot.ready;
}

void PicturePrefetch::read(File& file) {
    decodeInto(file.main);
    if (!file.hasFallback || file.main.pictures[0].pixels) return;
    decodeInto(file.fallback);
    file.fallbackRead = true;
}

void PicturePrefetch::start(const Request* requests, int count) {
    finish();
    for (int i = 0; i < count && fileCount < MAX_FILES; ++i) {
        File& file = files[fileCount];
        file = File{};
        if (!copyPath(requests[i].path, file.main.path)) continue;
        file.main.uses = std::clamp(requests[i].uses, 0, MAX_USES);
        file.hasFallback = requests[i].fallbackPath && copyPath(requests[i].fallbackPath, file.fallback.path);
        if (file.hasFallback) file.fallback.uses = std::clamp(requests[i].fallbackUses, 0, MAX_USES);
        try {
            file.worker = std::thread(read, std::ref(file));
        } catch (const std::system_error&) {
            continue;  // the loader reads this file itself
        }
        ++fileCount;
    }
}

bool PicturePrefetch::handOut(Slot& slot, Image& picture) {
    if (slot.handedOut >= slot.ready) return false;
    picture = slot.pictures[slot.handedOut];
    slot.pictures[slot.handedOut].pixels = nullptr;
    ++slot.handedOut;
    return true;
}

void PicturePrefetch::release(Slot& slot) {
    for (Image& picture : slot.pictures) releasePixels(picture);
}

bool PicturePrefetch::take(const char* path, Image& picture) {
    if (!path) return false;
    for (int i = 0; i < fileCount; ++i) {
        File& file = files[i];
        const bool isMain = std::strcmp(file.main.path, path) == 0;
        const bool isFallback = file.hasFallback && std::strcmp(file.fallback.path, path) == 0;
        if (!isMain && !isFallback) continue;
        if (file.worker.joinable()) file.worker.join();
        if (isMain) return handOut(file.main, picture);
        // A fallback that was not needed was not read: the loader reads it.
        return file.fallbackRead && handOut(file.fallback, picture);
    }
    return false;
}

void PicturePrefetch::finish() {
    for (int i = 0; i < fileCount; ++i) {
        if (files[i].worker.joinable()) files[i].worker.join();
        release(files[i].main);
        release(files[i].fallback);
    }
    fileCount = 0;
}

int PicturePrefetch::runningThreads() const {
    int running = 0;
    for (int i = 0; i < fileCount; ++i) running += files[i].worker.joinable() ? 1 : 0;
    return running;
}

Image readTexturePicture(const char* path, const char* lowercasedExtension) {
    Image picture;
    if (activePicturePrefetch && activePicturePrefetch->take(path, picture)) return picture;
    return decode(path, lowercasedExtension);
}
