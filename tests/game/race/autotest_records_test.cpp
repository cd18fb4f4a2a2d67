// The soak test's table: which combinations it lists and how, and the ones it has no room for.

#include "game/race/autotest_records.h"

#include <gtest/gtest.h>

namespace
{
TEST(AutotestRecords, ListsOnlyTheCombinationsRacedInTrackThenWeatherOrder)
{
    cAutotestRecords records;
    EXPECT_EQ(records.Report(), "\ntrack\tcombos\tfps\n\n") << "before any race: the header and an empty line";

    // Without the game's tables a track has no name: the cut never runs below nothing.
    sAutotestRecord* rainy = records.Find(3, 2);
    ASSERT_NE(rainy, nullptr);
    rainy->mNotRun = false;
    rainy->mCombos = 7;
    rainy->mFps = 42.5f;
    sAutotestRecord* sunny = records.Find(1, 0);
    ASSERT_NE(sunny, nullptr);
    sunny->mNotRun = false;
    records.Find(2, 1)->mFps = 10.0f; // filled but never raced: not listed
    EXPECT_EQ(records.Report(), "\ntrack\tcombos\tfps\n\t0\t0.000000\n_rainy\t7\t42.500000\n\n");

    // The settings reach further than the table: those combinations are not recorded.
    for (const auto& [track, weather] : {std::pair{35, 0}, {-1, 0}, {0, 3}, {0, -1}, {50, 5}})
        EXPECT_EQ(records.Find(track, weather), nullptr) << track << " " << weather;
    records.Clear();
    EXPECT_EQ(records.Report(), "\ntrack\tcombos\tfps\n\n");
}
} // namespace
