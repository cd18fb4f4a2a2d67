#include "platform/memory/memory.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{

TEST(PlatformMemory, StatusIsAnsweredFromRam)
{
    const Platform::sMemoryStatus status = Platform::GetMemoryStatus();
    EXPECT_GT(status.mTotalPhysical, 0u);
    EXPECT_GT(status.mFreePhysical, 0u);
    EXPECT_LE(status.mFreePhysical, status.mTotalPhysical);
    // Without swap the virtual figures are the physical ones, never less.
    EXPECT_GE(status.mTotalVirtual, status.mTotalPhysical);
    EXPECT_GE(status.mFreeVirtual, status.mFreePhysical);
}

TEST(PlatformMemory, ReservationsAreZeroedAndWritable)
{
    constexpr size_t kBytes = size_t(64) << 20;
    auto* block = static_cast<unsigned char*>(Platform::ReserveMemory(kBytes));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block[0], 0);
    EXPECT_EQ(block[kBytes - 1], 0);
    std::memset(block + kBytes / 2, 0x5A, 4096);
    EXPECT_EQ(block[kBytes / 2 + 100], 0x5A);
    EXPECT_EQ(Platform::ReserveMemory(0), nullptr);
    Platform::ReleaseMemory(block, kBytes);
}

TEST(PlatformMemory, ProtectionChangesWholePages)
{
    const size_t page = Platform::GetPageSize();
    auto* block = static_cast<unsigned char*>(Platform::ReserveMemory(2 * page));
    ASSERT_NE(block, nullptr);
    block[0] = 1;
    EXPECT_TRUE(Platform::ProtectMemory(block, page, Platform::eAccess::None));
    EXPECT_DEATH(block[0] = 2, "");
    EXPECT_TRUE(Platform::ProtectMemory(block, page, Platform::eAccess::ReadWrite));
    block[0] = 3;
    EXPECT_EQ(block[0], 3);
    EXPECT_FALSE(Platform::ProtectMemory(block + 1, page, Platform::eAccess::Read)); // not page aligned
    Platform::ReleaseMemory(block, 2 * page);
}

TEST(PlatformMemory, PoisonedMemoryIsCaughtInSanitizerBuilds)
{
    if (!Platform::IsPoisoningChecked())
        GTEST_SKIP() << "only the sanitizer build checks the marks";
    constexpr size_t kBytes = 1 << 16;
    // Reached through a pointer the compiler cannot see through, as an allocator's callers reach memory.
    char* volatile buffer = static_cast<char*>(Platform::ReserveMemory(kBytes));
    ASSERT_NE(buffer, nullptr);
    Platform::PoisonMemory(buffer, kBytes);
    EXPECT_DEATH(buffer[10] = 1, "use-after-poison");
    Platform::UnpoisonMemory(buffer, kBytes);
    buffer[10] = 1;
    EXPECT_EQ(buffer[10], 1);
    Platform::ReleaseMemory(buffer, kBytes);
}

[[maybe_unused]] size_t ResidentBytes()
{
    FILE* file = std::fopen("/proc/self/statm", "r");
    unsigned long long size = 0, resident = 0;
    const bool read = file && std::fscanf(file, "%llu %llu", &size, &resident) == 2;
    if (file)
        std::fclose(file);
    return read ? size_t(resident) * size_t(sysconf(_SC_PAGESIZE)) : 0;
}

TEST(PlatformMemory, ALeanHeapGivesFreedLargeBlocksBackAfterLargerOnesCameAndWent)
{
#if defined(KORVAN_ASAN) || defined(KORVAN_TSAN)
    GTEST_SKIP() << "sanitizer builds keep their own heap";
#else
    Platform::KeepSystemHeapLean();
    // What loading does to the heap: a large block written and given back. Left to itself the heap would
    // take that as the size from which to map blocks, and serve the next ones from its own memory.
    constexpr size_t kLarge = size_t(16) << 20;
    // Held in the list, as the blocks below are, so that the compiler keeps the block and its writes.
    std::vector<void*> blocks{std::malloc(kLarge)};
    ASSERT_NE(blocks[0], nullptr);
    std::memset(blocks[0], 0x5a, kLarge);
    std::free(blocks[0]);
    blocks.clear();

    const size_t before = ResidentBytes();
    ASSERT_GT(before, 0u);
    for (size_t block = 4 * Platform::kSystemHeapMappedBytes; blocks.size() < 48; block += 4096)
    {
        blocks.push_back(std::malloc(block));
        ASSERT_NE(blocks.back(), nullptr);
        std::memset(blocks.back(), 0x33, block);
    }
    EXPECT_GT(ResidentBytes(), before + (size_t(8) << 20)) << "the blocks were written";
    for (void* block : blocks)
        std::free(block);
    EXPECT_LT(ResidentBytes(), before + (size_t(1) << 20)) << "their pages went back to the system";
#endif
}

} // namespace
