// Two machines of a session build the grid of the host's race from the same table: each rides its own
// player from its pad, the computer rides the bikes the table gives that machine, and every other bike
// follows the records of the machine that simulates it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../data/game_tables_fixture.h"
#include "../game/net_game_machines.h"
#include "data/player_game_data.h"
#include "frontend/race_setup/race_setup.h"
#include "game/settings/game_settings.h"
#include "game/settings/player_blocks.h"
#include "net/screens/session_race_start.h"
#include "screens/front_end/local_players.h"

namespace NetGameTest
{
namespace
{
class SessionGrid : public GameTablesFixture
{
protected:
    void SetUp() override
    {
        LoadTablesFrom(std::string(KORVAN_SOURCE_DIR) + "/assets/scripts/");
        const char* names[kMaxLocalPlayers] = {"", nullptr, nullptr, nullptr};
        ASSERT_EQ(SignInPlayers(names), -1);
    }
    void TearDown() override
    {
        ResetRaceSetup();
        GameTablesFixture::TearDown();
    }

    static std::vector<int32_t> Riders(GameType type)
    {
        std::vector<int32_t> riders;
        const auto& all = GameTables().mRiders;
        for (size_t i = 0; i < all.size(); ++i)
            if (all[i]->mEnabled && all[i]->mType == type)
                riders.push_back(int32_t(i));
        return riders;
    }

