#include "core/heap/kv_heap_interface.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/debug_output.h"
#include "core/heap/alloc_policy.h"
#include "core/heap/newable.h"

namespace
{

struct sFreeMemory
{
    void operator()(char* memory) const { std::free(memory); }
};

/// A small game heap of its own, so that levels and exhaustion can be looked at without the process's heap.
class KvHeapTest : public ::testing::Test
{
protected:
    static constexpr size_t kBytes = 1 << 20;

    size_t FreeTotal(int* count = nullptr)
    {
        size_t total = 0;
        mHeap.GetFreeStats(&total, count);
        return total;
    }

    std::unique_ptr<char, sFreeMemory> mMemory{static_cast<char*>(std::aligned_alloc(64, kBytes))};
    cKvHeapInterface mHeap{mMemory.get(), kBytes, false};
};

TEST_F(KvHeapTest, AtMostThreeGameLevelsArePushed)
{
    for (int i = 1; i <= 3; ++i)
    {
        ASSERT_TRUE(mHeap.PushGameLevel());
        EXPECT_EQ(mHeap.GetLevelCount(), i);
    }
    EXPECT_FALSE(mHeap.PushGameLevel());
    EXPECT_EQ(mHeap.GetLevelCount(), 3);
    for (int i = 0; i < 3; ++i)
        mHeap.PopGameLevel();
    EXPECT_EQ(mHeap.GetLevelCount(), 0);
    EXPECT_EQ(mHeap.GetRootArena().GetDepth(), 0);
}

TEST_F(KvHeapTest, PopWithNoLevelPushedDoesNothing)
{
    void* block = mHeap.AllocLow(100);
    const size_t before = FreeTotal();
    mHeap.PopGameLevel();
    mHeap.PopHeapLevel();
    EXPECT_EQ(FreeTotal(), before);
    EXPECT_EQ(mHeap.GetLevelCount(), 0);
    mHeap.Free(block);
}

struct sPopScene
{
    cKvHeapInterface* mHeap;
    void* mOuter;
    void* mInner;
    int mReleased = 0;
};

TEST_F(KvHeapTest, CleanUpDuringThePopFreesOuterBlocksAndIgnoresInnerOnes)
{
    sPopScene scene{&mHeap, mHeap.Alloc(3000), nullptr};
    const size_t outerFree = FreeTotal();
    ASSERT_TRUE(mHeap.PushGameLevel());
    scene.mInner = mHeap.Alloc(500);
    ASSERT_TRUE(mHeap.AddReleaseCallback([](void* user) { static_cast<sPopScene*>(user)->mReleased++; }, &scene));
    mHeap.PopGameLevel(
        [](void* user) {
            auto* scene = static_cast<sPopScene*>(user);
            EXPECT_TRUE(scene->mHeap->IsPopping());
            EXPECT_EQ(scene->mReleased, 1); // release callbacks run before the clean-up
            scene->mHeap->Free(scene->mInner);
            scene->mHeap->Free(scene->mOuter);
        },
        &scene);
    EXPECT_FALSE(mHeap.IsPopping());
    EXPECT_EQ(scene.mReleased, 1);
    EXPECT_EQ(FreeTotal(), outerFree + 3008 + 16); // the outer block went back to the base level
    EXPECT_FALSE(mHeap.HasLiveBlocks());
}

TEST_F(KvHeapTest, RawAndLowBlocksComeFromTheCurrentLevel)
{
    ASSERT_TRUE(mHeap.PushGameLevel());
    void* raw = mHeap.AllocRaw(100);
    void* low = mHeap.AllocLow(100);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(raw) % 16, 0u);
    EXPECT_TRUE(mHeap.GetRootArena().IsInCurrentLevel(low));
    mHeap.FreeLocked(low);
    mHeap.PopGameLevel();
}

TEST_F(KvHeapTest, RetargetedReleaseCallbackReleasesTheNewUser)
{
    static std::vector<int> released;
    released.clear();
    int oldBuffer = 1;
    int newBuffer = 2;
    const auto release = [](void* user) { released.push_back(*static_cast<int*>(user)); };
    ASSERT_TRUE(mHeap.PushGameLevel());
    ASSERT_TRUE(mHeap.AddReleaseCallback(release, &oldBuffer));
    EXPECT_TRUE(mHeap.RetargetReleaseCallback(release, &oldBuffer, &newBuffer));
    EXPECT_FALSE(mHeap.RetargetReleaseCallback(release, &oldBuffer, &newBuffer));
    mHeap.PopGameLevel();
    EXPECT_EQ(released, (std::vector<int>{2}));
}

