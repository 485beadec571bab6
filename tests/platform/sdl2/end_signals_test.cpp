// SIGTERM and SIGINT against a program that does not come back to its
// message loop (busy loading, or waiting inside SDL for a box's process): it
// ends within the grace time anyway, and the box's process with it. Each
// case runs in a child process of its own, which the signal ends.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "platform/sdl2/sdl2_signals.h"

namespace {

using Clock = std::chrono::steady_clock;

// Waits for the process to end, at most `bound`; -1 when it did not.
int statusWithin(pid_t pid, std::chrono::seconds bound) {
    const Clock::time_point end = Clock::now() + bound;
    while (Clock::now() < end) {
        int status = 0;
        const pid_t got = waitpid(pid, &status, WNOHANG);
        if (got == pid) return status;
        if (got < 0 && errno != EINTR) return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return -1;
}

bool gone(pid_t pid) { return kill(pid, 0) != 0 && errno == ESRCH; }

struct Case {
    const char* what;
    int signal;
    bool inBox;
};

TEST(EndSignals, EndABusyProgramAndItsBoxProcess) {
    const Case cases[] = {
        {"SIGTERM, busy", SIGTERM, false},
        {"SIGINT, busy", SIGINT, false},
        {"SIGTERM, in a box", SIGTERM, true},
        {"SIGINT, in a box", SIGINT, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int report[2];
        ASSERT_EQ(pipe(report), 0);
        const pid_t program = fork();
        ASSERT_GE(program, 0);
        if (program == 0) {
            close(report[0]);
            sdl2::watchEndSignals();
            pid_t box = 0;
            if (c.inBox) {
                // As SDL shows a box: a forked process, waited for.
                static sdl2::ShownBox* shown = new sdl2::ShownBox;
                (void)shown;
                box = fork();
                if (box == 0) {
                    for (;;) pause();
                }
            }
            if (write(report[1], &box, sizeof box) != sizeof box) _exit(90);
            if (box > 0) waitpid(box, nullptr, 0);
            // Busy: never back at a message loop.
            for (;;) pause();
        }
        close(report[1]);
        pid_t box = -1;
        ASSERT_EQ(read(report[0], &box, sizeof box), static_cast<ssize_t>(sizeof box));
        close(report[0]);
        // The handlers are installed before the report is written.
        ASSERT_EQ(kill(program, c.signal), 0);
        const int status = statusWithin(program, std::chrono::seconds(sdl2::END_GRACE_SECONDS + 10));
        if (status == -1) {
            kill(program, SIGKILL);
            waitpid(program, nullptr, 0);
            if (box > 0) kill(box, SIGKILL);
            FAIL() << "the program did not end within " << sdl2::END_GRACE_SECONDS + 10 << " s of the signal";
        }
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 128 + c.signal);
        if (box > 0) {
            // The box's process was the program's child; it is reaped by init
            // once killed. Bounded wait for it to disappear.
            const Clock::time_point end = Clock::now() + std::chrono::seconds(10);
            while (!gone(box) && Clock::now() < end) std::this_thread::sleep_for(std::chrono::milliseconds(20));
            EXPECT_TRUE(gone(box)) << "the box's process " << box << " is still there";
            if (!gone(box)) kill(box, SIGKILL);
        }
    }
}

}  // namespace
