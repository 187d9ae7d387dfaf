/*
 * Reads glibc's own allocator counters around a 2 MiB and an 8 MiB malloc and free, so it is built
 * only with glibc.
 */
#include "HeapPolicy.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#if defined(__GLIBC__)
#include <malloc.h>

TEST(HeapPolicyTest, ABlockFreedStaysForTheNextAndALargeOneGoesBack)
{
    platform::keepFreedHeap();
    const size_t mappedBefore = mallinfo2().hblkhd;

    // 2 MiB is above glibc's default 128 KiB mmap threshold, so the policy must be set before this
    // allocation.
    constexpr size_t kBlock = size_t(2) << 20;
    char* block = static_cast<char*>(std::malloc(kBlock));
    ASSERT_NE(block, nullptr);
    std::memset(block, 1, kBlock);
    EXPECT_EQ(mallinfo2().hblkhd, mappedBefore); // from the heap, not mapped apart
    std::free(block);
    EXPECT_GE(mallinfo2().fordblks, kBlock); // kept for the next block

    constexpr size_t kLarge = size_t(8) << 20;
    char* large = static_cast<char*>(std::malloc(kLarge));
    ASSERT_NE(large, nullptr);
    // Not an exact sum: a mapping also holds the chunk header and is rounded up to whole pages.
    EXPECT_GE(mallinfo2().hblkhd, mappedBefore + kLarge);
    std::free(large);
    EXPECT_EQ(mallinfo2().hblkhd, mappedBefore); // given back at once
}
#endif
