#include "core/heap/heap_arena.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{

constexpr size_t kArenaBytes = 1 << 20;

class HeapArenaTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mMemory = static_cast<char*>(std::aligned_alloc(64, kArenaBytes));
        mArena.Init(mMemory, kArenaBytes);
        mFreeAtStart = FreeTotal();
    }
    void TearDown() override
    {
        mArena.Destroy();
        std::free(mMemory);
    }

    size_t FreeTotal(int* count = nullptr) const
    {
        size_t total = 0;
        mArena.GetFreeStats(&total, count);
        return total;
    }

    char* mMemory = nullptr;
    Drom::cHeapArena mArena;
    size_t mFreeAtStart = 0;
};

TEST_F(HeapArenaTest, ZeroByteRequestsGiveDistinctHeaderOnlyBlocks)
{
    void* a = mArena.AllocLow(0);
    void* b = mArena.AllocLow(0);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(Drom::cHeapArena::BlockSize(a), 16);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(a) % 16, 0u);
    EXPECT_EQ(mArena.GetLiveCount(), 2);
    mArena.Free(a);
    mArena.Free(b);
    EXPECT_EQ(FreeTotal(), mFreeAtStart);
    EXPECT_FALSE(mArena.HasLiveBlocks());
}

TEST_F(HeapArenaTest, RemainderOfSixteenBytesIsTakenWholeAndLargerIsSplit)
{
    // Carve a hole of 96 bytes between two fences, then ask for blocks that leave 16 and 32 bytes over.
    void* front = mArena.AllocLow(16);
    void* hole = mArena.AllocLow(80); // extent 96
    void* fence = mArena.AllocLow(16);
    mArena.Free(hole);

    void* tight = mArena.AllocLow(64); // needs 80, the hole has 96: 16 over, taken whole
    EXPECT_EQ(tight, hole);
    EXPECT_EQ(Drom::cHeapArena::BlockSize(tight), 96);
    mArena.Free(tight);

    void* split = mArena.AllocLow(48); // needs 64, 32 over: split
    EXPECT_EQ(split, hole);
    EXPECT_EQ(Drom::cHeapArena::BlockSize(split), 64);
    void* rest = mArena.AllocLow(16); // the 32 bytes left over serve a 16-byte request
    EXPECT_EQ(reinterpret_cast<char*>(rest), reinterpret_cast<char*>(split) + 64);

    for (void* block : {front, fence, split, rest})
        mArena.Free(block);
    EXPECT_EQ(FreeTotal(), mFreeAtStart);
}

TEST_F(HeapArenaTest, HighEndTakesTheTopAndMergesBack)
{
    int countBefore = 0;
    FreeTotal(&countBefore);
    void* low = mArena.AllocLow(100);
    void* high = mArena.AllocHigh(100);
    ASSERT_NE(high, nullptr);
    EXPECT_GT(high, low);
    EXPECT_EQ(Drom::cHeapArena::BlockEndMark(high), 1);
    EXPECT_EQ(Drom::cHeapArena::BlockEndMark(low), 0);
    // The block ends at the end of the arena's range.
    EXPECT_EQ(reinterpret_cast<char*>(high) + Drom::cHeapArena::BlockPayloadBytes(high), mMemory + kArenaBytes);
    mArena.Free(high);
    mArena.Free(low);
    int countAfter = 0;
    EXPECT_EQ(FreeTotal(&countAfter), mFreeAtStart);
    EXPECT_EQ(countAfter, countBefore);
}

