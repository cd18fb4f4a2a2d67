// A track achievement won in one race is marked in the next race's achievements list: a race at Ashford won by
// the computer on the signed-in player's bike, then, in a new run on a window, the pause menu's list of the
// track's achievements opened by real key events.
#include "../e2e/race_program.h"
#include "../e2e/window_keys.h"
#include "../e2e/window_program.h"

#include "game/race/track_achievements.h"

#include <regex>

namespace
{

using namespace KorvanTest;

class AchievementsWindowTest : public cWindowTest<cRaceProgramTest>
{
protected:
    std::vector<std::string> Race(std::vector<std::string> words) const
    {
        // The first assignment holds, so these go before the direct start's words.
        const std::vector<std::string> player = {"--profile=Alpha", "game/track=ashford", "gamedata/bike/0/type=human",
                                                 "gamedata/bike/0/player_number=0"};
        words.insert(words.end(), player.begin(), player.end());
        words.insert(words.end(), kDirectStart.begin(), kDirectStart.end());
        return words;
    }
};

TEST_F(AchievementsWindowTest, AnAchievementWonInARaceIsMarkedInTheListOfTheNextRace)
{
    if (!fs::exists(kData / "tracks" / "ashford.ark"))
        GTEST_SKIP() << "the game data has no track files";
    const fs::path home = mRoot / "home";
    const fs::path report = mRoot / "report.json";
    const sResult won = Run(Race({"--report=" + report.string(), "game/fast=on",
                                  "newfrontend/AIControlHuman/01: Let AI Control Human Players=true"}),
                            kData, 280, home);
    ASSERT_EQ(won.mExit, 0) << won.mStderr;
    ASSERT_EQ(ReportField(ReadFile(report), "wins"), 1) << ReadFile(report);

    const sRunning running = Start(Race({"--unattended", "--verbose", "--quit-at=100000"}), kData, home);
    const std::string window = AwaitWindow(running.mPid);
    ASSERT_FALSE(window.empty());
    const auto press = [&](const char* key, const char* outcome) {
        return PressKeyAwaiting(window, key, running.mStderr, outcome);
    };
    ASSERT_TRUE(press("Escape", "Screen shown")) << ReadFile(running.mStderr); // the pause menu
    // Continue, Restart Race and Quit Race come first; the items after them depend on the race (the
    // telemetry comes before the achievements when the map shows it), so each is tried in turn.
    ASSERT_TRUE(press("Down", "Menu selection moves to item 1")) << ReadFile(running.mStderr);
    ASSERT_TRUE(press("Down", "Menu selection moves to item 2")) << ReadFile(running.mStderr);
    bool opened = false;
    for (int item = 3; item <= 4 && !opened; ++item)
    {
        const std::string moved = "Menu selection moves to item " + std::to_string(item);
        ASSERT_TRUE(press("Down", moved.c_str())) << ReadFile(running.mStderr);
        ASSERT_TRUE(press("Return", "Screen shown")) << ReadFile(running.mStderr);
        opened = ReadFile(running.mStderr).find("Track achievements shown") != std::string::npos;
        if (!opened)
        {
            ASSERT_TRUE(press("Escape", "Screen shown")) << ReadFile(running.mStderr); // back to the pause menu
        }
    }
    ASSERT_TRUE(opened) << ReadFile(running.mStderr);
    std::smatch shown;
    const std::string log = ReadFile(running.mStderr);
    ASSERT_TRUE(std::regex_search(log, shown, std::regex("Track achievements shown: won (\\d+)"))) << log;
    const uint32_t done = uint32_t(std::stoul(shown[1].str()));
    EXPECT_TRUE(done & AchievementBit(eTrackAchievement::Win)) << done;
    EXPECT_FALSE(done & AchievementBit(eTrackAchievement::GoldLap)) << "no track has a gold time yet";

    kill(running.mPid, SIGTERM);
    Finish(running, 30);
}

} // namespace
