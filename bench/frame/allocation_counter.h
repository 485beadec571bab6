// Counts heap allocations: every global operator new and every malloc family
// call. While attribution is on, each one is also put down to the program or
// to a library (the GL driver, LLVM inside it): the first caller on the stack
// outside the C and C++ runtime libraries decides.
#pragma once

#include <cstddef>

namespace allocations {

struct Counts {
    std::size_t programNew = 0;
    std::size_t libraryNew = 0;
    std::size_t programMalloc = 0;
    std::size_t libraryMalloc = 0;
};

// Counts since attribution was last switched on.
Counts attributed();
void attribute(bool on);
// Whether malloc itself is counted in this build (not under the sanitizers,
// which replace it themselves).
bool countsMalloc();

}  // namespace allocations
