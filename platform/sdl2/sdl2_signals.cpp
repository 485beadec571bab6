#include "platform/sdl2/sdl2_signals.h"

#include <SDL.h>
#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <thread>
#ifdef __linux__
#include <sys/prctl.h>
#endif

namespace sdl2 {
namespace {

int signalPipe[2] = {-1, -1};
std::atomic<int> endSignal{0};
std::atomic<bool> boxShown{false};
pid_t programId = 0;

void onEndSignal(int number) {
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(number);
    // A full pipe already holds a signal the watcher will read.
    if (write(signalPipe[1], &byte, 1) < 0) {
    }
    errno = saved;
}

// In a process forked while a box is shown (SDL's box process): it dies when
// the program does, however the program ends.
void inForkedChild() {
#ifdef __linux__
    if (boxShown.load()) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != programId) _exit(1);
    }
#endif
}

// Kills the processes the program started (the box's process).
void killChildren() {
    char folder[64];
    std::snprintf(folder, sizeof folder, "/proc/%d/task", static_cast<int>(programId));
    DIR* tasks = opendir(folder);
    if (!tasks) return;
    while (dirent* task = readdir(tasks)) {
        if (task->d_name[0] == '.') continue;
        char path[384];
        std::snprintf(path, sizeof path, "%s/%s/children", folder, task->d_name);
        std::FILE* list = std::fopen(path, "r");
        if (!list) continue;
        int child;
        while (std::fscanf(list, "%d", &child) == 1) kill(child, SIGKILL);
        std::fclose(list);
    }
    closedir(tasks);
}

[[noreturn]] void endNow(int number) {
    killChildren();
    _exit(128 + number);
}

void watch() {
    unsigned char byte = 0;
    while (read(signalPipe[0], &byte, 1) != 1) {
        if (errno != EINTR) return;
    }
    endSignal.store(byte);
    if (boxShown.load()) endNow(byte);
    if (SDL_WasInit(SDL_INIT_EVENTS)) {
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
    }
    // A box opened from now on is not shown; one that was already opening
    // when the signal came is ended here.
    for (int tenth = 0; tenth < END_GRACE_SECONDS * 10; ++tenth) {
        if (boxShown.load()) endNow(byte);
        usleep(100000);
    }
    std::fprintf(stderr, "embm: ended by signal %d (still busy %d s after it)\n", byte, END_GRACE_SECONDS);
    endNow(byte);
}

}  // namespace

void watchEndSignals() {
    if (signalPipe[0] >= 0) return;
    programId = getpid();
    if (pipe(signalPipe) != 0) return;
    for (int end : signalPipe) fcntl(end, F_SETFD, FD_CLOEXEC);
    fcntl(signalPipe[1], F_SETFL, fcntl(signalPipe[1], F_GETFL) | O_NONBLOCK);
    pthread_atfork(nullptr, nullptr, inForkedChild);
    std::thread(watch).detach();

    struct sigaction action{};
    action.sa_handler = onEndSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

bool endRequested() { return endSignal.load() != 0; }

ShownBox::ShownBox() { boxShown.store(true); }

ShownBox::~ShownBox() { boxShown.store(false); }

}  // namespace sdl2
