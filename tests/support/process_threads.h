// How many threads this process has now, from /proc/self/task (Linux), for
// tests that check no worker thread outlives its owner.
#pragma once

#include <dirent.h>

inline int threadsOfThisProcess() {
    int count = 0;
    if (DIR* tasks = opendir("/proc/self/task")) {
        while (dirent* entry = readdir(tasks)) count += entry->d_name[0] != '.';
        closedir(tasks);
    }
    return count;
}
