#pragma once
#include <cstddef>

// Counts heap allocations made by the whole benchmark binary (global operator new is replaced).
class AllocationCounter {
public:
    static size_t count();
};
