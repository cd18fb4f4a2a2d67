// The way back from a quick race, headless, with the computer on the player's bike: a new profile alone on
// the grid wins its first race, so the lap is a new best time and the first race-win goal is met. The menus
// announce the best time, then the goal, one alert after the other, and the still-to-unlock list has lost
// the goal's row.
#include "career_walk.h"

#include <regex>
#include <string>

namespace
{

using namespace KorvanTest;

// The first goal of the rider kind: one race won.
constexpr const char* kFirstWinGoal = "unlocked goal 42: ";

class WayBackAlertsTest : public cCareerWalk<cInProcessGameTest>
{
protected:
    /// From the main menu, on single player: the rows of the extras' still-to-unlock list, back on the main
    /// menu's single player again. -1 when the list never showed.
    int StillToUnlockRows()
    {
        for (int item = 1; item <= 3; ++item)
            if (!Press("dpdown", "Menu selection moves to item " + std::to_string(item)))
                return -1;
        if (!PressToScreen("a")) // extras
            return -1;
        const size_t from = Log().size();
        if (!Press("dpdown", "Menu selection moves to item 1") || !Press("a", "Still to unlock for player 0:"))
            return -1;
        std::smatch rows;
        const std::string log = Log().substr(from);
        if (!std::regex_search(log, rows, std::regex("Still to unlock for player 0: (\\d+) rows")))
            return -1;
        if (!PressToScreen("b") || !Press("b", "Main menu: 1 playing"))
            return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
        // The main menu keeps its selection on extras.
        for (int item = 2; item >= 0; --item)
            if (!Press("dpup", "Menu selection moves to item " + std::to_string(item)))
                return -1;
        return std::stoi(rows[1].str());
    }

    /// A notice takes its first press once it has come fully in: true when the one logged at that offset has.
    /// The first screen to come in after a notice is the notice's: the race's stands on the menu layer while
    /// the menus load behind it, the menus' own on the popup layer.
    bool AwaitNoticeStanding(size_t notice) { return this->AwaitLog(mLog, "Screen shown on layer ", notice, 60); }

    sRunning mRunning;
};

TEST_F(WayBackAlertsTest, ABestTimeThenAGoalAreAnnouncedAndTheListLosesTheGoal)
{
    if (!fs::exists(kData / "tracks" / "ashford.ark"))
        GTEST_SKIP() << "the game data has no track files";
    ASSERT_NO_FATAL_FAILURE(StartHeadlessAtSinglePlayer(kComputerRidesAlone, mRunning));
    ASSERT_TRUE(Press("b", "Main menu: 1 playing")) << Log();
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    const int before = StillToUnlockRows();
    ASSERT_GT(before, 0) << Log();
    Step("the list before the race");

    // Single player, quick race, and its options open on Start Race.
    ASSERT_TRUE(PressToScreen("a")) << Log();
    size_t started = 0;
    ASSERT_NO_FATAL_FAILURE(RideQuickRaceToResults(started));
    const size_t results = Log().size();

    // On from the results and the race's replay until the first notice is up. A press is made again only while
    // none has come: one more could be taken by the notice itself.
    size_t first = std::string::npos;
    for (int attempt = 0; attempt < 10 && first == std::string::npos; ++attempt)
    {
        PressOnce("a");
        this->AwaitLog(mLog, "Notice: ", results, 3);
        first = Log().find("Notice: ", results);
    }
    ASSERT_NE(first, std::string::npos) << Log().substr(results);
    EXPECT_EQ(first, Log().find("Notice: Rider set a new best time at track ", results)) << Log().substr(results);

    // Accepting the best time brings the goal's announcement, in the words the race unlocked it with. A notice
    // takes no press while it slides in, nor the race's while the menus load behind it: on a loaded machine
    // that may be seconds.
    ASSERT_TRUE(AwaitNoticeStanding(first)) << Log().substr(first);
    ASSERT_TRUE(Press("a", "Notice: ")) << Log().substr(results);
    const std::string log = Log();
    const size_t second = log.find("Notice: ", first + 1);
    ASSERT_NE(second, std::string::npos) << log.substr(results);
    ASSERT_NE(log.find(kFirstWinGoal, started), std::string::npos) << log.substr(started);
    const size_t goal = log.find(kFirstWinGoal, started) + std::string(kFirstWinGoal).size();
    const std::string goalText = log.substr(goal, log.find('\n', goal) - goal);
    EXPECT_EQ(log.substr(second + 8, log.find('\n', second) - second - 8), goalText);
    ASSERT_TRUE(AwaitNoticeStanding(second)) << Log().substr(second);

    // Then the options come back, no third alert before them.
    const size_t accepted = Log().size();
    ASSERT_TRUE(Press("a", "Quick race options")) << Log().substr(results);
    EXPECT_EQ(Log().find("Notice: ", accepted), std::string::npos) << Log().substr(accepted);
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    ASSERT_TRUE(PressToScreen("b")) << Log().substr(accepted); // the single-player menu
    ASSERT_TRUE(Press("b", "Main menu: 1 playing")) << Log().substr(accepted);
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    EXPECT_EQ(StillToUnlockRows(), before - 1) << Log().substr(accepted);
    Send("quit");
    const sResult result = Finish(mRunning, 60);
    EXPECT_EQ(result.mExit, 0) << result.mStderr;
}

} // namespace