TEST_F(KvHeapTest, ExhaustionEndsTheProcessWithCodeOne)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const char* banner = "fatal error -+\n\\| Out of memory!  Trying to allocate [0-9,]+ bytes, but only have\n"
                         "\\| [0-9,]+ left \\([0-9,]+ largest\\)\\.";
    EXPECT_EXIT(mHeap.Alloc(2 * kBytes), ::testing::ExitedWithCode(1), banner);
    EXPECT_EXIT(mHeap.AllocRaw(2 * kBytes), ::testing::ExitedWithCode(1), banner);
    EXPECT_EXIT(mHeap.AllocLow(2 * kBytes), ::testing::ExitedWithCode(1), banner);
}

std::string gCaptured;

class KvHeapReportTest : public KvHeapTest
{
protected:
    void SetUp() override
    {
        gCaptured.clear();
        mPreviousSink = SetDebugSink([](const char* text) { gCaptured += text; });
        mWasOn = IsDebugOutputEnabled();
        EnableDebugOutput();
    }
    void TearDown() override
    {
        SetDebugSink(mPreviousSink);
        if (!mWasOn)
            DisableDebugOutput();
    }

    DebugSinkFn mPreviousSink = nullptr;
    bool mWasOn = false;
};

TEST_F(KvHeapReportTest, PopReportsTheMemoryAndRefusalsAreReported)
{
    ASSERT_TRUE(mHeap.PushGameLevel());
    mHeap.PopGameLevel();
    EXPECT_NE(gCaptured.find("[Can't print used memory blocks as MEM_USED_LIST isn't defined]\n"), std::string::npos);
    const size_t stats = gCaptured.find("stats before this heap was popped:\n\tvirtual:  ");
    ASSERT_NE(stats, std::string::npos);
    EXPECT_NE(gCaptured.find("MB free (", stats), std::string::npos);
    EXPECT_NE(gCaptured.find("\tphysical: ", stats), std::string::npos);
    EXPECT_EQ(gCaptured.find("leaks found"), std::string::npos);

    gCaptured.clear();
    for (int i = 0; i < 3; ++i)
        mHeap.PushGameLevel();
    EXPECT_TRUE(gCaptured.empty());
    EXPECT_FALSE(mHeap.PushGameLevel());
    EXPECT_NE(gCaptured.find("push refused"), std::string::npos);
    for (int i = 0; i < 3; ++i)
        mHeap.PopGameLevel();
}

TEST_F(KvHeapReportTest, AFailedArenaRequestNamesItsSize)
{
    Drom::cHeapArena arena;
    std::unique_ptr<char, sFreeMemory> memory{static_cast<char*>(std::aligned_alloc(64, 4096))};
    arena.Init(memory.get(), 4096);
    EXPECT_EQ(arena.AllocLow(10000), nullptr);
    EXPECT_NE(gCaptured.find("unable to allocate 10,016 bytes [got "), std::string::npos);
    EXPECT_EQ(arena.AllocHigh(10000), nullptr);
    EXPECT_NE(gCaptured.find("unable to allocate 10,016 bytes [high] [got "), std::string::npos);
    arena.Destroy();
}

struct cRaceObject : DeclareNewable
{
    int mValue = 7;
    char mPadding[100] = {};
};

struct alignas(64) cAlignedRaceObject : DeclareNewable
{
    float mMatrix[16] = {};
};

bool InGameHeap(const void* address)
{
    const auto* heap = reinterpret_cast<const char*>(GetGameHeap());
    const auto* at = static_cast<const char*>(address);
    return at > heap && at < heap + cKvHeapInterface::kGameHeapBytes;
}

TEST(GameHeap, NewableObjectsLiveInTheGameHeapAndOthersDoNot)
{
    cKvHeapInterface* heap = GetGameHeap();
    ASSERT_NE(heap, nullptr);
    EXPECT_EQ(gGameHeap, heap);
    EXPECT_EQ(GetCurrentHeapInterface(), heap);

    auto object = std::make_unique<cRaceObject>();
    EXPECT_TRUE(InGameHeap(object.get()));
    EXPECT_EQ(object->mValue, 7);
    auto aligned = std::make_unique<cAlignedRaceObject>();
    EXPECT_TRUE(InGameHeap(aligned.get()));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(aligned.get()) % 64, 0u);
    auto array = std::make_unique<cRaceObject[]>(5);
    EXPECT_TRUE(InGameHeap(array.get()));

    auto plain = std::make_unique<int>(3);
    EXPECT_FALSE(InGameHeap(plain.get()));
}

