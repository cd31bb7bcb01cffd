// Bulk memory: arrays are built and torn down like new[]/delete[], blocks never overlap, and a
// freed block serves the next of its size.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "host/core/bulk_memory.h"

namespace {

// Counts live instances, so a skipped or doubled constructor or destructor shows as a wrong total.
struct Counted {
    static inline int alive = 0;
    int v = 7;
    Counted() { ++alive; }
    ~Counted() { --alive; }
};

TEST(BulkMemory, ArraysConstructAndDestroyEveryElement) {
    {
        host::BulkArray<Counted> a(1000);
        EXPECT_EQ(Counted::alive, 1000);
        EXPECT_EQ(a[999].v, 7);
        // The move leaves the source null and the count at 1000: b now owns the elements and
        // destroys them at the end of the scope.
        host::BulkArray<Counted> b = std::move(a);
        EXPECT_EQ(a.get(), nullptr);
        EXPECT_EQ(Counted::alive, 1000);
        EXPECT_EQ(b[0].v, 7);
    }
    EXPECT_EQ(Counted::alive, 0);
}

TEST(BulkMemory, BlocksAreAlignedApartAndReused) {
    std::vector<std::pair<std::uintptr_t, std::size_t>> blocks;
    // The sizes sit on both sides of the 64-byte step, with one far larger.
    for (std::size_t size : {1u, 63u, 64u, 65u, 4096u, 3000000u}) {
        void* p = host::bulkAllocate(size, 8);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % 64, 0u);
        std::memset(p, 0xAB, size);
        blocks.emplace_back(reinterpret_cast<std::uintptr_t>(p), size);
    }
    for (std::size_t i = 0; i < blocks.size(); ++i)
        for (std::size_t j = i + 1; j < blocks.size(); ++j) {
            const auto [a, na] = blocks[i];
            const auto [b, nb] = blocks[j];
            // Two ranges are apart when one ends at or before the start of the other; touching is
            // allowed.
            EXPECT_TRUE(a + na <= b || b + nb <= a) << i << " overlaps " << j;
        }
    void* p = reinterpret_cast<void*>(blocks[4].first);
    host::bulkFree(p, 4096, 8);
    // 4090 bytes round up to 64 steps of 64, which is 4096, so the block just freed fits.
    void* again = host::bulkAllocate(4090, 8);  // the same size in 64-byte steps
#if !defined(__SANITIZE_ADDRESS__)
    EXPECT_EQ(again, p);
#endif
    host::bulkFree(again, 4090, 8);
    // Block 4 is skipped: it was freed above, and freed again through `again` after its reuse.
    for (std::size_t i = 0; i < blocks.size(); ++i)
        if (i != 4) host::bulkFree(reinterpret_cast<void*>(blocks[i].first), blocks[i].second, 8);
    // Over-aligned requests are honoured too.
    void* wide = host::bulkAllocate(100, 256);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(wide) % 256, 0u);
    host::bulkFree(wide, 100, 256);
}

TEST(BulkMemory, AllocatorServesContainers) {
    // Growing by push_back moves the elements to larger blocks many times; losing some on the way
    // would change the sum.
    std::vector<int, host::BulkAllocator<int>> v;
    for (int i = 0; i < 100000; ++i) v.push_back(i);
    long long sum = 0;
    for (int x : v) sum += x;
    EXPECT_EQ(sum, 100000LL * 99999 / 2);
}

}  // namespace
