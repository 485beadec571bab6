// Files that are not regular files, for the readers of settings and
// pictures: a FIFO no one writes (opening it for reading waits for a
// writer), a directory, and a link to /dev/zero (an endless stream of zero
// bytes). `withinBound` runs a read on a thread of its own and says whether it
// came back within the bound; a read stuck on the FIFO is released by
// opening the FIFO for writing, so that a failing test still ends.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <string>

namespace non_regular {

struct Kind {
    const char* what;
    void (*make)(const std::string& path);
};

inline void makeFifo(const std::string& path) { mkfifo(path.c_str(), 0600); }
inline void makeFolder(const std::string& path) { mkdir(path.c_str(), 0700); }
inline void makeZeroLink(const std::string& path) {
    if (symlink("/dev/zero", path.c_str()) != 0) {
    }
}

inline const Kind KINDS[] = {
    {"a FIFO without a writer", makeFifo},
    {"a directory", makeFolder},
    {"a link to /dev/zero", makeZeroLink},
};

constexpr std::chrono::seconds BOUND{10};

// True when `read` returned within BOUND. `fifo`: the path a stuck read may
// wait on, opened for writing to release it.
template <typename Read>
bool withinBound(Read read, const std::string& fifo) {
    std::future<void> done = std::async(std::launch::async, read);
    if (done.wait_for(BOUND) == std::future_status::ready) return true;
    const int writer = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
    if (writer >= 0) close(writer);
    // /dev/zero never ends by itself: the test fails and the process with it.
    if (done.wait_for(BOUND) != std::future_status::ready) {
        std::fprintf(stderr, "FAILURE: a read of %s still runs after twice %d s: an endless read\n", fifo.c_str(),
                     static_cast<int>(BOUND.count()));
        std::_Exit(2);
    }
    return false;
}

}  // namespace non_regular
