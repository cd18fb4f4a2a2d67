// The soak test run by the real program: from the menus through one race after another without a
// player, its table printed before each next race, and an orderly end after the last track.
#include "race_program.h"

#include <regex>

namespace
{

using namespace KorvanTest;

class SoakRunTest : public cRaceProgramTest
{
};

TEST_F(SoakRunTest, RacesTheLastTwoTracksFromTheMenusRecordsEachAndEnds)
{
    // The last two street courses: the menus set up and race each, then the test ends the run.
    const sResult result = Run({"--verbose", "main/start_mode=frontend", "autotest/memory=on", "autotest/track=32"});
    ASSERT_EQ(result.mExit, 0) << result.mStderr;
    const std::string& log = result.mStderr;
    const size_t first = log.find("Soak test: track 33 (s_portway), weather 0, 16 riders");
    const size_t second = log.find("Soak test: track 34 (s_quayside), weather 0, 16 riders");
    const size_t done = log.find("Soak test complete");
    ASSERT_NE(first, std::string::npos) << log;
    ASSERT_NE(second, std::string::npos) << log;
    ASSERT_NE(done, std::string::npos) << log;
    EXPECT_LT(first, second);
    EXPECT_LT(second, done);
    EXPECT_EQ(log.find("track 35"), std::string::npos) << "no race after the last track";

    // A line of the table is written only from inside a race. The one printed before the end lists both
    // races, in track order, and nothing else (a name is cut by five characters: "Quayside Run").
    const std::string finalTable = log.substr(0, done);
    const size_t header = finalTable.rfind("\ntrack\tcombos\tfps\n");
    ASSERT_NE(header, std::string::npos) << log;
    EXPECT_TRUE(
        std::regex_search(finalTable.substr(header),
                          std::regex("^\ntrack\tcombos\tfps\nPortway\t\\d+\t[0-9.]+\nQuaysid\t\\d+\t[0-9.]+\n\n")))
        << finalTable.substr(header);
    // The table before the second race holds only the first.
    const std::string secondTable = log.substr(0, second);
    const size_t before = secondTable.rfind("\ntrack\tcombos\tfps\n");
    ASSERT_NE(before, std::string::npos) << log;
    EXPECT_TRUE(
        std::regex_search(secondTable.substr(before), std::regex("^\ntrack\tcombos\tfps\nPortway\t\\d+\t[0-9.]+\n\n")))
        << secondTable.substr(before);
}

} // namespace
