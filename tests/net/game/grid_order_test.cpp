// The host's grid orders: each rule of the game type puts the participants of the next race in their
// places, from the last race's results, the session's points or a draw.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/game/grid_order.h"

namespace NetGame
{
namespace
{
struct sRacer
{
    const char* mName;
    bool mIsAI;
    uint16_t mOwner;
    int32_t mRider;
    int32_t mPrevious; ///< Last race's result, -1 none
    int32_t mPoints;
};
// Three players (machines 4, 8, 12) and two computer riders; "Ned" has no result from the last race.
const sRacer kRacers[] = {
    {"Ada", false, 4, 10, 5000, 30}, {"Ned", false, 8, 11, -1, 45}, {"Bo", false, 12, 12, 4000, 5},
    {"ai7", true, 0, 7, 4500, 0},    {"ai9", true, 0, 9, 6000, 0},
};

sSessionRace MakeTable()
{
    sSessionRace table;
    for (const sRacer& r : kRacers)
    {
        sParticipant& p = table.mParticipants[table.mParticipantCount++];
        p.mIsAI = r.mIsAI;
        p.mOwnerId = p.mControllerId = r.mOwner;
        p.mInfo.mRider = r.mRider;
        p.mConfirmedResult = r.mPrevious;
    }
    return table;
}

std::vector<std::string> Grid(const sSessionRace& table)
{
    std::vector<std::string> names;
    for (int32_t i = 0; i < table.mParticipantCount; ++i)
        for (const sRacer& r : kRacers)
            if (r.mIsAI == table.mParticipants[i].mIsAI && r.mOwner == table.mParticipants[i].mOwnerId &&
                r.mRider == table.mParticipants[i].mInfo.mRider)
                names.push_back(r.mName);
    return names;
}

TEST(GridOrder, EachGridRuleOrdersTheNextRaceFromTheLastOneThePointsOrADraw)
{
    const struct
    {
        eGridOrder mGrid;
        eRaceKind mPrevious;
        std::vector<std::string> mOrder;
    } cases[] = {
        // Fastest first; no result starts last. The computer riders keep their own times.
        {eGridOrder::LastRace, eRaceKind::Normal, {"Bo", "ai7", "Ada", "ai9", "Ned"}},
        {eGridOrder::Qualifying, eRaceKind::Timed, {"Bo", "ai7", "Ada", "ai9", "Ned"}},
        // After tag or stunts the result is a score: the highest starts first.
        {eGridOrder::LastRace, eRaceKind::Stunt, {"ai9", "Ada", "ai7", "Bo", "Ned"}},
        {eGridOrder::ReversedLastRace, eRaceKind::Normal, {"Ned", "ai9", "Ada", "ai7", "Bo"}},
        // The computer riders have no points; equal keys keep the table's order.
        {eGridOrder::Points, eRaceKind::Normal, {"Ned", "Ada", "Bo", "ai7", "ai9"}},
        {eGridOrder::ReversedPoints, eRaceKind::Normal, {"ai7", "ai9", "Bo", "Ada", "Ned"}},
        // The draws in table order: 3, 9, 1, 7, 5.
        {eGridOrder::Random, eRaceKind::Normal, {"Ned", "ai7", "ai9", "Ada", "Bo"}},
    };
    for (const auto& c : cases)
    {
        sSessionRace table = MakeTable();
        const sPreviousResults previous = TakePreviousResults(table);
        std::vector<uint32_t> draws = {3, 9, 1, 7, 5};
        size_t next = 0;
        sGridSources sources;
        sources.mPoints = [](uint16_t id) {
            for (const sRacer& r : kRacers)
                if (!r.mIsAI && r.mOwner == id)
                    return r.mPoints;
            return -1000;
        };
        sources.mRandom = [&] { return draws[next++ % draws.size()]; };
        OrderGrid(table, previous, c.mPrevious, uint8_t(c.mGrid), sources);
        EXPECT_EQ(Grid(table), c.mOrder) << int(c.mGrid) << " after " << int(c.mPrevious);
    }
}

TEST(GridOrder, AnUnknownRuleOrAFirstRaceKeepsTheTable)
{
    sSessionRace table = MakeTable();
    OrderGrid(table, sPreviousResults{}, eRaceKind::Normal, uint8_t(eGridOrder::LastRace), {});
    EXPECT_EQ(Grid(table), (std::vector<std::string>{"Ada", "Ned", "Bo", "ai7", "ai9"}));
    OrderGrid(table, TakePreviousResults(table), eRaceKind::Normal, 9, {});
    EXPECT_EQ(Grid(table), (std::vector<std::string>{"Ada", "Ned", "Bo", "ai7", "ai9"}));
}
} // namespace
} // namespace NetGame
