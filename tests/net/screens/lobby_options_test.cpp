// The lobby's options: which entries each machine is offered, the host's track choice written into the
// session's schedule, and the host clearing every player's points.

#include <gtest/gtest.h>

#include <vector>

#include "../game/net_game_machines.h"
#include "net/screens/lobby_options.h"

namespace NetGameTest
{
namespace
{
TEST(LobbyOptions, OnlyTheHostChoosesTheTrackAndGameTypeAndResetsThePoints)
{
    using E = eLobbyOption;
    const struct
    {
        bool mHost, mCreatedRider;
        std::vector<E> mEntries;
    } cases[] = {
        {true,
         true,
         {E::Track, E::Rider, E::BikeSetup, E::CreatedRider, E::GameType, E::ResetPoints, E::PlayerOptions}},
        {true, false, {E::Track, E::Rider, E::BikeSetup, E::GameType, E::ResetPoints, E::PlayerOptions}},
        {false, true, {E::Rider, E::BikeSetup, E::CreatedRider, E::PlayerOptions}},
        {false, false, {E::Rider, E::BikeSetup, E::PlayerOptions}},
    };
    for (const auto& c : cases)
    {
        E entries[kLobbyOptionCount];
        const int32_t count = LobbyOptionEntries(c.mHost, c.mCreatedRider, entries);
        EXPECT_EQ(std::vector<E>(entries, entries + count), c.mEntries) << c.mHost << c.mCreatedRider;
    }
}

constexpr int32_t kTracks[] = {10, 11, 12, 13, 14};
bool NotTwelve(int32_t track)
{
    return track != 12;
}
bool NoTrack(int32_t)
{
    return false;
}
int32_t Weather(int32_t track)
{
    return track == 13 ? 2 : track == 10 ? 1 : 0;
}

TEST(LobbyTrackChoice, TheChosenTrackTakesTheCursorsRaceAndInOrderTheRestFollowIt)
{
    struct sCase
    {
        const char* mName;
        uint8_t mOrder;
        bool (*mAvailable)(int32_t);
        std::vector<ScheduleEntry> mSchedule;
    };
    const ScheduleEntry old = MakeScheduleEntry(30, 0, false, false);
    const sCase cases[] = {
        {"host picks", 0, &NotTwelve, {old, MakeScheduleEntry(13, 2, true, false), old, old, old}},
        // After 13 come 14, 10, 11: 12 may not be raced and is passed over; each in its own weather.
        {"in order",
         1,
         &NotTwelve,
         {old, MakeScheduleEntry(13, 2, true, false), MakeScheduleEntry(14, 0, true, false),
          MakeScheduleEntry(10, 1, true, false), MakeScheduleEntry(11, 0, true, false)}},
        // No track may be raced: one pass, and the rest stays.
        {"none available", 1, &NoTrack, {old, MakeScheduleEntry(13, 2, true, false), old, old, old}},
    };
    for (const sCase& c : cases)
    {
        RaceOptions options;
        options.mTrackOrder = c.mOrder;
        options.mScheduleCount = 5;
        options.mScheduleCursor = 1;
        for (int32_t i = 0; i < 5; ++i)
            options.mSchedule[i] = old;
        ChooseScheduleTrack(options, 13, true, 1, {kTracks, c.mAvailable, &Weather});
        EXPECT_EQ(std::vector<ScheduleEntry>(options.mSchedule, options.mSchedule + 5), c.mSchedule) << c.mName;
        EXPECT_EQ(options.mScheduleCount, 5) << c.mName;
    }

    // An empty schedule gets the chosen race; dry and reversed when asked so.
    RaceOptions empty;
    ChooseScheduleTrack(empty, 13, false, 2, {kTracks, &NotTwelve, &Weather});
    EXPECT_EQ(empty.mScheduleCount, 1);
    EXPECT_EQ(empty.mScheduleCursor, 0);
    EXPECT_EQ(empty.mSchedule[0], MakeScheduleEntry(13, 0, false, true));
}

TEST(LobbyResetPoints, EveryPlayersPointsGoBackToZeroOnEveryMachineAndTheRaceScoresNothing)
{
    cGameWorld world;
    cGameMachine& host = world.AddHost(2);
    cGameMachine& client = world.Add(3);
    ASSERT_TRUE(world.Join(host, client));
    host.Activate();
    cNetPeer& clientOnHost = *host.mGame->CurrentMode()->FindPeer(client.Local()->mNetId);
    host.Local()->Player(0).mRaceValue = 40;
    clientOnHost.Player(0).mRaceValue = 25;
    ASSERT_TRUE(world.StepUntil([&] { return client.Local()->Player(0).mRaceValue == 25; }, 600));

    host.Activate();
    ResetSessionPoints(host.Session(), host.Race());
    EXPECT_EQ(host.Local()->Player(0).mRaceValue, 0);
    EXPECT_EQ(clientOnHost.Player(0).mRaceValue, 0);
    EXPECT_TRUE(host.Race().mOptionsChanged);
    EXPECT_TRUE(world.StepUntil(
        [&] {
            const cNetPeer* hostOnClient = client.mGame->CurrentMode()->FindPeer(host.Local()->mNetId);
            return client.Local()->Player(0).mRaceValue == 0 && hostOnClient && hostOnClient->Player(0).mRaceValue == 0;
        },
        600));
}
} // namespace
} // namespace NetGameTest
