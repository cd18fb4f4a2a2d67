// The way back from a time trial, headless, with the computer on the player's bike: a new profile rides
// laps at the first circuit and leaves through the pause menu; the time trial's options come back with the
// lap just set on the scoreboard as the player's own line, the same lap that the next time trial rides as
// its ghost. A guest's quick-race lap stands on the scoreboard under the guest's name as well.
#include "career_walk.h"

#include <regex>
#include <string>

namespace
{

using namespace KorvanTest;

using TimeTrialBoardTest = cCareerWalk<cInProcessGameTest>;

TEST_F(TimeTrialBoardTest, TheOptionsShowTheLapJustSetOnTheScoreboard)
{
    if (!fs::exists(kData / "tracks" / "ashford.ark"))
        GTEST_SKIP() << "the game data has no track files";
    sRunning running;
    ASSERT_NO_FATAL_FAILURE(StartHeadlessAtSinglePlayer(
        {"newfrontend/AIControlHuman/01: Let AI Control Human Players=on", "game/fast=on"}, running));
    for (int item = 1; item <= 3; ++item) // championship, career, time trial
        ASSERT_TRUE(Press("dpdown", "Menu selection moves to item " + std::to_string(item))) << Log();
    ASSERT_TRUE(Press("a", "Time trial options: ")) << Log();
    EXPECT_LE(Number(Log(), "Time trial options: [^\\n]*best time shown (-?\\d+)"), 0) << "no lap yet: " << Log();
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    const size_t started = Log().size();
    ASSERT_TRUE(Press("a", "Starting a time trial at track 0")) << Log();
    Step("the time trial");

    // The headless race runs far faster than the clock: a few seconds hold several laps, and the pause comes
    // once the race is well past the first.
    int pausedAt = -1;
    for (int attempt = 0; attempt < 20 && pausedAt < 12000; ++attempt)
    {
        if (pausedAt >= 0 && !PressUntil("b", "Race runs on"))
            break;
        std::this_thread::sleep_for(std::chrono::seconds(3));
        const size_t before = Log().size();
        if (!PressUntil("b", "Race paused at frame"))
            break;
        pausedAt = Number(Log().substr(before), "Race paused at frame (\\d+)");
    }
    ASSERT_GE(pausedAt, 12000) << Log().substr(started);
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    ASSERT_TRUE(Press("dpdown", "Menu selection moves to item 1")) << Log().substr(started);
    ASSERT_TRUE(Press("dpdown", "Menu selection moves to item 2")) << Log().substr(started); // quit
    ASSERT_TRUE(PressToScreen("a")) << Log().substr(started);                                // "Quit the race?"
    const size_t left = Log().size();
    ASSERT_TRUE(PressUntil("a", "Time trial options: ")) << Log().substr(started);
    Step("back on the options");

    const int shown = Number(Log().substr(left), "Time trial options: [^\\n]*best time shown (-?\\d+)");
    EXPECT_GT(shown, 0) << Log().substr(left);

    // The next time trial rides the lap kept as the ghost: the board showed that very lap. The new best
    // time's notice may come up over the options a moment after them and take the first press, so accept is
    // pressed again while no time trial has started.
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    const size_t again = Log().size();
    bool ghostRead = false;
    for (int attempt = 0; attempt < 4 && !ghostRead; ++attempt)
    {
        PressOnce("a");
        ghostRead = AwaitLog(mLog, "Ghost lap of track 0: ", again, 30);
    }
    ASSERT_TRUE(ghostRead) << Log().substr(again);
    EXPECT_EQ(Number(Log().substr(again), "Ghost lap of track 0: (\\d+) steps"), shown) << Log().substr(again);
    Send("quit");
    const sResult result = Finish(running, 60);
    EXPECT_EQ(result.mExit, 0) << result.mStderr;
}

TEST_F(TimeTrialBoardTest, AGuestsQuickRaceLapStandsOnTheScoreboard)
{
    if (!fs::exists(kData / "tracks" / "ashford.ark"))
        GTEST_SKIP() << "the game data has no track files";
    std::vector<std::string> words = {"--headless", "--verbose"};
    words.insert(words.end(), kComputerRidesAlone.begin(), kComputerRidesAlone.end());
    const sRunning running = StartInProcess(words, &KeyInGame);
    ASSERT_GT(running.mPid, 0);
    mLog = running.mStderr;
    mKeys = true;
    ASSERT_TRUE(AwaitLog(mLog, "Title shown", 0, 120)) << Log();
    ASSERT_TRUE(Press("a", "Entered the menus")) << Log();
    ASSERT_TRUE(AwaitLog(mLog, "Screen shown on layer 2", 0, 60)) << Log();
    std::this_thread::sleep_for(std::chrono::seconds(1));
    ASSERT_TRUE(Press("a", "joined")) << Log();
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    ASSERT_TRUE(Press("dpup", "Menu selection moves to item 0")) << Log(); // the guest, above New Profile
    const size_t from = Log().size();
    ASSERT_TRUE(Press("a", "port 0 ready")) << Log();
    ASSERT_TRUE(AwaitLog(mLog, "Screen shown on layer 2", from, 60)) << Log(); // the main menu
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    ASSERT_TRUE(PressToScreen("a")) << Log(); // single player
    size_t started = 0;
    ASSERT_NO_FATAL_FAILURE(RideQuickRaceToResults(started));
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    ASSERT_TRUE(PressUntil("a", "Quick race options")) << Log().substr(started);
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));

    ASSERT_TRUE(PressToScreen("b")) << Log(); // the single-player menu
    for (int item = 1; item <= 3; ++item)
        ASSERT_TRUE(Press("dpdown", "Menu selection moves to item " + std::to_string(item))) << Log();
    const size_t options = Log().size();
    ASSERT_TRUE(Press("a", "Time trial options: ")) << Log();
    EXPECT_GT(Number(Log().substr(options), "Time trial options: [^\\n]*best time shown (-?\\d+)"), 0)
        << Log().substr(options);
    int profiles = 0;
    for (const auto& entry : fs::recursive_directory_iterator(mHome))
        profiles += entry.path().filename() == "profile" ? 1 : 0;
    EXPECT_EQ(profiles, 0) << "nothing is written for a guest";
    Send("quit");
    const sResult result = Finish(running, 60);
    EXPECT_EQ(result.mExit, 0) << result.mStderr;
}

} // namespace
