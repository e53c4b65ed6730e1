#include "bench/AllocationCounter.h"
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <execinfo.h>
#include <new>
#include <unistd.h>

// glibc's own allocator, under the names it keeps for programs that put their own malloc in front.
extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
void __libc_free(void*);
}

namespace {
std::atomic<size_t> allocations{0}; // C heap blocks, all threads
std::atomic<size_t> news{0};        // C++ new, all threads
// Thread-locals of the executable itself: reading them asks nothing of the heap, even inside malloc.
#define ORVANE_TLS thread_local __attribute__((tls_model("initial-exec")))
ORVANE_TLS size_t threadAllocations = 0;
ORVANE_TLS size_t threadNews = 0;
ORVANE_TLS bool tracing = false;
ORVANE_TLS bool inTrace = false;

void counted(size_t bytes) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    ++threadAllocations;
    if (tracing && !inTrace) {
        inTrace = true;
        void* frames[48];
        const int n = ::backtrace(frames, 48);
        char line[48];
        const int len = std::snprintf(line, sizeof line, "--- allocation %zu\n", bytes);
        [[maybe_unused]] ssize_t w = ::write(2, line, size_t(len));
        ::backtrace_symbols_fd(frames, n, 2); // straight to the descriptor, no heap
        inTrace = false;
    }
}

void* newBlock(std::size_t n) {
    news.fetch_add(1, std::memory_order_relaxed);
    ++threadNews;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
} // namespace

size_t AllocationCounter::count() {
    return news.load(std::memory_order_relaxed);
}

size_t AllocationCounter::heapBlocks() {
    return allocations.load(std::memory_order_relaxed);
}

size_t AllocationCounter::countOnThisThread() {
    return threadAllocations;
}

size_t AllocationCounter::newCountOnThisThread() {
    return threadNews;
}

void AllocationCounter::traceThisThread(bool on) {
    if (on) {
        // The first backtrace loads the unwinder, which allocates: done before the trace starts.
        void* frames[4];
        inTrace = true;
        ::backtrace(frames, 4);
        inTrace = false;
    }
    tracing = on;
}

extern "C" {
void* malloc(size_t n) {
    counted(n);
    return __libc_malloc(n);
}
void* calloc(size_t count, size_t n) {
    counted(count * n);
    return __libc_calloc(count, n);
}
void* realloc(void* p, size_t n) {
    // Shrinking or freeing in place is no new block; growing may be.
    if (n > 0) counted(n);
    return __libc_realloc(p, n);
}
void free(void* p) {
    __libc_free(p);
}
void* memalign(size_t alignment, size_t n) {
    counted(n);
    return __libc_memalign(alignment, n);
}
void* aligned_alloc(size_t alignment, size_t n) {
    counted(n);
    return __libc_memalign(alignment, n);
}
int posix_memalign(void** out, size_t alignment, size_t n) {
    if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0) return 22; // EINVAL
    counted(n);
    void* p = __libc_memalign(alignment, n);
    if (!p) return 12; // ENOMEM
    *out = p;
    return 0;
}
}

void* operator new(std::size_t n) {
    return newBlock(n);
}
void* operator new[](std::size_t n) {
    return newBlock(n);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
