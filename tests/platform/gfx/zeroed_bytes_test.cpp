#include "platform/gfx/zeroed_bytes.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

using Gfx::cZeroedBytes;

namespace
{

[[maybe_unused]] size_t ResidentPages(const uint8_t* block, size_t bytes)
{
    const uintptr_t page = uintptr_t(sysconf(_SC_PAGESIZE));
    const uintptr_t begin = uintptr_t(block) & ~(page - 1);
    const size_t length = size_t(uintptr_t(block) + bytes - begin);
    std::vector<unsigned char> pages((length + page - 1) / page);
    if (mincore(reinterpret_cast<void*>(begin), length, pages.data()) != 0)
        return size_t(-1);
    size_t resident = 0;
    for (unsigned char p : pages)
        resident += p & 1;
    return resident;
}

} // namespace

TEST(ZeroedBytes, ALargeBlockCostsOnlyThePagesWrittenEvenAfterTheHeapServedOthers)
{
#if defined(KORVAN_ASAN)
    GTEST_SKIP() << "sanitizer builds keep every block on the heap";
#else
    constexpr size_t kBytes = 8u << 20;
    // What loading does to the heap: a large block mapped and given back raises the size from which the heap
    // maps blocks itself, and the next one, written and freed, leaves dirty memory that it hands out again.
    for (int i = 0; i < 2; ++i)
    {
        void* used = std::malloc(kBytes);
        ASSERT_NE(used, nullptr);
        std::memset(used, 0x5a, kBytes);
        std::free(used);
    }

    cZeroedBytes block(kBytes);
    ASSERT_EQ(block.size(), kBytes);
    EXPECT_LE(ResidentPages(block.data(), kBytes), 1u) << "an unwritten block holds no memory";
    const size_t stride = 1u << 20;
    for (size_t at = 0; at < kBytes; at += stride)
        block.data()[at] = 1;
    EXPECT_LE(ResidentPages(block.data(), kBytes), kBytes / stride + 1);
    for (size_t at = 1; at < kBytes; at += 4099)
        ASSERT_EQ(block.data()[at], at % stride == 0 ? 1 : 0) << at;
#endif
}

TEST(ZeroedBytes, SmallAndLargeBlocksReadZeroMoveAndEmpty)
{
    for (const size_t bytes : {size_t(0), size_t(100), cZeroedBytes::kMappedBytes - 1, cZeroedBytes::kMappedBytes,
                               cZeroedBytes::kMappedBytes * 3 + 5})
    {
        cZeroedBytes block(bytes);
        ASSERT_EQ(block.size(), bytes);
        ASSERT_NE(block.data(), nullptr) << bytes;
        for (size_t i = 0; i < bytes; ++i)
            ASSERT_EQ(block.data()[i], 0) << bytes << " at " << i;
        if (bytes > 0)
            block.data()[bytes - 1] = 7;
        cZeroedBytes moved = std::move(block);
        EXPECT_EQ(moved.size(), bytes);
        EXPECT_EQ(block.data(), nullptr);
        if (bytes > 0)
        {
            EXPECT_EQ(moved.data()[bytes - 1], 7);
        }
        moved = cZeroedBytes();
        EXPECT_EQ(moved.data(), nullptr);
        EXPECT_EQ(moved.size(), 0u);
    }
}
