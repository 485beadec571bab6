// A person's input to the shell's frame loop, step by step: step k runs when
// the Win32 double's queue first runs dry before frame k; the messages it
// queues are handled, and the next time the queue is empty the frame
// follows. A loop that outlives its script is ended with WM_QUIT (99) and
// reported by runaway().
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/double/win32_double.h"

class FrameScript {
public:
    void run(std::vector<std::function<void()>> steps) {
        *ranAway = false;
        win32double::setIdleHook([ranAway = ranAway, steps, next = size_t{0}, frameDue = false]() mutable {
            if (frameDue) {
                frameDue = false;
                return;
            }
            if (next < steps.size()) steps[next]();
            frameDue = win32double::queuedMessageCount() > 0;
            if (++next > steps.size() + 50) {
                *ranAway = true;
                win32double::queueMessage(WM_QUIT, 99, 0);
            }
        });
    }
    bool runaway() const { return *ranAway; }

    static std::function<void()> idle() {
        return [] {};
    }

private:
    std::shared_ptr<bool> ranAway = std::make_shared<bool>(false);
};
