// A signed-in player's records kept from one run of the program to the next: a quick race and time trials
// ridden by the computer on the player's bike, then read back from the saved profile.
#include "race_program.h"

namespace
{

using namespace KorvanTest;

class SavedRecordsTest : public cRaceProgramTest
{
protected:
    // The player on pole of a one-lap race on the first circuit, the bike ridden by the computer.
    std::vector<std::string> Words(std::vector<std::string> words, const fs::path& report) const
    {
        // The first assignment holds, so these go before the direct start's words.
        const std::vector<std::string> player = {"--profile=Alpha",
                                                 "--report=" + report.string(),
                                                 "game/track=ashford",
                                                 "game/fast=on",
                                                 "newfrontend/AIControlHuman/01: Let AI Control Human Players=true",
                                                 "gamedata/bike/0/type=human",
                                                 "gamedata/bike/0/player_number=0"};
        words.insert(words.end(), player.begin(), player.end());
        words.insert(words.end(), kDirectStart.begin(), kDirectStart.end());
        return words;
    }

    // A time trial as its start from the menus sets it up (a rolling start onto a flying lap, no race
    // replay, the two ghost bikes), ended by the clock after one whole lap.
    std::vector<std::string> TimeTrial(const fs::path& report) const
    {
        return Words({"game/mode=timetrial", "game/rolling_start=on", "game/store_replay=off", "game/ghost_bike=on",
                      "gamedata/bike/1/type=ghost", "gamedata/bike/2/type=ghost", "game/race_end=timelimit",
                      "game/timelimit=150"},
                     report);
    }

    std::string Ride(const std::vector<std::string>& words, const fs::path& report)
    {
        const sResult result = Run(words, kData, 280, mHome);
        EXPECT_EQ(result.mExit, 0) << result.mStderr;
        return ReadFile(report);
    }

    static int Match(const std::string& text, const char* pattern)
    {
        std::smatch match;
        return std::regex_search(text, match, std::regex(pattern)) ? std::stoi(match[1]) : -1;
    }

    fs::path mHome;
};

TEST_F(SavedRecordsTest, ARaceAndTimeTrialsAreReadBackNextRunAndTheBestLapRidesAsTheGhost)
{
    if (!fs::exists(kData / "tracks" / "ashford.ark"))
        GTEST_SKIP() << "the game data has no track files";
    mHome = mRoot / "home";
    fs::create_directories(mHome);
    const fs::path folder = mHome / "save" / "Player Alpha";
    const fs::path report = mRoot / "report.json";

    // A changed setting that the settings block keeps (the season) is read back in the runs that follow.
    const std::string race = Ride(Words({"game/season=3"}, report), report);
    ASSERT_EQ(fs::file_size(folder / "profile"), 182094u);
    ASSERT_EQ(ReportField(race, "wins"), 1) << race;
    ASSERT_FALSE(fs::exists(folder / "ghost0"));

    // The first time trial has no ghost file yet: its best lap is stored as one.
    const std::string first = Ride(TimeTrial(report), report);
    const int bestLap = Match(first, "\"slot\": 0, [^}]*\"lap_frames\": \\[(\\d+)");
    ASSERT_GT(bestLap, 0) << first;
    EXPECT_EQ(Match(first, "\"slot\": 2, [^}]*\"lap_frames\": \\[(\\d+)"), -1) << "no ghost lap yet: " << first;
    ASSERT_TRUE(fs::exists(folder / "ghost0"));

    // The next one rides that lap as the ghost bike.
    const std::string second = Ride(TimeTrial(report), report);
    const int ghostLap = Match(second, "\"slot\": 2, [^}]*\"lap_frames\": \\[(\\d+)");
    EXPECT_GT(ghostLap, 0) << second;
    EXPECT_NEAR(ghostLap, bestLap, bestLap / 50) << second;
    // The ghost bikes are no riders of the session: the last results hold the player alone.
    EXPECT_TRUE(std::regex_search(second, std::regex("\"last_results\": \\[\\[1, 0, \\d+\\]\\]"))) << second;

    // A run that records nothing reads the records back and leaves the profile's bytes alone.
    const std::string before = ReadFile(folder / "profile");
    const std::string saved = Ride(Words({"--quit-at=10"}, report), report);
    EXPECT_EQ(ReadFile(folder / "profile"), before);
    EXPECT_EQ(ReportField(saved, "wins"), 1) << saved;
    EXPECT_EQ(ReportField(saved, "started"), 3) << saved;
    EXPECT_EQ(Match(saved, "\"season\": (\\d+)"), 3) << saved;
    const int lap = Match(saved, "\"0\": \\{\"lap\": (\\d+)");
    EXPECT_GT(lap, 0) << saved;
    EXPECT_LE(lap, bestLap) << saved;
    EXPECT_GE(Match(saved, "\"time_trial\": (\\d+)"), lap) << saved;
    EXPECT_LE(Match(saved, "\"time_trial\": (\\d+)"), bestLap) << saved;
    EXPECT_EQ(Match(saved, "\"best_place\": (\\d+)"), 1) << saved;
    EXPECT_GT(Match(saved, "\"achievements\": (\\d+)"), 0) << saved;
    EXPECT_EQ(ReportField(saved, "last_results_track"), 0) << saved;
    EXPECT_NE(saved.find("[1, 0, "), std::string::npos) << saved;
    EXPECT_EQ(Match(saved, "\"best_times\": \\{\"0\": \\[\\[\"Alpha\", (\\d+)\\]"), lap) << saved;
}

} // namespace
