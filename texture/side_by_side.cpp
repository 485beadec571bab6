/*
 * Spreads a small batch of jobs over threads and waits for them, so context need only outlive the
 * call.
 */
#include "texture/side_by_side.h"

#include <system_error>
#include <thread>

void runSideBySide(int count, void (*job)(int index, void* context), void* context) {
    if (count > MAX_SIDE_BY_SIDE) count = MAX_SIDE_BY_SIDE;
    std::thread helpers[MAX_SIDE_BY_SIDE - 1];
    bool started[MAX_SIDE_BY_SIDE - 1] = {};
    for (int i = 0; i < count - 1; ++i) {
        try {
            helpers[i] = std::thread(job, i, context);
            started[i] = true;
        } catch (const std::system_error&) {
        }
    }
    // With a count of 6 and helper 2 refused, the caller runs jobs 2 and 5.
    for (int i = 0; i < count; ++i)
        if (i == count - 1 || !started[i]) job(i, context);
    for (int i = 0; i < count - 1; ++i)
        if (started[i]) helpers[i].join();
}
