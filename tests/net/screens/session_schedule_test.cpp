// The session's schedule: built from the game type's track order, weather and flips, moved on after each
// race, and built again when the host changes how the tracks are chosen.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "net/screens/lobby_options.h"
#include "net/screens/session_schedule.h"

namespace
{
constexpr int32_t kTracks[] = {10, 11, 12, 13};
bool NotTwelve(int32_t track)
{
    return track != 12;
}

sScheduleTracks Tracks(bool weather = true)
{
    return {kTracks, &NotTwelve, nullptr, weather};
}

std::vector<ScheduleEntry> Schedule(const RaceOptions& o)
{
    return {o.mSchedule, o.mSchedule + o.mScheduleCount};
}

ScheduleEntry E(int32_t track, int32_t weather, bool mirrored = false, bool reversed = false)
{
    return MakeScheduleEntry(track, weather, mirrored, reversed);
}

/// The three tracks that may be raced, in order.
RaceOptions InOrder(uint64_t& random)
{
    RaceOptions o;
    o.mTrackOrder = 1;
    BuildSchedule(o, Tracks(), &random);
    return o;
}

TEST(SessionSchedule, TheTrackOrderWeatherAndFlipsBuildTheSchedule)
{
    const struct
    {
        const char* mName;
        uint8_t mOrder, mWeather, mMirrored, mReversed;
        ScheduleEntry mFirst;
        bool mWeatherAllowed;
        std::vector<ScheduleEntry> mSchedule;
    } cases[] = {
        {"host picks: the first race stays", 0, 2, 0, 0, E(13, 1, true), true, {E(13, 1, true)}},
        {"host picks: another class's track becomes this one's first",
         0,
         0,
         0,
         0,
         E(30, 1, false, true),
         true,
         {E(10, 0, false, true)}},
        {"in order: every track that may be raced", 1, 1, 0, 0, 0, true, {E(10, 1), E(11, 1), E(13, 1)}},
        {"in order, mirrored", 1, 0, 1, 0, 0, true, {E(10, 0, true), E(11, 0, true), E(13, 0, true)}},
        {"in order, both ways round",
         1,
         0,
         0,
         2,
         0,
         true,
         {E(10, 0), E(11, 0), E(13, 0), E(10, 0, false, true), E(11, 0, false, true), E(13, 0, false, true)}},
        {"street courses are raced dry", 1, 2, 0, 0, 0, false, {E(10, 0), E(11, 0), E(13, 0)}},
    };
    for (const auto& c : cases)
    {
        RaceOptions o;
        o.mTrackOrder = c.mOrder;
        o.mWeather = c.mWeather;
        o.mMirrored = c.mMirrored;
        o.mReversed = c.mReversed;
        o.mSchedule[0] = c.mFirst;
        o.mScheduleCursor = 5;
        uint64_t random = 1;
        BuildSchedule(o, Tracks(c.mWeatherAllowed), &random);
        EXPECT_EQ(Schedule(o), c.mSchedule) << c.mName;
        EXPECT_EQ(o.mScheduleCursor, 0) << c.mName;
    }
}

TEST(SessionSchedule, ShuffledHoldsTheSameRacesInADrawnOrderAndNoTrackGivesNone)
{
    const std::vector<ScheduleEntry> inOrder = {E(10, 0),       E(11, 0),       E(13, 0),
                                                E(10, 0, true), E(11, 0, true), E(13, 0, true)};
    std::vector<std::vector<ScheduleEntry>> seen;
    for (uint64_t seed : {1u, 2u, 3u})
    {
        RaceOptions o;
        o.mTrackOrder = 2;
        o.mMirrored = 2;
        uint64_t random = seed;
        BuildSchedule(o, Tracks(), &random);
        std::vector<ScheduleEntry> sorted = Schedule(o);
        std::sort(sorted.begin(), sorted.end());
        std::vector<ScheduleEntry> expected = inOrder;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(sorted, expected) << seed;
        seen.push_back(Schedule(o));
    }
    EXPECT_TRUE(seen[0] != inOrder || seen[1] != inOrder || seen[2] != inOrder);

    RaceOptions none;
    none.mTrackOrder = 1;
    uint64_t random = 1;
    BuildSchedule(none, {kTracks, [](int32_t) { return false; }, nullptr, true}, &random);
    EXPECT_EQ(none.mScheduleCount, 0);
}

TEST(SessionSchedule, AfterARaceTheCursorMovesOnAQualifyingIsFollowedByItsRaceAndTheEndBuildsAgain)
{
    uint64_t random = 1;
    RaceOptions o = InOrder(random);
    // Each step is the return to the lobby after one race, with the grid and scoring it had.
    const struct
    {
        uint8_t mGrid, mScoring;
        int32_t mCursor;
        uint8_t mQualifyingNext;
    } steps[] = {
        {2, 0, 1, 0},
        {2, 0, 2, 0},
        {2, 0, 0, 0}, // past the last race: built again from the start
        // A qualifying grid: after a race the next track is qualified on, after its qualifying it is raced.
        {1, 0, 1, 1},
        {1, 0, 1, 0},
        {1, 0, 2, 1},
        // A timed session has no qualifying: its flag stays as it was.
        {1, 1, 0, 1},
    };
    for (const auto& step : steps)
    {
        o.mGrid = step.mGrid;
        o.mScoring = step.mScoring;
        AdvanceSchedule(o, Tracks(), &random);
        EXPECT_EQ(o.mScheduleCursor, step.mCursor) << &step - steps;
        EXPECT_EQ(o.mQualifyingNext, step.mQualifyingNext) << &step - steps;
        EXPECT_EQ(o.mScheduleCount, 3);
    }
}

TEST(SessionSchedule, ClosingTheGameTypeBuildsAgainOnlyWhenTheTrackChoicesChanged)
{
    uint64_t random = 1;
    RaceOptions o = InOrder(random);
    o.mScheduleCursor = 2;
    o.mLaps = 4;
    const std::array<uint8_t, 4> before = {o.mTrackOrder, o.mWeather, o.mMirrored, o.mReversed};
    EXPECT_FALSE(RebuildScheduleIfTracksChanged(o, before, Tracks(), &random));
    EXPECT_EQ(o.mScheduleCursor, 2);

    // Both ways round: six races, and the cursor keeps its place.
    o.mReversed = 2;
    EXPECT_TRUE(RebuildScheduleIfTracksChanged(o, before, Tracks(), &random));
    EXPECT_EQ(o.mScheduleCount, 6);
    EXPECT_EQ(o.mScheduleCursor, 2);
    // The host picks again: one race, the cursor on it.
    const std::array<uint8_t, 4> both = {o.mTrackOrder, o.mWeather, o.mMirrored, o.mReversed};
    o.mScheduleCursor = 5;
    o.mTrackOrder = 0;
    EXPECT_TRUE(RebuildScheduleIfTracksChanged(o, both, Tracks(), &random));
    EXPECT_EQ(o.mScheduleCount, 1);
    EXPECT_EQ(o.mScheduleCursor, 0);
}
} // namespace
