// A first-in first-out queue of messages in fixed storage, so that posting
// and taking messages never allocates. A full queue drops the newest
// message: the browser's events keep coming while a frame is slow, and a
// lost mouse move is better than a growing queue.
#pragma once

#include "platform/win32.h"

class MessageRing {
public:
    static constexpr unsigned CAPACITY = 512;

    bool push(const MSG& msg) {
        if (count_ == CAPACITY) return false;
        slots_[(first_ + count_) % CAPACITY] = msg;
        ++count_;
        return true;
    }
    bool empty() const { return count_ == 0; }
    unsigned size() const { return count_; }
    const MSG& front() const { return slots_[first_]; }
    void pop() {
        first_ = (first_ + 1) % CAPACITY;
        --count_;
    }
    // Removes the messages of one window, keeping the order of the others;
    // each removed one is shown to `removed` (which frees what it holds).
    void dropWindow(HWND window, void (*removed)(const MSG&) = nullptr) {
        unsigned kept = 0;
        for (unsigned i = 0; i < count_; ++i) {
            const MSG& m = slots_[(first_ + i) % CAPACITY];
            if (m.hwnd != window)
                slots_[(first_ + kept++) % CAPACITY] = m;
            else if (removed)
                removed(m);
        }
        count_ = kept;
    }

private:
    MSG slots_[CAPACITY] = {};
    unsigned first_ = 0;
    unsigned count_ = 0;
};
