#pragma once
#include <cstddef>

// Counts heap allocations made by the benchmark binary: every block asked of the C heap (malloc, calloc,
// realloc, the aligned forms: the C libraries' own as well as C++'s `new`, which takes its blocks there),
// in all and on the calling thread alone (the main loop's own, apart from the save writer's and the
// network's).
class AllocationCounter {
public:
    static size_t count();
    static size_t countOnThisThread();
    // The C++ `new` calls among them, on the calling thread.
    static size_t newCountOnThisThread();
    // While on, every allocation on the calling thread writes its call stack to stderr (addresses with the
    // binary's offsets; `addr2line -f -C -e build/orvane_bench` names them). For finding what a frame
    // allocates; the counts go on as before.
    static void traceThisThread(bool on);
};
