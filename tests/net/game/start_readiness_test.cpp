// The start of a race between machines: the host waits for every other machine to reach the grid, and a
// client follows the host to the lights only once the host's peer races with its start signal given.

#include <gtest/gtest.h>

#include "net/game/start_readiness.h"
#include "net_game_machines.h"

namespace NetGameTest
{
namespace
{
constexpr int32_t kBikes = 4;
constexpr int32_t kAiRiders[] = {1, 2, 3, 4};

struct sSession
{
    sSession() : host(world.AddHost(2)), first(world.Add(3)), second(world.Add(4))
    {
        host.mHost.mNames = {"Hostrider"};
        first.mHost.mNames = {"Firstguest"};
        second.mHost.mNames = {"Secondguest"};
        EXPECT_TRUE(world.Join(host, first));
        EXPECT_TRUE(world.Join(host, second));
        EXPECT_TRUE(world.StepUntil([&] { return host.Session().CountJoinedPeers() == 3; }, 600));
    }

    void StartRace()
    {
        host.Activate();
        host.Race().mOptions.SetDefaults();
        host.Race().mOptions.mAiDifficulty = 2;
        host.mGame->Worker().StartSessionRace(kBikes, kAiRiders, 4);
        for (cGameMachine* m : {&host, &first, &second})
            ASSERT_TRUE(world.StepUntil([&] { return m->mHost.mEntered >= 1; }, 1200));
    }

    int32_t NotReadySeenByHost()
    {
        host.Activate();
        return PeersNotReady(*host.mGame->CurrentMode(), false, nullptr, 0);
    }
    bool Started(cGameMachine& client)
    {
        client.Activate();
        return HostHasStarted(*client.mGame->CurrentMode());
    }

    cGameWorld world;
    cGameMachine& host;
    cGameMachine& first;
    cGameMachine& second;
};

TEST(RaceStart, TheHostWaitsForEveryMachineOnTheGridAndTheClientsFollowOnlyItsStart)
{
    sSession s;
    s.StartRace();
    s.host.EnterRace(kBikes);
    s.host.mHost.mSituation.mRacePhase = 1;
    s.first.EnterRace(kBikes);
    s.first.mHost.mSituation.mRacePhase = 1;
    // The second machine is still loading.
    s.second.mHost.mSituation = sLocalSituation{.mLoading = true};
    s.world.Step(60);
    s.host.Activate();
    const cNetPeer* listed[4] = {};
    ASSERT_EQ(PeersNotReady(*s.host.mGame->CurrentMode(), false, listed, 4), 1);
    EXPECT_STREQ(listed[0]->Player(0).mName.CStr(), "Secondguest");

    s.second.EnterRace(kBikes);
    s.second.mHost.mSituation.mRacePhase = 1;
    EXPECT_TRUE(s.world.StepUntil([&] { return s.NotReadySeenByHost() == 0; }, 300));

    // The signal alone starts nobody: the host's own peer must be racing too.
    s.host.Activate();
    GiveStartSignal(*s.host.mGame->CurrentMode());
    s.world.Step(60);
    EXPECT_FALSE(s.Started(s.first));
    s.host.Go();
    EXPECT_TRUE(s.world.StepUntil([&] { return s.Started(s.first) && s.Started(s.second); }, 300));
    // Racing machines still count as ready, so a machine late to its waiting screen holds nobody back.
    s.first.Go();
    s.world.Step(30);
    EXPECT_EQ(s.NotReadySeenByHost(), 0);

    // The next race begins without a start: the old signal is gone before anyone can wait for it.
    for (cGameMachine* m : {&s.host, &s.first, &s.second})
        m->mHost.mSituation = sLocalSituation{.mFrontEnd = true, .mLobbyShown = true};
    s.world.Step(30);
    s.host.Activate();
    s.host.mGame->Worker().StartSessionRace(kBikes, kAiRiders, 4);
    EXPECT_EQ(s.host.Local()->mStartSignal, 0);
    s.host.EnterRace(kBikes);
    s.host.Go();
    s.world.Step(120);
    EXPECT_FALSE(s.Started(s.first));
}

TEST(RaceStart, StartingWithoutAMachineSendsItAwayAndTheOthersStay)
{
    sSession s;
    s.StartRace();
    for (cGameMachine* m : {&s.host, &s.first})
    {
        m->EnterRace(kBikes);
        m->mHost.mSituation.mRacePhase = 1;
    }
    s.second.mHost.mSituation = sLocalSituation{.mLoading = true};
    s.world.Step(60);
    ASSERT_EQ(s.NotReadySeenByHost(), 1);
    s.host.Activate();
    SendAwayPeersNotReady(*s.host.mGame->CurrentMode(), false);
    EXPECT_TRUE(s.world.StepUntil([&] { return s.host.Session().CountJoinedPeers() == 2; }, 600));
    EXPECT_EQ(s.NotReadySeenByHost(), 0);
    EXPECT_TRUE(s.world.StepUntil([&] { return !s.second.mHost.mErrors.empty(); }, 600));
    EXPECT_EQ(s.first.mHost.mErrors.size(), 0u);
}
} // namespace
} // namespace NetGameTest
