#include "frontend/carousel/bike_loader.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <set>
#include <thread>

namespace
{

// Items whose index is in mBadReads cannot be read; the others are "built" into mBuilt.
struct sFakeBikes
{
    std::set<int32_t> mBadReads;
    std::set<int32_t> mBuilt;
    std::vector<int32_t> mReads;
    std::vector<std::pair<int32_t, bool>> mBuilds;
    std::atomic<int32_t> mReadsInProgress{0};

    sBikeLoaderOps Ops()
    {
        sBikeLoaderOps ops;
        ops.mRead = [this](int32_t item) {
            ++mReadsInProgress;
            mReads.push_back(item);
            --mReadsInProgress;
            return mBadReads.count(item) == 0;
        };
        ops.mBuild = [this](int32_t item, bool wanted) {
            mBuilds.push_back({item, wanted});
            if (wanted)
                mBuilt.insert(item);
            return wanted;
        };
        ops.mRelease = [this](int32_t item) { mBuilt.erase(item); };
        return ops;
    }
};

TEST(BikeLoader, ReadsOneItemAtATimeInQueueOrderAndBuildsOnTheMainThread)
{
    sFakeBikes bikes;
    cBikeLoader loader(bikes.Ops());
    loader.SetItems(8);
    loader.Request({3, 4, 2}, {});
    EXPECT_TRUE(loader.HasPendingLoads());
    loader.Step();
    loader.Step(); // waits: item 3 is read but not built yet
    EXPECT_EQ(bikes.mReads, std::vector<int32_t>{3});
    EXPECT_EQ(loader.State(3), eBikeSlot::Read);
    loader.ProcessMain();
    EXPECT_TRUE(loader.IsLoaded(3));
    for (int32_t i = 0; i < 2; ++i)
    {
        loader.Step();
        loader.ProcessMain();
    }
    EXPECT_EQ(bikes.mReads, (std::vector<int32_t>{3, 4, 2}));
    EXPECT_EQ(bikes.mBuilt, (std::set<int32_t>{2, 3, 4}));
    EXPECT_FALSE(loader.HasPendingLoads());

    // Moving on: the item still wanted stays, the others go; indices outside the items are ignored.
    loader.Request({4, 5, 99, -1}, {2, 3, 4, 40});
    loader.ProcessMain();
    EXPECT_EQ(bikes.mBuilt, (std::set<int32_t>{4}));
    EXPECT_EQ(loader.State(2), eBikeSlot::Empty);
    EXPECT_EQ(loader.State(99), eBikeSlot::Empty);
}

TEST(BikeLoader, AnUnreadableItemIsGivenUpOnAndNoLongerPending)
{
    sFakeBikes bikes;
    bikes.mBadReads = {1};
    cBikeLoader loader(bikes.Ops());
    loader.SetItems(3);
    loader.Request({1, 2}, {});
    for (int32_t i = 0; i < 4; ++i)
    {
        loader.Step();
        loader.ProcessMain();
    }
    EXPECT_EQ(loader.State(1), eBikeSlot::Failed);
    EXPECT_TRUE(loader.IsLoaded(2));
    EXPECT_FALSE(loader.HasPendingLoads());
    // Not tried again while the items stay, but again once they are set anew.
    EXPECT_EQ(bikes.mReads, (std::vector<int32_t>{1, 2}));
    loader.SetItems(3);
    EXPECT_TRUE(bikes.mBuilt.empty());
    EXPECT_EQ(loader.State(1), eBikeSlot::Empty);
}

TEST(BikeLoader, AReadNoLongerWantedIsLetGoOfUnbuilt)
{
    sFakeBikes bikes;
    cBikeLoader loader(bikes.Ops());
    loader.SetItems(4);
    loader.Request({0}, {});
    loader.Step();
    loader.Request({1}, {0});
    loader.ProcessMain();
    ASSERT_EQ(bikes.mBuilds.size(), 1u);
    EXPECT_EQ(bikes.mBuilds[0], std::make_pair(0, false));
    EXPECT_EQ(loader.State(0), eBikeSlot::Empty);
    EXPECT_TRUE(bikes.mBuilt.empty());

    // Released whole: a read waiting for its build is let go of too.
    loader.Step();
    ASSERT_EQ(loader.State(1), eBikeSlot::Read);
    loader.ReleaseAll();
    EXPECT_EQ(bikes.mBuilds.back(), std::make_pair(1, false));
    EXPECT_EQ(loader.State(1), eBikeSlot::Empty);
}

TEST(BikeLoader, TheThreadLoadsWhatIsAskedAndStopsAfterItsReadLeavingNothingLoaded)
{
    sFakeBikes bikes;
    bikes.mBadReads = {5};
    {
        cBikeLoader loader(bikes.Ops());
        loader.SetItems(6);
        loader.Start();
        loader.Request({0, 5, 1}, {});
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (loader.HasPendingLoads() && std::chrono::steady_clock::now() < give_up)
        {
            loader.ProcessMain();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        EXPECT_FALSE(loader.HasPendingLoads());
        EXPECT_EQ(bikes.mBuilt, (std::set<int32_t>{0, 1}));
        EXPECT_EQ(loader.State(5), eBikeSlot::Failed);
        loader.Request({2, 3, 4}, {});
    }
    EXPECT_EQ(bikes.mReadsInProgress.load(), 0);
    EXPECT_TRUE(bikes.mBuilt.empty());
}

} // namespace
