#include "core/heap/derived_heap_interface.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <future>
#include <memory>

namespace
{

constexpr size_t kBytes = 1 << 20;

struct sFreeMemory
{
    void operator()(char* memory) const { std::free(memory); }
};

class DerivedHeapTest : public ::testing::Test
{
protected:
    /// True when another thread can take the heap lock within a second, i.e. no push left it held.
    bool OtherThreadCanAllocate()
    {
        auto result = std::async(std::launch::async, [this] {
            void* block = mHeap.Alloc(16);
            mHeap.Free(block);
            return block != nullptr;
        });
        return result.wait_for(std::chrono::seconds(1)) == std::future_status::ready && result.get();
    }

    std::unique_ptr<char, sFreeMemory> mMemory{static_cast<char*>(std::aligned_alloc(64, kBytes))};
    Drom::cDerivedHeapInterface mHeap{mMemory.get(), kBytes, false};
};

TEST_F(DerivedHeapTest, DirectionStackChoosesTheEnd)
{
    EXPECT_EQ(mHeap.GetAllocDirection(), cHeapInterface::kAllocLow);
    void* low = mHeap.Alloc(64);
    mHeap.PushAllocDirection(cHeapInterface::kAllocHigh);
    void* high = mHeap.Alloc(64);
    EXPECT_EQ(mHeap.PushOppositeDirection(), cHeapInterface::kAllocLow);
    void* lowAgain = mHeap.Alloc(64);
    mHeap.PopAllocDirection();
    mHeap.PopAllocDirection();
    EXPECT_GT(high, lowAgain);
    EXPECT_GT(lowAgain, low);
    EXPECT_EQ(Drom::cHeapArena::BlockEndMark(high), 1);
    for (void* block : {low, high, lowAgain})
        mHeap.Free(block);
    EXPECT_FALSE(mHeap.HasLiveBlocks());
    EXPECT_TRUE(OtherThreadCanAllocate());
}

TEST_F(DerivedHeapTest, InvalidDirectionGivesNull)
{
    mHeap.PushAllocDirection(7);
    EXPECT_EQ(mHeap.Alloc(16), nullptr);
    mHeap.PopAllocDirection();
    void* block = mHeap.Alloc(16);
    EXPECT_NE(block, nullptr);
    mHeap.Free(block);
}

TEST_F(DerivedHeapTest, PushedAlignmentAppliesUntilPopped)
{
    mHeap.Alloc(16); // moves the next block off any large boundary
    mHeap.PushAlignment(256);
    EXPECT_EQ(mHeap.GetAlignment(), 256u);
    void* aligned = mHeap.Alloc(40);
    mHeap.PopAlignment();
    EXPECT_EQ(reinterpret_cast<uintptr_t>(aligned) % 256, 0u);
    EXPECT_EQ(mHeap.GetAlignment(), 16u);
}

TEST_F(DerivedHeapTest, PushesBeyondTheStackDepthAreRefusedAndStayBalanced)
{
    constexpr int kPushes = Drom::cDerivedHeapInterface::kStackDepth + 4;
    for (int i = 0; i < kPushes; ++i)
    {
        mHeap.PushAllocDirection(i % 2);
        mHeap.PushAlignment(32);
    }
    // The top is the last accepted entry; the refused pushes changed nothing.
    EXPECT_EQ(mHeap.GetAllocDirection(), (Drom::cDerivedHeapInterface::kStackDepth - 2) % 2);
    for (int i = 0; i < kPushes; ++i)
    {
        mHeap.PopAlignment();
        mHeap.PopAllocDirection();
    }
    EXPECT_EQ(mHeap.GetAllocDirection(), cHeapInterface::kAllocLow);
    EXPECT_EQ(mHeap.GetAlignment(), 16u);
    // Extra pops neither remove the base entries nor release a lock that is not held.
    mHeap.PopAllocDirection();
    mHeap.PopAlignment();
    EXPECT_EQ(mHeap.GetAllocDirection(), cHeapInterface::kAllocLow);
    EXPECT_TRUE(OtherThreadCanAllocate());
}

TEST_F(DerivedHeapTest, PushedDirectionHoldsTheHeapAgainstOtherThreads)
{
    mHeap.PushAllocDirection(cHeapInterface::kAllocHigh);
    auto other = std::async(std::launch::async, [this] {
        void* block = mHeap.Alloc(16);
        return Drom::cHeapArena::BlockEndMark(block);
    });
    EXPECT_EQ(other.wait_for(std::chrono::milliseconds(100)), std::future_status::timeout);
    mHeap.PopAllocDirection();
    EXPECT_EQ(other.get(), 0); // it ran after the pop, with the direction restored
}

TEST_F(DerivedHeapTest, ReallocKeepsTheContent)
{
    char* block = static_cast<char*>(mHeap.Realloc(nullptr, 24));
    ASSERT_NE(block, nullptr);
    std::memcpy(block, "twenty-three characters", 24);
    char* grown = static_cast<char*>(mHeap.Realloc(block, 4000));
    ASSERT_NE(grown, nullptr);
    EXPECT_STREQ(grown, "twenty-three characters");
    char* shrunk = static_cast<char*>(mHeap.Realloc(grown, 6));
    EXPECT_EQ(std::memcmp(shrunk, "twenty", 6), 0);
    EXPECT_EQ(mHeap.Realloc(shrunk, 0), nullptr);
    EXPECT_FALSE(mHeap.HasLiveBlocks());
}

TEST_F(DerivedHeapTest, PushedArenaServesAllocationsUntilPopped)
{
    std::unique_ptr<char, sFreeMemory> memory{static_cast<char*>(std::aligned_alloc(64, 65536))};
    Drom::cHeapArena arena;
    arena.Init(memory.get(), 65536);
    mHeap.PushArena(&arena);
    void* inArena = mHeap.Alloc(100);
    mHeap.PopArena();
    EXPECT_GE(static_cast<char*>(inArena), memory.get());
    EXPECT_LT(static_cast<char*>(inArena), memory.get() + 65536);
    EXPECT_EQ(arena.GetLiveCount(), 1);
    mHeap.Free(inArena); // freed into the arena it came from, although that is no longer pushed
    EXPECT_EQ(arena.GetLiveCount(), 1);
    arena.Free(inArena);
    EXPECT_EQ(arena.GetLiveCount(), 0);
    arena.Destroy();
    EXPECT_TRUE(OtherThreadCanAllocate());
}

TEST_F(DerivedHeapTest, NamesAreCutAtAWholeCharacter)
{
    std::string name(254, 'a');
    name += "\xC3\xA9\xC3\xA9"; // two 2-byte characters that cross the 255-byte limit
    mHeap.SetName(name.c_str());
    EXPECT_EQ(std::strlen(mHeap.GetName()), 254u);
    mHeap.SetName("game");
    EXPECT_STREQ(mHeap.GetName(), "game");
}

TEST_F(DerivedHeapTest, FlagsWordIsKeptForTheCaller)
{
    EXPECT_EQ(mHeap.SetFlags(0x55), 0u);
    EXPECT_EQ(mHeap.GetFlags(), 0x55u);
    EXPECT_EQ(mHeap.SetFlags(0), 0x55u);
}

} // namespace