TEST_F(HeapArenaTest, AlignedBlocksGiveBackTheirWholeExtent)
{
    std::vector<void*> blocks;
    for (int i = 0; i < 50; ++i)
    {
        void* low = mArena.AllocLow(static_cast<size_t>(i * 7), 64);
        void* high = mArena.AllocHigh(static_cast<size_t>(i * 5 + 1), 64);
        ASSERT_NE(low, nullptr);
        ASSERT_NE(high, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(low) % 64, 0u);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(high) % 64, 0u);
        blocks.push_back(low);
        blocks.push_back(high);
        blocks.push_back(mArena.AllocLow(16)); // shifts the next aligned block off the boundary
    }
    bool sawGap = false;
    for (void* block : blocks)
        sawGap |= Drom::cHeapArena::BlockSize(block) < 0;
    EXPECT_TRUE(sawGap);
    for (size_t i = 0; i < blocks.size(); i += 2)
        mArena.Free(blocks[i]);
    for (size_t i = 1; i < blocks.size(); i += 2)
        mArena.Free(blocks[i]);
    int count = 0;
    EXPECT_EQ(FreeTotal(&count), mFreeAtStart);
    EXPECT_EQ(count, 1);
}

TEST_F(HeapArenaTest, AdjacentFreesMergeInAnyOrder)
{
    const int orders[][3] = {{0, 1, 2}, {2, 1, 0}, {1, 0, 2}, {0, 2, 1}, {1, 2, 0}, {2, 0, 1}};
    for (const auto& order : orders)
    {
        void* blocks[3] = {mArena.AllocLow(32), mArena.AllocLow(48), mArena.AllocLow(64)};
        for (int index : order)
            mArena.Free(blocks[index]);
        int count = 0;
        EXPECT_EQ(FreeTotal(&count), mFreeAtStart);
        EXPECT_EQ(count, 1);
    }
}

TEST_F(HeapArenaTest, RawBlocksAreAlignedAndGoWithTheirLevel)
{
    ASSERT_TRUE(mArena.PushLevel(0));
    void* raw = mArena.AllocRaw(10, 64);
    ASSERT_NE(raw, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(raw) % 64, 0u);
    std::memset(raw, 0xAB, 16);
    EXPECT_FALSE(mArena.HasLiveBlocks()); // raw blocks have no header and are not counted
    mArena.PopLevel();
    EXPECT_EQ(FreeTotal(), mFreeAtStart);
}

TEST_F(HeapArenaTest, ExhaustedArenaGivesNull)
{
    EXPECT_EQ(mArena.AllocLow(kArenaBytes), nullptr);
    EXPECT_EQ(mArena.AllocHigh(kArenaBytes), nullptr);
    EXPECT_EQ(mArena.AllocRaw(kArenaBytes), nullptr);
    EXPECT_EQ(FreeTotal(), mFreeAtStart);
}

TEST_F(HeapArenaTest, PushTakesEverythingAndPopGivesItBack)
{
    void* kept = mArena.AllocLow(1000);
    int countBefore = 0;
    const size_t before = FreeTotal(&countBefore);
    ASSERT_TRUE(mArena.PushLevel(0));
    EXPECT_EQ(mArena.GetDepth(), 1);
    // The pushed level owns the free memory now; the new level starts with no live blocks.
    EXPECT_GT(FreeTotal(), before - 4096);
    void* inner = mArena.AllocLow(5000);
    ASSERT_NE(inner, nullptr);
    EXPECT_FALSE(mArena.IsInCurrentLevel(kept));
    EXPECT_TRUE(mArena.IsInCurrentLevel(inner));
    mArena.PopLevel();
    EXPECT_EQ(mArena.GetDepth(), 0);
    int countAfter = 0;
    EXPECT_EQ(FreeTotal(&countAfter), before);
    EXPECT_EQ(countAfter, countBefore);
    mArena.Free(kept);
    EXPECT_EQ(FreeTotal(), mFreeAtStart);
}

