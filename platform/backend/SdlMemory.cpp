#include "platform/backend/SdlMemory.h"
#include <SDL.h>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace {
// Each block carries its size in front, in 16 bytes so the payload keeps malloc's alignment.
struct alignas(16) Header {
    size_t size;
};
static_assert(sizeof(Header) == 16);

std::mutex freeMutex;
void* freeList = nullptr; // small blocks' payloads, linked through their first word
size_t reusedCount = 0, spareCount = 0;
bool isInstalled = false;

Header* headerOf(void* block) {
    return reinterpret_cast<Header*>(static_cast<char*>(block) - sizeof(Header));
}
void* payloadOf(Header* h) {
    return reinterpret_cast<char*>(h) + sizeof(Header);
}

void* fromHeap(size_t size) {
    auto* h = static_cast<Header*>(std::malloc(sizeof(Header) + size));
    if (!h) return nullptr;
    h->size = size;
    return payloadOf(h);
}

void* SDLCALL sdlMalloc(size_t size) {
    return SdlMemory::allocate(size);
}
void* SDLCALL sdlCalloc(size_t count, size_t size) {
    return SdlMemory::allocateZeroed(count, size);
}
void* SDLCALL sdlRealloc(void* block, size_t size) {
    return SdlMemory::reallocate(block, size);
}
void SDLCALL sdlFree(void* block) {
    SdlMemory::release(block);
}
} // namespace

bool SdlMemory::install() {
    if (isInstalled) return true;
    if (SDL_GetNumAllocations() != 0) return false; // blocks of the default heap must not reach ours
    if (SDL_SetMemoryFunctions(sdlMalloc, sdlCalloc, sdlRealloc, sdlFree) != 0) return false;
    isInstalled = true;
    // The free list starts with room (64 KiB): the small blocks live at once grow with the pictures drawn
    // (SDL keeps one per picture blitted to the screen), and a battle's late firsts then find one spare.
    for (size_t i = 0; i < kReservedSmallBlocks; ++i)
        if (void* block = fromHeap(kSmallBlock)) release(block);
    return true;
}

bool SdlMemory::installed() {
    return isInstalled;
}

void* SdlMemory::allocate(size_t size) {
    if (size > kSmallBlock) return fromHeap(size);
    {
        std::lock_guard lock(freeMutex);
        if (void* block = freeList) {
            std::memcpy(&freeList, block, sizeof freeList);
            ++reusedCount;
            --spareCount;
            return block;
        }
    }
    return fromHeap(kSmallBlock); // every small block has room for the largest small size
}

void* SdlMemory::allocateZeroed(size_t count, size_t size) {
    if (size != 0 && count > SIZE_MAX / size) return nullptr;
    void* block = allocate(count * size);
    if (block) std::memset(block, 0, count * size);
    return block;
}

void* SdlMemory::reallocate(void* block, size_t size) {
    if (!block) return allocate(size);
    if (size == 0) size = 1; // a block stays a block: callers keep the pointer they get
    Header* h = headerOf(block);
    if (size <= h->size) return block;
    if (h->size > kSmallBlock) {
        auto* grown = static_cast<Header*>(std::realloc(h, sizeof(Header) + size));
        if (!grown) return nullptr;
        grown->size = size;
        return payloadOf(grown);
    }
    void* grown = allocate(size);
    if (!grown) return nullptr;
    std::memcpy(grown, block, h->size);
    release(block);
    return grown;
}

void SdlMemory::release(void* block) {
    if (!block) return;
    Header* h = headerOf(block);
    if (h->size != kSmallBlock) {
        std::free(h);
        return;
    }
    std::lock_guard lock(freeMutex);
    std::memcpy(block, &freeList, sizeof freeList);
    freeList = block;
    ++spareCount;
}

size_t SdlMemory::reused() {
    std::lock_guard lock(freeMutex);
    return reusedCount;
}

size_t SdlMemory::spare() {
    std::lock_guard lock(freeMutex);
    return spareCount;
}
