// The grid scene before a race, run headless: it plays on circuits (dry and wet) with its people at the
// occupied slots, ends by itself, and the race after it ends in the same report as without it; practice
// opens in the garages; street courses, reversed circuits and other modes have none.
#include "race_program.h"

#include <algorithm>

namespace
{

using namespace KorvanTest;

/// The garage scenes' line on the player's bike as the scene stops: metres ridden, metres from the path's
/// target, and whether it stands.
constexpr const char* kRidden =
    "Cut scene bike 0 rode ([0-9.]+) m from where it began and stands ([0-9.]+) m from its path's target, "
    "(upright|fallen)";

class CutSceneRaceTest : public cRaceProgramTest
{
protected:
    sResult RaceReport(std::vector<std::string> words, bool scene, std::string& report)
    {
        const fs::path file = mRoot / ("report" + std::to_string(mRuns) + ".json");
        // A setting given twice keeps its first value: the direct start's words give way to the test's.
        if (scene)
            words.push_back("game/phase/prerace_cutscene=on");
        std::vector<std::string> args;
        for (const std::string& word : kDirectStart)
        {
            const std::string key = word.substr(0, word.find('=') + 1);
            if (std::none_of(words.begin(), words.end(), [&](const std::string& w) { return w.rfind(key, 0) == 0; }))
                args.push_back(word);
        }
        args.insert(args.end(), words.begin(), words.end());
        args.insert(args.end(), {"--verbose", "--report=" + file.string()});
        const sResult result = Run(args);
        report = ReadFile(file);
        // The load's time and the frames drawn meanwhile differ from run to run.
        report = std::regex_replace(report, std::regex("\"((load|race)_seconds|drawn_frames)\": [0-9.]+"), "");
        return result;
    }
};

TEST_F(CutSceneRaceTest, TheGridSceneEndsByItselfAndTheRaceAfterItIsTheSameAsWithout)
{
    for (const char* weather : {"sunny", "rainy"})
    {
        const std::vector<std::string> words = {"game/track=harwick", std::string("game/weather=") + weather};
        std::string with, without;
        const sResult played = RaceReport(words, true, with);
        if (const std::string missing = MissingRaceFile(played); !missing.empty())
            GTEST_SKIP() << "the game data lacks " << missing;
        ASSERT_EQ(played.mExit, 0) << played.mStderr;
        EXPECT_TRUE(
            std::regex_search(played.mStderr, std::regex("Cut scene track_archive\\|harwick[a-z_]*/prerace_"
                                                         "cutscene.xml begins\nCut scene ends after 2[0-9]\\.")))
            << weather << "\n"
            << played.mStderr;
        // Two bikes fill two grid slots: their umbrella girls and crews of three, with the camera man and the
        // sound man who walk down the grid, the reporter and the marshal; the other slots stay empty.
        EXPECT_NE(played.mStderr.find("Cut scene shows 10 of 64 people and props"), std::string::npos)
            << played.mStderr;
        EXPECT_TRUE(std::regex_search(played.mStderr, std::regex("Cut scene people walked up to 1[0-9]\\.[0-9] m")))
            << played.mStderr;
        const sResult plain = RaceReport(words, false, without);
        ASSERT_EQ(plain.mExit, 0) << plain.mStderr;
        EXPECT_EQ(plain.mStderr.find("Cut scene"), std::string::npos) << plain.mStderr;
        EXPECT_FALSE(with.empty());
        EXPECT_EQ(with, without) << weather;
    }
}

TEST_F(CutSceneRaceTest, PracticeOpensInTheGaragesWithThePlayersBikeRiddenOutAndBackToItsPlace)
{
    const std::vector<std::string> words = {"game/track=harwick", "game/mode=practice", "gamedata/bike/0/type=human",
                                            "--quit-at=1500"};
    std::string report, plain;
    const sResult played = RaceReport(words, true, report);
    if (const std::string missing = MissingRaceFile(played); !missing.empty())
        GTEST_SKIP() << "the game data lacks " << missing;
    ASSERT_EQ(played.mExit, 0) << played.mStderr;
    EXPECT_TRUE(
        std::regex_search(played.mStderr, std::regex("Cut scene track_archive\\|harwick[a-z_]*/prepractice_"
                                                     "cutscene.xml begins\n(.*\n)*Cut scene ends after 1[0-9]\\.")))
        << played.mStderr;
    // Of the 22 garages' crews of three and their generators only those of the two bikes' garages are there,
    // with the player's own fourth who sees him off.
    EXPECT_TRUE(std::regex_search(played.mStderr, std::regex("Cut scene shows (9|5) of 89 people and props")))
        << played.mStderr;
    std::smatch ridden;
    ASSERT_TRUE(std::regex_search(played.mStderr, ridden, std::regex(kRidden))) << played.mStderr;
    // Ridden by the computer rider on the ground of the garage and the pit lane: it neither stands nor falls.
    EXPECT_GT(std::stod(ridden[1]), 6.0) << "out of the door and into the pit lane";
    EXPECT_LT(std::stod(ridden[1]), 20.0) << "no further than its path goes while the scene lasts";
    EXPECT_LT(std::stod(ridden[2]), 4.0) << "close behind its path's target";
    EXPECT_EQ(ridden[3], "upright");
    EXPECT_EQ(played.mStderr.find("Cut scene bike 1 rode"), std::string::npos) << "the computer's bike stays put";
    // The session starts where it would have without the scene.
    ASSERT_EQ(RaceReport(words, false, plain).mExit, 0);
    EXPECT_FALSE(report.empty());
    EXPECT_EQ(report, plain);
}

// The computer rides the player's bike slowly round from the pit lane and into the pit box: the session
// ends, and in the scene after it the bike is ridden along the pit lane back to its garage and stands there.
TEST_F(CutSceneRaceTest, AfterPracticeThePlayersBikeIsRiddenBackToItsGarageAndStandsThere)
{
    const std::vector<std::string> words = {
        "game/track=harwick", "game/mode=practice", "gamedata/bike/0/type=human", "game/pit_lane_start=on",
        "newfrontend/AIControlHuman/01: Let AI Control Human Players=on",
        // Slow enough to stop in the box, on a line that passes over it.
        "bike/code/limit_AI_bike_velocity=35", "ai/force_offset=0.6", "game/phase/prerace_cutscene=on", "--verbose"};
    std::vector<std::string> args = {"--headless"};
    args.insert(args.end(), words.begin(), words.end());
    for (const std::string& word : kDirectStart)
        if (word.rfind("game/mode=", 0) != 0 && word.rfind("gamedata/bike/0/", 0) != 0 &&
            word.rfind("game/phase/prerace_cutscene=", 0) != 0)
            args.push_back(word);
    // After the session the game waits in its menus: it is stopped once the scene has told how it ended.
    const std::regex told(std::string("postpractice_cutscene.xml begins\n(.*\n)*") + kRidden);
    const sRunning running = Start(args);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(240);
    const auto exited = [&] {
        siginfo_t info{};
        return waitid(P_PID, id_t(running.mPid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid != 0;
    };
    while (std::chrono::steady_clock::now() < end && !exited() && !std::regex_search(ReadFile(running.mStderr), told))
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const sResult played = Finish(running, 2);
    if (const std::string missing = MissingRaceFile(played); !missing.empty())
        GTEST_SKIP() << "the game data lacks " << missing;
    const size_t after = played.mStderr.find("postpractice_cutscene.xml begins");
    ASSERT_NE(after, std::string::npos) << played.mStderr;
    const std::string scene = played.mStderr.substr(after);
    std::smatch ridden;
    ASSERT_TRUE(std::regex_search(scene, ridden, std::regex(kRidden))) << scene;
    EXPECT_GT(std::stod(ridden[1]), 8.0) << "along the pit lane to the garage";
    // The way ends 2.4 m inside the garage; the bike stops where its target does, a few metres behind it.
    EXPECT_LT(std::stod(ridden[2]), 5.0) << "at the end of its way, at its garage's door";
    EXPECT_EQ(ridden[3], "upright");
}

TEST_F(CutSceneRaceTest, StreetCoursesReversedCircuitsAndOtherModesHaveNoScene)
{
    const std::vector<std::vector<std::string>> runs = {
        {"game/track=s_barrow"},
        {"game/track=ashford", "cheats/reverse_track=on"},
        // A time trial goes on lapping until it is left.
        {"game/track=ashford", "game/mode=timetrial", "--quit-at=600"},
    };
    for (const std::vector<std::string>& words : runs)
    {
        std::string report;
        const sResult result = RaceReport(words, true, report);
        if (const std::string missing = MissingRaceFile(result); !missing.empty())
            GTEST_SKIP() << "the game data lacks " << missing;
        ASSERT_EQ(result.mExit, 0) << result.mStderr;
        EXPECT_EQ(result.mStderr.find("Cut scene"), std::string::npos) << words.front() << " " << words.back() << "\n"
                                                                       << result.mStderr;
    }
}

} // namespace
