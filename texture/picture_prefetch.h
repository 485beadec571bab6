// Pictures read ahead on worker threads, so that decoding needs no GL and
// runs while the context is made and the splash drawn; the texture operations
// then take the pictures here instead of reading the files themselves.
//
// Each file has its own std::thread. The main thread joins a file's thread
// the first time it asks for that file, and finish() joins every thread, so
// none outlives the set-up that started them. Every file is decoded once;
// a file asked for by several loaders (a skybox face and the cube-map face
// of the same name) is copied on its thread, one picture for each.
//
// A file that could not be read (missing, broken, of a kind without a
// transfer format) is handed out as an empty picture, just as reading it
// there would give; the loader then reports it as it always does, in its own
// place in the loading order. Everything except the threads' own decoding
// runs on the main thread.
#pragma once

#include <thread>

#include "image/image.h"
#include "texture/read_ahead_levels.h"

class PicturePrefetch {
public:
    // One file to read. `uses` is how many loaders will ask for it (at most
    // MAX_USES). A fallback, when given, is read on the same thread only if
    // the file gives no picture, and is asked for `fallbackUses` times at most.
    // With `lowerLevels` every use of a picture with power-of-two sides comes
    // with its lower mipmap levels, made on the same thread.
    struct Request {
        const char* path = nullptr;
        int uses = 1;
        const char* fallbackPath = nullptr;
        int fallbackUses = 0;
        bool lowerLevels = false;
    };
    static constexpr int MAX_FILES = 12;
    static constexpr int MAX_USES = 4;
    static constexpr int PATH_SIZE = 4096;  // a full path below the data folder

    PicturePrefetch() = default;
    ~PicturePrefetch();
    PicturePrefetch(const PicturePrefetch&) = delete;
    PicturePrefetch& operator=(const PicturePrefetch&) = delete;

    // Joins and frees whatever an earlier start left, then starts one thread
    // per request (at most MAX_FILES; longer paths are not read ahead). A
    // thread that cannot be started leaves its file to be read by the loader.
    void start(const Request* requests, int count);
    // True when `path` was read ahead and not yet handed out as often as
    // announced: `picture` is then the decoded picture (empty when the file
    // could not be read), owned by the caller, and `levels` (when given) its
    // lower levels where they were made. False: read the file yourself.
    bool take(const char* path, Image& picture, ReadAheadLevels* levels = nullptr);
    // Joins every thread and frees every picture not handed out.
    void finish();
    // Threads started and not yet joined.
    int runningThreads() const;

private:
    // The pictures of one file, one for each use; `ready` of them were made
    // (fewer when memory ran out for a copy), `handedOut` given away.
    struct Slot {
        char path[PATH_SIZE] = {};
        int uses = 0;
        bool lowerLevels = false;
        int ready = 0;
        int handedOut = 0;
        Image pictures[MAX_USES];
        ReadAheadLevels levels[MAX_USES];
    };
    struct File {
        Slot main;
        Slot fallback;
        bool hasFallback = false;
        bool fallbackRead = false;  // written by the worker, read after the join
        std::thread worker;
    };
    static void read(File& file);
    static void decodeInto(Slot& slot);
    static bool handOut(Slot& slot, Image& picture, ReadAheadLevels* levels);
    static void release(Slot& slot);

    File files[MAX_FILES];
    int fileCount = 0;
};

// The read-ahead the texture operations consult; null when none runs. Set
// and read on the main thread only.
extern PicturePrefetch* activePicturePrefetch;

// The picture of a file as the texture operations read it: by its extension
// (lowercased, up to four characters), dropping pictures that have no
// transfer format. Taken from the active read-ahead where it holds the file.
// `levels`, when given, receives the lower levels the read-ahead made for it
// (an empty record otherwise).
Image readTexturePicture(const char* path, const char* lowercasedExtension, ReadAheadLevels* levels = nullptr);
