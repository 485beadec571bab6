// Threads on the page, which has one: a thread runs at once, to its end,
// inside pthread_create, and joining it hands back its result.
//
// What it does: the program's workers (the pictures read ahead while the
// window is made) run as calls on the page's thread, in the order they are
// started, so that every picture is decoded once, as with threads, only not
// at the same time as the rest of the start-up. Emscripten's own functions
// without thread support refuse to start a thread (EAGAIN), which std::thread
// turns into an exception the page cannot catch; these replace them.
// What it lacks: threads that wait for one another (none of the program's
// do); at most SLOTS threads not yet joined or detached.
#include <pthread.h>

#include <cerrno>

namespace {

struct Slot {
    bool used = false;
    void* result = nullptr;
};

constexpr int SLOTS = 64;
Slot slots[SLOTS];

Slot* slotOf(pthread_t thread) {
    Slot* slot = reinterpret_cast<Slot*>(thread);
    return slot >= slots && slot < slots + SLOTS && slot->used ? slot : nullptr;
}

}  // namespace

extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t*, void* (*start)(void*), void* argument) {
    if (!thread || !start) return EINVAL;
    for (Slot& slot : slots) {
        if (slot.used) continue;
        slot.used = true;
        *thread = reinterpret_cast<pthread_t>(&slot);
        slot.result = start(argument);
        return 0;
    }
    return EAGAIN;
}

extern "C" int pthread_join(pthread_t thread, void** result) {
    Slot* slot = slotOf(thread);
    if (!slot) return ESRCH;
    if (result) *result = slot->result;
    *slot = Slot{};
    return 0;
}

extern "C" int pthread_detach(pthread_t thread) {
    Slot* slot = slotOf(thread);
    if (!slot) return ESRCH;
    *slot = Slot{};
    return 0;
}