    static std::vector<eBikeType> Grid(cGameMachine& machine)
    {
        machine.Activate();
        std::vector<eBikeType> kinds;
        if (!SetUpSessionRace())
            return kinds;
        for (int32_t i = 0; i < machine.Race().mParticipantCount; ++i)
            kinds.push_back(CompetitorBlock(i).mType.Get());
        return kinds;
    }
};

TEST_F(SessionGrid, EachMachineRidesItsOwnPlayerAndTheComputerRidesOnlyWhatTheTableGivesIt)
{
    cGameWorld world;
    cGameMachine& host = world.AddHost(2);
    cGameMachine& client = world.Add(3);
    client.mHost.mNames = {"Joiner"};
    client.mHost.mFirstRider = -1;
    ASSERT_TRUE(world.Join(host, client));
    ASSERT_TRUE(world.StepUntil([&] { return host.Session().CountJoinedPeers() == 2; }, 600));

    const int32_t track = FindTrackByIndex(0, GameType::Kv);
    ASSERT_NE(track, kNoTrack);
    host.Activate();
    RaceOptions& options = host.Race().mOptions;
    options.mScheduleCount = 1;
    options.mScheduleCursor = 0;
    options.mSchedule[0] = static_cast<ScheduleEntry>(track * 12);
    const std::vector<int32_t> riders = Riders(GameType::Kv);
    host.mGame->Worker().StartSessionRace(6, riders.data(), int32_t(riders.size()));
    ASSERT_EQ(host.Race().mParticipantCount, 6);
    ASSERT_TRUE(world.StepUntil(
        [&] {
            return client.Race().mRaceNumber == host.Race().mRaceNumber && client.Race().mParticipantCount == 6 &&
                   client.Race().mOptions.mScheduleCount == 1;
        },
        600));

    const std::vector<eBikeType> onHost = Grid(host);
    const std::vector<eBikeType> onClient = Grid(client);
    ASSERT_EQ(onHost.size(), 6u);
    ASSERT_EQ(onClient.size(), 6u);
    const uint16_t hostId = host.Local()->mNetId;
    for (int32_t i = 0; i < 6; ++i)
    {
        const sParticipant& p = host.Race().mParticipants[i];
        const bool hostRides = MachineOf(p.mControllerId) == hostId;
        if (p.mIsAI)
        {
            EXPECT_EQ(onHost[size_t(i)], hostRides ? eBikeType::Ai : eBikeType::AiNet) << i;
            EXPECT_EQ(onClient[size_t(i)], hostRides ? eBikeType::AiNet : eBikeType::Ai) << i;
        }
        else
        {
            const bool hostsPlayer = MachineOf(p.mOwnerId) == hostId;
            EXPECT_EQ(onHost[size_t(i)], hostsPlayer ? eBikeType::Human : eBikeType::HumanNet) << i;
            EXPECT_EQ(onClient[size_t(i)], hostsPlayer ? eBikeType::HumanNet : eBikeType::Human) << i;
        }
    }

    // A player on his created rider is named as the lobby names him on the other machine.
    host.Activate();
    SetUpSessionRace();
    for (int32_t i = 0; i < 6; ++i)
        if (CompetitorBlock(i).mType.Get() == eBikeType::HumanNet)
        {
            EXPECT_STREQ(ShortName(CompetitorBlock(i)), "Joiner") << i;
            EXPECT_STREQ(CompetitorBlock(i).mFullName.Text(), "Joiner") << i;
        }

    // A table whose schedule names no track of this game sets up no race.
    options.mSchedule[0] = static_cast<ScheduleEntry>(4000 * 12);
    EXPECT_TRUE(Grid(host).empty());
}
// Split screen races the session's game type like a race between machines: its laps, its computer riders
// or none, its collision rule and the schedule's track, with every player on this machine.
TEST_F(SessionGrid, SplitScreenRacesTheSessionsGameType)
{
    Net::cSimNetwork network;
    cGameMachine machine(network, Net::MakeIp(10, 0, 0, 2));
    machine.mHost.mNames = {"Left", "Right"};
    const char* names[kMaxLocalPlayers] = {"Left", "Right", nullptr, nullptr};
    ASSERT_EQ(SignInPlayers(names), -1);
    machine.mGame->SetCurrentMode(&machine.mGame->Splitscreen());
    machine.mGame->Splitscreen().CreateSession()->Create(nullptr);
    for (int32_t i = 0; i < 30; ++i)
        machine.Step();
    ASSERT_TRUE(machine.Session().mActive);

    const int32_t track = FindTrackByIndex(1, GameType::Kv);
    ASSERT_NE(track, kNoTrack);
    RaceOptions& options = machine.Race().mOptions;
    options.mScheduleCount = 1;
    options.mScheduleCursor = 0;
    options.mSchedule[0] = MakeScheduleEntry(track, 0, false, false);
    const std::vector<int32_t> riders = Riders(GameType::Kv);
    struct sCase
    {
        uint8_t mAiDifficulty, mCollisions, mLaps;
        int32_t mBikes;
    };
    for (const sCase c : {sCase{0, 2, 0, 2}, sCase{2, 1, 3, 8}})
    {
        options.mAiDifficulty = c.mAiDifficulty;
        options.mCollisions = c.mCollisions;
        options.mLaps = c.mLaps;
        machine.mGame->Worker().StartSessionRace(8, riders.data(), int32_t(riders.size()));
        const std::vector<eBikeType> grid = Grid(machine);
        ASSERT_EQ(int32_t(grid.size()), c.mBikes) << int(c.mAiDifficulty);
        for (int32_t i = 0; i < c.mBikes; ++i)
            EXPECT_EQ(grid[size_t(i)], machine.Race().mParticipants[i].mIsAI ? eBikeType::Ai : eBikeType::Human) << i;
        const sGameSettings& settings = gGameSettings;
        EXPECT_EQ(settings.Mode(), eGameMode::SplitScreen);
        EXPECT_EQ(settings.mNumLaps.Value(), SessionLengthForType(c.mLaps, track));
        EXPECT_EQ(settings.mNoCollisions.Value(), c.mCollisions == 1);
        EXPECT_EQ(settings.mNoBackwardRiders.Value(), c.mCollisions == 2);
        // No machine to wait for, and nothing recorded.
        EXPECT_FALSE(settings.mPhases.mScenery.Value());
        EXPECT_FALSE(settings.mStoreReplay.Value());
    }
}
} // namespace
} // namespace NetGameTest
