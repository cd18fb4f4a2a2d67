// Whole stunt and tag races without a window, their reports held against the scorings' rules.
#include "race_program.h"

#include <regex>

namespace
{

using namespace KorvanTest;

struct sReportedBike
{
    int mSlot = 0;
    int mPosition = 0;
    bool mFinished = false;
    int mStunt = 0;
    int mTag = 0;
};

std::vector<sReportedBike> ReportedBikes(const std::string& report)
{
    std::vector<sReportedBike> bikes;
    const std::regex row("\"slot\": (\\d+), \"position\": (\\d+), \"finished\": (true|false)[^}]*"
                         "\"stunt_score\": (-?\\d+), \"tag_score\": (-?\\d+)");
    for (auto it = std::sregex_iterator(report.begin(), report.end(), row); it != std::sregex_iterator(); ++it)
        bikes.push_back(
            {std::stoi((*it)[1]), std::stoi((*it)[2]), (*it)[3] == "true", std::stoi((*it)[4]), std::stoi((*it)[5])});
    return bikes;
}

class ScoringRaceTest : public cRaceProgramTest
{
protected:
    std::vector<sReportedBike> Race(std::vector<std::string> words)
    {
        const fs::path report = mRoot / ("report" + std::to_string(mRaces++) + ".json");
        words.insert(words.end(), {"game/track=ashford", "game/fast=on", "gamedata/bike/2/type=ai",
                                   "gamedata/bike/3/type=" + mLastBike, "--report=" + report.string()});
        const sResult result = Run(With(words));
        if (!MissingRaceFile(result).empty())
            return {};
        EXPECT_EQ(result.mExit, 0) << result.mStderr;
        const std::string text = ReadFile(report);
        const std::vector<sReportedBike> bikes = ReportedBikes(text);
        EXPECT_EQ(bikes.size(), 4u) << text;
        return bikes;
    }
    int mRaces = 0;
    std::string mLastBike = "ai"; ///< The type of the last of the four bikes
};

TEST_F(ScoringRaceTest, AStuntRacePaysTheFinishingBonusByPlaceUnlessTheTimeRanOut)
{
    // Only the finishing bonus scores: every bike's total is its place's bonus at 100 percent.
    const std::vector<sReportedBike> bikes =
        Race({"game/scoring_mode=stunt", "game/timelimit=600", "game/stunt/FinishPositionScore=100"});
    if (bikes.empty())
        GTEST_SKIP() << "the game data lacks a race file";
    const int bonus[] = {50000, 30000, 20000, 10000};
    for (const sReportedBike& bike : bikes)
    {
        ASSERT_TRUE(bike.mFinished);
        EXPECT_EQ(bike.mStunt, bonus[bike.mPosition - 1]) << "slot " << bike.mSlot;
        EXPECT_EQ(bike.mTag, 0);
    }
    // Out of time long before the line: the clock wiped the bank and no place pays.
    for (const sReportedBike& bike : Race({"game/scoring_mode=stunt", "game/timelimit=10",
                                           "game/stunt/FinishPositionScore=100", "game/stunt/CleanSectionScore=1000"}))
        EXPECT_EQ(bike.mStunt, 0) << "slot " << bike.mSlot;
}

TEST_F(ScoringRaceTest, OnlyTheHumanRiderTakesPartInATagRaceAndItsScoreOwnsTheResults)
{
    mLastBike = "human";
    for (const char* mode : {"ownership", "kingofthehill"})
    {
        const std::vector<sReportedBike> bikes = Race(
            {"game/scoring_mode=tag", std::string("game/tag/mode=") + mode,
             "newfrontend/AIControlHuman/01: Let AI Control Human Players=true", "gamedata/bike/3/player_number=0"});
        if (bikes.empty())
            GTEST_SKIP() << "the game data lacks a race file";
        for (const sReportedBike& bike : bikes)
        {
            if (bike.mSlot == 3)
                EXPECT_GT(bike.mTag, 0) << mode << ": the only participant owns every section it rode";
            else
                EXPECT_EQ(bike.mTag, 0) << mode << ": slot " << bike.mSlot;
            EXPECT_EQ(bike.mStunt, 0);
        }
    }
}

} // namespace