TEST(GameHeap, PolicyTakesItsDirection)
{
    Core::cAllocGlobalHeap<cHeapInterface::kAllocHigh> high;
    Core::cAllocGlobalHeap<cHeapInterface::kAllocLow> low;
    void* top = high.Alloc(64);
    void* bottom = low.Alloc(64);
    EXPECT_EQ(Drom::cHeapArena::BlockEndMark(top), 1);
    EXPECT_EQ(Drom::cHeapArena::BlockEndMark(bottom), 0);
    high.Free(top);
    low.Free(bottom);
    low.SetFlags(Core::cAlloc::kDisabled);
    EXPECT_EQ(low.Alloc(64), nullptr);
}

struct cOwner : DeclareNewable
{
    std::vector<std::unique_ptr<cRaceObject>> mObjects;
};

TEST(GameHeap, SystemMemoryHeldOnlyByHeapObjectsIsNoLeak)
{
    // Lives to the end of the process, as the menu screens do. Its vector's buffer is on the system heap and
    // only the object in the game heap points to it; the leak check of the sanitizer build must find it.
    static cOwner* const kept = [] {
        auto* owner = new cOwner;
        owner->mObjects.resize(100);
        return owner;
    }();
    EXPECT_TRUE(InGameHeap(kept));
}

TEST(GameHeap, AThousandPushesAndPopsGiveBackAllMemory)
{
    cKvHeapInterface* heap = GetGameHeap();
    size_t totalBefore = 0;
    int countBefore = 0;
    const size_t largestBefore = heap->GetFreeStats(&totalBefore, &countBefore);
    for (int round = 0; round < 1000; ++round)
    {
        ASSERT_TRUE(heap->PushGameLevel());
        // The level's owner is destroyed by its release callback, as a game state's owner is.
        auto* owner = new cOwner;
        for (int i = 0; i < 10; ++i)
            owner->mObjects.push_back(std::make_unique<cRaceObject>());
        heap->AllocRaw(static_cast<size_t>(round * 16));
        heap->PushAllocDirection(cHeapInterface::kAllocHigh);
        heap->Alloc(4096); // left behind on purpose: it goes with the level
        heap->PopAllocDirection();
        ASSERT_TRUE(heap->AddReleaseCallback([](void* user) { delete static_cast<cOwner*>(user); }, owner));
        heap->PopGameLevel();
    }
    size_t totalAfter = 0;
    int countAfter = 0;
    EXPECT_EQ(heap->GetFreeStats(&totalAfter, &countAfter), largestBefore);
    EXPECT_EQ(totalAfter, totalBefore);
    EXPECT_EQ(countAfter, countBefore);
}

TEST(GameHeap, ThreadsShareTheHeapUnderItsLock)
{
    cKvHeapInterface* heap = GetGameHeap();
    size_t totalBefore = 0;
    heap->GetFreeStats(&totalBefore, nullptr);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
    {
        threads.emplace_back([heap, t] {
            std::vector<std::unique_ptr<cRaceObject>> objects;
            for (int i = 0; i < 2000; ++i)
            {
                if (i % 3 == 0)
                {
                    // A thread that changes the direction holds the heap until it restores it.
                    heap->PushAllocDirection(cHeapInterface::kAllocHigh);
                    objects.push_back(std::make_unique<cRaceObject>());
                    heap->PopAllocDirection();
                }
                else
                {
                    objects.push_back(std::make_unique<cRaceObject>());
                }
                objects.back()->mValue = t;
                if (i % 5 == 4)
                    objects.erase(objects.begin() + i % static_cast<int>(objects.size()));
            }
            for (const auto& object : objects)
                EXPECT_EQ(object->mValue, t);
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    size_t totalAfter = 0;
    heap->GetFreeStats(&totalAfter, nullptr);
    EXPECT_EQ(totalAfter, totalBefore);
}

#if defined(KORVAN_ASAN)
TEST(GameHeapDeathTest, UseAfterThePopIsCaught)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            cKvHeapInterface* heap = GetGameHeap();
            heap->PushGameLevel();
            auto* object = new cRaceObject;
            heap->PopGameLevel();
            object->mValue = 8;
        },
        "use-after-poison");
    EXPECT_DEATH(
        {
            auto* object = new cRaceObject;
            delete object;
            std::printf("%d\n", object->mValue);
        },
        "use-after-poison");
}
#endif

} // namespace
