#pragma once
#include <cstddef>

// Counts heap allocations made by the benchmark binary. count(): C++ `new` calls on every thread (the
// figure the older benchmarks read). The rest count every block asked of the C heap (malloc, calloc,
// realloc, the aligned forms: the C libraries' own as well as those `new` takes), in all and on the calling
// thread alone (the main loop's own, apart from the save writer's and the network's).
class AllocationCounter {
public:
    static size_t count();
    static size_t heapBlocks();
    // C heap blocks asked for by the calling thread.
    static size_t countOnThisThread();
    // The C++ `new` calls on the calling thread.
    static size_t newCountOnThisThread();
    // While on, every allocation on the calling thread writes its call stack to stderr (addresses with the
    // binary's offsets; `addr2line -f -C -e build/orvane_bench` names them). For finding what a frame
    // allocates; the counts go on as before.
    static void traceThisThread(bool on);
};
