#include "platform/backend/SdlMemory.h"
#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

// The allocator is tested on its own: in the test binary SDL has handed out blocks long before.
TEST(SdlMemory, SmallBlocksAreTakenAgainAndEveryBlockKeepsItsBytesAndAlignment) {
    void* a = SdlMemory::allocate(16);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(a) % 16, 0u);
    SdlMemory::release(a);
    const size_t reused = SdlMemory::reused();
    void* b = SdlMemory::allocate(24);
    EXPECT_EQ(b, a); // the freed small block, not a new one
    EXPECT_EQ(SdlMemory::reused(), reused + 1);

    // Growing keeps the bytes, from a small block into a large one and a large one further.
    std::memset(b, 0x5a, 24);
    auto* c = static_cast<unsigned char*>(SdlMemory::reallocate(b, 1000));
    ASSERT_NE(c, nullptr);
    for (int i = 0; i < 24; ++i)
        ASSERT_EQ(c[i], 0x5a) << i;
    std::memset(c, 0x33, 1000);
    c = static_cast<unsigned char*>(SdlMemory::reallocate(c, 100000));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c[999], 0x33);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(c) % 16, 0u);
    EXPECT_EQ(SdlMemory::reallocate(c, 10), c); // shrinking stays in place
    SdlMemory::release(c);

    auto* z = static_cast<unsigned char*>(SdlMemory::allocateZeroed(5, 8)); // a small block used before
    ASSERT_NE(z, nullptr);
    for (int i = 0; i < 40; ++i)
        ASSERT_EQ(z[i], 0) << i;
    SdlMemory::release(z);
    EXPECT_EQ(SdlMemory::allocateZeroed(SIZE_MAX / 2, 4), nullptr); // the product overflows
    SdlMemory::release(nullptr);
}

TEST(SdlMemory, ThreadsSharingTheFreeListNeverGetTheSameBlock) {
    std::vector<std::thread> threads;
    std::vector<int> clashes(4, 0);
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t, &clashes] {
            std::vector<uint32_t*> held;
            for (int round = 0; round < 2000; ++round) {
                auto* p = static_cast<uint32_t*>(SdlMemory::allocate(16));
                *p = uint32_t(t * 100000 + round);
                held.push_back(p);
                if (held.size() == 8) {
                    for (uint32_t* q : held)
                        if (*q / 100000 != uint32_t(t)) ++clashes[size_t(t)];
                    for (uint32_t* q : held)
                        SdlMemory::release(q);
                    held.clear();
                }
            }
            for (uint32_t* q : held)
                SdlMemory::release(q);
        });
    for (auto& th : threads)
        th.join();
    EXPECT_EQ(clashes, (std::vector<int>(4, 0)));
}
