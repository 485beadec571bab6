/*
 * Decodes picture files on one thread each and passes the results to the loaders on request. start
 * fills a File and launches its worker, which decodes, copies and builds mipmap levels without
 * locks; joining the thread is what makes its results readable. take joins and then moves one
 * picture out per call, and finish joins and frees what is left. readTexturePicture asks the
 * active read-ahead first and otherwise decodes on the spot through the same decode function, so
 * both ways give the same picture.
 */
#include "texture/picture_prefetch.h"

#include <algorithm>
#include <cstring>
#include <system_error>

#include "image/image_readers.h"
#include "image/pixel_block.h"
#include "texture/mip_chain.h"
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
    // The assignment also copies the pixel pointer, so it is cleared at once; otherwise a failure
    // below would leave two pictures owning one block.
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

// The lower levels of each use's picture: made once, copied for the others.
// A use whose copy cannot be had goes without; its loader makes them.
void makeLevels(Image* pictures, int count, ReadAheadLevels* levels) {
    const Image& first = pictures[0];
    if (!first.pixels || !isPowerOfTwo(first.width) || !isPowerOfTwo(first.height)) return;
    std::uint8_t* chain = makeMipChain(first);
    if (!chain) return;
    // The first use takes over the chain itself, and it still serves as the source for the copies
    // below.
    levels[0] = levelsOfPicture(first, chain);
    const std::size_t bytes = mipChainBytes(first.width, first.height, first.bytesPerPixel);
    for (int use = 1; use < count; ++use) {
        std::uint8_t* copy = allocatePixels(bytes);
        if (!copy) continue;
        std::memcpy(copy, chain, bytes);
        levels[use] = levelsOfPicture(pictures[use], copy);
    }
}

bool copyPath(const char* path, char (&to)[PicturePrefetch::PATH_SIZE]) {
    // A length equal to the array size is refused too, since the terminator needs a place: 4095
    // characters fit.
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
    // Counts even when decoding failed. copyPicture succeeds for an empty picture, so each
    // announced use then gets an empty one and the file is not tried again.
    slot.ready = 1;
    while (slot.ready < slot.uses && copyPicture(slot.pictures[0], slot.pictures[slot.ready])) ++slot.ready;
    if (slot.lowerLevels) makeLevels(slot.pictures, slot.ready, slot.levels);
}

void PicturePrefetch::read(File& file) {
    decodeInto(file.main);
    if (!file.hasFallback || file.main.pictures[0].pixels) return;
    decodeInto(file.fallback);
    file.fallbackRead = true;
}

void PicturePrefetch::start(const Request* requests, int count) {
    // The old workers must be joined before their entries are reused: assigning over a joinable
    // std::thread ends the program.
    finish();
    for (int i = 0; i < count && fileCount < MAX_FILES; ++i) {
        File& file = files[fileCount];
        file = File{};
        // Skipping leaves fileCount alone, so the next request reuses this entry.
        if (!copyPath(requests[i].path, file.main.path)) continue;
        file.main.uses = std::clamp(requests[i].uses, 0, MAX_USES);
        file.main.lowerLevels = requests[i].lowerLevels;
        file.fallback.lowerLevels = requests[i].lowerLevels;
        file.hasFallback = requests[i].fallbackPath && copyPath(requests[i].fallbackPath, file.fallback.path);
        if (file.hasFallback) file.fallback.uses = std::clamp(requests[i].fallbackUses, 0, MAX_USES);
        try {
            // The worker keeps a reference to the entry, which stays valid because `files` is a
            // fixed member array and the destructor joins first.
            file.worker = std::thread(read, std::ref(file));
        } catch (const std::system_error&) {
            continue;  // the loader reads this file itself
        }
        ++fileCount;
    }
}

bool PicturePrefetch::handOut(Slot& slot, Image& picture, ReadAheadLevels* levels) {
    if (slot.handedOut >= slot.ready) return false;
    picture = slot.pictures[slot.handedOut];
    // Ownership moves to the caller; clearing the pointer keeps release from freeing the block a
    // second time.
    slot.pictures[slot.handedOut].pixels = nullptr;
    ReadAheadLevels& made = slot.levels[slot.handedOut];
    if (levels) {
        // The caller's record may still hold levels from an earlier picture, which the assignment
        // would leak.
        releaseLevels(*levels);
        *levels = made;
        made = ReadAheadLevels{};
    } else {
        releaseLevels(made);
    }
    ++slot.handedOut;
    return true;
}

void PicturePrefetch::release(Slot& slot) {
    for (Image& picture : slot.pictures) releasePixels(picture);
    for (ReadAheadLevels& levels : slot.levels) releaseLevels(levels);
}

bool PicturePrefetch::take(const char* path, Image& picture, ReadAheadLevels* levels) {
    if (!path) return false;
    for (int i = 0; i < fileCount; ++i) {
        File& file = files[i];
        const bool isMain = std::strcmp(file.main.path, path) == 0;
        const bool isFallback = file.hasFallback && std::strcmp(file.fallback.path, path) == 0;
        if (!isMain && !isFallback) continue;
        // The join must come before any look at `ready` or `fallbackRead`, which the worker writes
        // without synchronisation. Later calls for the same file find the thread already joined.
        if (file.worker.joinable()) file.worker.join();
        if (isMain) return handOut(file.main, picture, levels);
        // A fallback that was not needed was not read: the loader reads it.
        return file.fallbackRead && handOut(file.fallback, picture, levels);
    }
    return false;
}

void PicturePrefetch::finish() {
    for (int i = 0; i < fileCount; ++i) {
        // Joining comes before release, as a running worker could still be filling the slots.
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

Image readTexturePicture(const char* path, const char* lowercasedExtension, ReadAheadLevels* levels) {
    if (levels) releaseLevels(*levels);
    Image picture;
    // An empty picture from the read-ahead counts as an answer and is returned without a second
    // attempt to read the file.
    if (activePicturePrefetch && activePicturePrefetch->take(path, picture, levels)) return picture;
    return decode(path, lowercasedExtension);
}
