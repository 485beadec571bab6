// A handful of independent jobs without GL run at once on std::thread.
#pragma once

constexpr int MAX_SIDE_BY_SIDE = 8;

// Runs job(0, context) ... job(count - 1, context), at most MAX_SIDE_BY_SIDE,
// one thread each: the last on the calling thread, and any job whose thread
// cannot be had there too. Every job is done and every thread joined on return.
void runSideBySide(int count, void (*job)(int index, void* context), void* context);
