// Runs body(row) for every row 0..rows-1 on all processor cores. Each row is
// computed independently, so the result does not depend on the scheduling.
#pragma once

#include <algorithm>
#include <atomic>
#include <functional>
#include <thread>
#include <vector>

inline void forEachRow(int rows, const std::function<void(int)>& body) {
    unsigned workers = std::max(1u, std::thread::hardware_concurrency());
    std::atomic<int> next{0};
    std::vector<std::thread> threads;
    for (unsigned i = 0; i < workers; ++i) {
        threads.emplace_back([&] {
            for (int row = next++; row < rows; row = next++) body(row);
        });
    }
    for (auto& t : threads) t.join();
}
