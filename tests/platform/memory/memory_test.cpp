#include "platform/memory/memory.h"

#include <gtest/gtest.h>

#include <cstring>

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

} // namespace
