// The session list's details panel: the lines a found session's places and game-information bytes give,
// including bytes from the wire that fall outside their tables.
#include <gtest/gtest.h>

#include <vector>

#include "../../text_table_block.h"
#include "gen/text_ids.h"
#include "net/game/net_modes.h"
#include "net/screens/session_details.h"

namespace
{
using namespace NetGame;

struct sDetailsCase
{
    const char* name;
    int32_t players;
    std::array<int8_t, 7> info; ///< Game type, in race, scoring, grid, laps, difficulty, collisions
    std::vector<std::string> lines;
};

TEST(SessionDetails, EachFoundSessionGivesItsPanelsLines)
{
    ASSERT_TRUE(KorvanTest::RegisterTestTexts({
        {TextId::kNetPlayers, "Players"},
        {TextId::kBikeClassLabel, "Bike Class"},
        {TextId::kClassChampionship, "Championship Bikes"},
        {TextId::kClassStreet, "Street Bikes"},
        {TextId::kNetStatus, "Status"},
        {TextId::kNetRacing, "Racing"},
        {TextId::kNetInLobby, "In the Lobby"},
        {TextId::kNetNotApplicable, "n/a"},
        {TextId::kGridOption, "Grid"},
        {TextId::kGridRandom, "Random"},
        {TextId::kGridReversedPoints, "Reversed Points"},
        {TextId::kLapsOption, "Laps"},
        {TextId::kRaceDistance, "Race Distance"},
        {TextId::kAiDifficultyLabel, "AI Riders"},
        {TextId::kAiDifficultyNone, "None"},
        {TextId::kDifficultyLegend, "Legend"},
        {TextId::kCollisionsOption, "Collisions"},
        {TextId::kCollisionsOn, "On"},
        {TextId::kCollisionsNoRidingBackwards, "No Riding Backwards"},
    }));
    const int8_t race = int8_t(eScoringMode::ChampionshipFixedLength);
    const int8_t timed = int8_t(eScoringMode::Championship);
    const sDetailsCase cases[] = {
        {"a race in the lobby",
         3,
         {0, 0, race, 2, 0, 0, 0},
         {"Players: 3/16", "Bike Class: Championship Bikes", "Status: In the Lobby", "Grid: Random", "Laps: 1",
          "AI Riders: None", "Collisions: On"}},
        {"racing, the last choice of each row",
         16,
         {1, 1, race, 5, 8, 4, 2},
         {"Players: 16/16", "Bike Class: Street Bikes", "Status: Racing", "Grid: Reversed Points",
          "Laps: Race Distance", "AI Riders: Legend", "Collisions: No Riding Backwards"}},
        {"a timed session has no grid, laps or difficulty",
         1,
         {0, 0, timed, 2, 0, 4, 0},
         {"Players: 1/16", "Bike Class: Championship Bikes", "Status: In the Lobby", "Grid: n/a", "Laps: n/a",
          "AI Riders: n/a", "Collisions: On"}},
        {"bytes past their tables, and the -1 of a missing key",
         2,
         {2, 2, race, 6, 9, 5, 3},
         {"Players: 2/16", "Status: n/a", "Grid: n/a", "Laps: n/a", "AI Riders: n/a", "Collisions: n/a"}},
        {"every key missing",
         2,
         {-1, -1, -1, -1, -1, -1, -1},
         {"Players: 2/16", "Status: n/a", "Grid: n/a", "Laps: n/a", "AI Riders: n/a", "Collisions: n/a"}},
    };
    for (const sDetailsCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        Net::sFoundSession found;
        found.mPublicPlaces = 16;
        found.mPublicPlayers = c.players;
        std::copy(c.info.begin(), c.info.end(), found.mGameInfo);
        std::array<std::string, kDetailLineCount> lines;
        const int32_t count = DetailLines(found, lines);
        EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + count), c.lines);
    }
}

} // namespace
