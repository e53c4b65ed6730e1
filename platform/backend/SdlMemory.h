#pragma once
#include <cstddef>

// SDL's own heap, with its smallest blocks recycled. SDL 2's software renderer takes a 16-byte block
// each time a picture is blitted with another colour, blend or scaling than the time before (a text of
// another colour, a sprite drawn at two sizes), which is most frames; kept on a free list, those blocks
// are taken again instead of asking the C heap. Larger blocks go to the C heap as before.
class SdlMemory {
public:
    // Must come before anything else asks SDL for memory (the first line of main). False, changing
    // nothing, when SDL has already handed out blocks from its default heap.
    static bool install();
    static bool installed();

    // The allocator itself (thread-safe; SDL's audio and worker threads use it too).
    static void* allocate(size_t size);
    static void* allocateZeroed(size_t count, size_t size);
    static void* reallocate(void* block, size_t size);
    static void release(void* block);
    // Blocks handed out from the free list so far, and blocks on it now.
    static size_t reused();
    static size_t spare();
    // Sizes up to this are recycled.
    static constexpr size_t kSmallBlock = 48;
    // Small blocks put on the free list when installed.
    static constexpr size_t kReservedSmallBlocks = 1024;
};
