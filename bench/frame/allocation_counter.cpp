#include "allocation_counter.h"

#include <dlfcn.h>
#include <execinfo.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define EMBM_NO_MALLOC_COUNT 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define EMBM_NO_MALLOC_COUNT 1
#endif
#endif

// The counter's own functions keep external linkage in this namespace, so
// that the program's exported symbol table (the harness links with
// -rdynamic) names them and the stack walk can skip them.
namespace embmAllocationCounter {

std::atomic<bool> attributing{false};
std::atomic<std::size_t> programNew{0}, libraryNew{0}, programMalloc{0}, libraryMalloc{0};
thread_local bool inside = false;

bool isRuntimeLibrary(const char* path) {
    return std::strstr(path, "libstdc++") || std::strstr(path, "libc.so") || std::strstr(path, "libc++") ||
           std::strstr(path, "libgcc");
}

// True when the first caller outside this file and the runtime libraries
// lies in the program itself.
__attribute__((noinline)) bool calledByProgram() {
    static Dl_info self{};
    if (!self.dli_fbase) dladdr(reinterpret_cast<void*>(&calledByProgram), &self);
    void* frames[32];
    int n = backtrace(frames, 32);
    for (int i = 1; i < n; ++i) {
        Dl_info info{};
        if (!dladdr(frames[i], &info) || !info.dli_fname) return false;
        if (info.dli_fbase == self.dli_fbase) {
            // Frames of this counter itself and of the replaced operators.
            if (info.dli_sname && (std::strstr(info.dli_sname, "embmAllocationCounter") ||
                                   std::strstr(info.dli_sname, "_Znw") ||
                                   std::strstr(info.dli_sname, "_Zna") || std::strcmp(info.dli_sname, "malloc") == 0 ||
                                   std::strcmp(info.dli_sname, "calloc") == 0 ||
                                   std::strcmp(info.dli_sname, "realloc") == 0))
                continue;
            return true;
        }
        if (isRuntimeLibrary(info.dli_fname)) continue;
        return false;
    }
    return false;
}

__attribute__((noinline)) void record(bool isNew) {
    if (!attributing.load(std::memory_order_relaxed) || inside) return;
    inside = true;
    bool program = calledByProgram();
    (isNew ? (program ? programNew : libraryNew) : (program ? programMalloc : libraryMalloc))
        .fetch_add(1, std::memory_order_relaxed);
    inside = false;
}

}  // namespace embmAllocationCounter

using namespace embmAllocationCounter;

namespace allocations {

Counts attributed() { return Counts{programNew.load(), libraryNew.load(), programMalloc.load(), libraryMalloc.load()}; }

void attribute(bool on) {
    if (on) {
        void* warm[2];
        backtrace(warm, 2);  // loads the unwinder before counting starts
        Dl_info info;
        dladdr(warm[0], &info);
        programNew = libraryNew = programMalloc = libraryMalloc = 0;
    }
    attributing = on;
}

#ifdef EMBM_NO_MALLOC_COUNT
bool countsMalloc() { return false; }
#else
bool countsMalloc() { return true; }
#endif

}  // namespace allocations

#ifndef EMBM_NO_MALLOC_COUNT
// glibc's own entry points, so the counting wrappers can forward to them.
extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void __libc_free(void*);

void* malloc(std::size_t size) {
    record(false);
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) {
    record(false);
    return __libc_calloc(count, size);
}
void* realloc(void* block, std::size_t size) {
    record(false);
    return __libc_realloc(block, size);
}
void free(void* block) { __libc_free(block); }
}
#endif

namespace embmAllocationCounter {

__attribute__((noinline)) void* allocate(std::size_t size) {
    record(true);
    bool wasInside = inside;
    inside = true;  // the malloc below belongs to this operator new
    void* p = std::malloc(size ? size : 1);
    inside = wasInside;
    return p;
}

}  // namespace embmAllocationCounter

void* operator new(std::size_t size) {
    if (void* p = allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