TEST_F(HeapArenaTest, PushTakesEveryParentBlockAboveSmallSizes)
{
    // Fragment the root: holes of many sizes between live fences, and the free tail.
    std::vector<void*> fences;
    std::vector<void*> holes;
    int taken = 1; // the tail
    size_t leftWithParent = 0;
    for (int i = 1; i < 40; ++i)
    {
        const size_t bytes = static_cast<size_t>(i * 24);
        holes.push_back(mArena.AllocLow(bytes));
        fences.push_back(mArena.AllocLow(16));
        const size_t payload = (bytes + 15) / 16 * 16;
        if (payload > 32) // free payloads above 32 bytes become ranges
            ++taken;
        else
            leftWithParent += payload;
    }
    for (void* hole : holes)
        mArena.Free(hole);
    int countBefore = 0;
    const size_t before = FreeTotal(&countBefore);

    ASSERT_TRUE(mArena.PushLevel(0));
    // Each borrowed block becomes a range of one free block; its block and range headers (48 bytes) are the
    // cost. What stays with the parent is only blocks of 48 bytes or less.
    int inner = 0;
    EXPECT_EQ(FreeTotal(&inner), before - leftWithParent - 48 * static_cast<size_t>(taken));
    EXPECT_EQ(inner, taken);
    mArena.PopLevel();

    int countAfter = 0;
    EXPECT_EQ(FreeTotal(&countAfter), before);
    EXPECT_EQ(countAfter, countBefore);
    for (void* fence : fences)
        mArena.Free(fence);
    int count = 0;
    EXPECT_EQ(FreeTotal(&count), mFreeAtStart);
    EXPECT_EQ(count, 1);
}

TEST_F(HeapArenaTest, SizedPushBorrowsOneRange)
{
    ASSERT_TRUE(mArena.PushLevel(4096));
    size_t total = 0;
    const size_t largest = mArena.GetFreeStats(&total, nullptr);
    EXPECT_LE(total, 4096u);
    EXPECT_EQ(largest, total);
    EXPECT_EQ(mArena.AllocLow(8192), nullptr); // a sized level cannot reach its parent's memory
    mArena.PopLevel();
    EXPECT_EQ(FreeTotal(), mFreeAtStart);
}

TEST_F(HeapArenaTest, PopWithNothingPushedDoesNothing)
{
    void* block = mArena.AllocLow(64);
    mArena.PopLevel();
    EXPECT_EQ(mArena.GetDepth(), 0);
    EXPECT_EQ(mArena.GetLiveCount(), 1);
    mArena.Free(block);
}

TEST_F(HeapArenaTest, OuterBlocksFreedInsideAnInnerLevelGoBackToTheirLevel)
{
    void* outer = mArena.AllocLow(4000);
    const size_t outerFree = FreeTotal();
    ASSERT_TRUE(mArena.PushLevel(0));
    const size_t innerFree = FreeTotal();
    EXPECT_TRUE(mArena.Free(outer));
    EXPECT_EQ(FreeTotal(), innerFree); // the inner level did not gain it
    mArena.PopLevel();
    EXPECT_EQ(FreeTotal(), mFreeAtStart);
    EXPECT_GT(mFreeAtStart, outerFree);
}

struct sCallLog
{
    std::vector<int> mCalls;
};

void Release(void* user)
{
    auto* entry = static_cast<std::pair<sCallLog*, int>*>(user);
    entry->first->mCalls.push_back(entry->second);
}

TEST_F(HeapArenaTest, ReleaseCallbacksRunOncePerPopOfTheirOwnLevel)
{
    sCallLog log;
    std::pair<sCallLog*, int> outer{&log, 1}, innerA{&log, 2}, innerB{&log, 3};
    ASSERT_TRUE(mArena.AddReleaseCallback(Release, &outer));
    ASSERT_TRUE(mArena.PushLevel(0));
    ASSERT_TRUE(mArena.AddReleaseCallback(Release, &innerA));
    ASSERT_TRUE(mArena.AddReleaseCallback(Release, &innerB));
    mArena.PopLevel();
    EXPECT_EQ(log.mCalls, (std::vector<int>{3, 2})); // last registered first, outer one untouched

    ASSERT_TRUE(mArena.PushLevel(0));
    mArena.PopLevel();
    EXPECT_EQ(log.mCalls.size(), 2u); // they ran once; the new level had none

    mArena.RunReleaseCallbacks();
    EXPECT_EQ(log.mCalls, (std::vector<int>{3, 2, 1}));
}

TEST_F(HeapArenaTest, ReplaceReleaseCallbackUserSearchesOutwards)
{
    sCallLog log;
    std::pair<sCallLog*, int> oldUser{&log, 1}, newUser{&log, 2};
    ASSERT_TRUE(mArena.AddReleaseCallback(Release, &oldUser));
    ASSERT_TRUE(mArena.PushLevel(0));
    EXPECT_TRUE(mArena.ReplaceReleaseCallbackUser(Release, &oldUser, &newUser));
    EXPECT_FALSE(mArena.ReplaceReleaseCallbackUser(Release, &oldUser, &newUser));
    mArena.PopLevel();
    EXPECT_TRUE(log.mCalls.empty());
    mArena.RunReleaseCallbacks();
    EXPECT_EQ(log.mCalls, (std::vector<int>{2}));
}

struct sLevelLog
{
    int mPushes = 0;
    int mPops = 0;
    Drom::cHeapArena* mRoot = nullptr;
};

TEST_F(HeapArenaTest, LevelCallbacksSeeEveryLaterPushAndPop)
{
    sLevelLog outer, inner;
    const auto onPush = [](Drom::cHeapArena* root, size_t, void* user) {
        static_cast<sLevelLog*>(user)->mPushes++;
        static_cast<sLevelLog*>(user)->mRoot = root;
    };
    const auto onPop = [](Drom::cHeapArena*, void* user) { static_cast<sLevelLog*>(user)->mPops++; };
    ASSERT_TRUE(mArena.AddLevelCallbacks(onPush, onPop, &outer));
    ASSERT_TRUE(mArena.PushLevel(0));
    ASSERT_TRUE(mArena.AddLevelCallbacks(onPush, onPop, &inner));
    ASSERT_TRUE(mArena.PushLevel(0));
    mArena.PopLevel();
    mArena.PopLevel();
    EXPECT_EQ(outer.mPushes, 2);
    EXPECT_EQ(outer.mPops, 2);
    EXPECT_EQ(outer.mRoot, &mArena);
    EXPECT_EQ(inner.mPushes, 1); // registered on level 1: sees the push of level 2 and both pops
    EXPECT_EQ(inner.mPops, 2);
}

TEST_F(HeapArenaTest, RangeCallbacksSeeBorrowedRangesComeAndGo)
{
    int added = 0;
    int removed = 0;
    std::pair<int*, int*> counters{&added, &removed};
    ASSERT_TRUE(mArena.AddRangeCallbacks(
        [](void*, size_t, void* user) { (*static_cast<std::pair<int*, int*>*>(user)->first)++; },
        [](void*, size_t, void* user) { (*static_cast<std::pair<int*, int*>*>(user)->second)++; }, &counters));
    ASSERT_TRUE(mArena.PushLevel(0));
    EXPECT_EQ(added, 1);
    mArena.PopLevel();
    EXPECT_EQ(removed, 1);
    mArena.Destroy(); // the root's own range goes too
    EXPECT_EQ(removed, 2);
    mArena.Init(mMemory, kArenaBytes);
}

TEST(HeapArenaGrowable, GrowsFromTheSystemAndGivesItBackOnDestroy)
{
    Drom::cHeapArena arena;
    arena.InitGrowable();
    std::vector<void*> blocks;
    for (int i = 0; i < 100; ++i)
    {
        void* block = arena.AllocLow(10000);
        ASSERT_NE(block, nullptr);
        std::memset(block, i, 10000);
        blocks.push_back(block);
    }
    ASSERT_TRUE(arena.PushLevel(0));
    EXPECT_NE(arena.AllocHigh(300000), nullptr); // the pushed level grows too
    arena.PopLevel();
    for (void* block : blocks)
        arena.Free(block);
    EXPECT_FALSE(arena.HasLiveBlocks());
    arena.Destroy(); // the sanitizer build reports a leak if a grown range stays
}

} // namespace
