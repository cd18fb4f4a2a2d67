// A replay watched from the extras, headless, with the computer on the player's bike: a quick race's replay
// is saved from its panel, found in the extras' replay list, watched, and the list is there again when it
// has played.
#include "career_walk.h"

#include <string>

namespace
{

using namespace KorvanTest;

class ReplayListReturnTest : public cCareerWalk<cInProcessGameTest>
{
protected:
    sRunning mRunning;
};

TEST_F(ReplayListReturnTest, AReplayWatchedFromTheListLeadsBackToTheList)
{
    if (!fs::exists(kData / "tracks" / "ashford.ark"))
        GTEST_SKIP() << "the game data has no track files";
    ASSERT_NO_FATAL_FAILURE(StartHeadlessAtSinglePlayer(kComputerRidesAlone, mRunning));
    size_t started = 0;
    ASSERT_NO_FATAL_FAILURE(RideQuickRaceToResults(started));

    // On to the race-end replay; its first key raises the panel on stop, whose save cell lies three to the
    // right. A press meant for the results may be the one that raises it: the panel's view key, which does
    // nothing there, raises it otherwise. A typed letter puts the name entry's cursor on done.
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    ASSERT_TRUE(PressUntil("a", "Replay panel shown")) << Log().substr(started);
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    if (Log().find("Replay panel raised", started) == std::string::npos)
    {
        ASSERT_TRUE(PressUntil("x", "Replay panel raised")) << Log().substr(started);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    for (int i = 0; i < 3; ++i)
    {
        PressOnce("dpright");
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    ASSERT_TRUE(PressToScreen("a")) << Log().substr(started);
    Send("text k");
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    ASSERT_TRUE(Press("a", "Replay saved as ")) << Log().substr(started);
    Step("the replay saved");
    for (int i = 0; i < 3; ++i)
    {
        PressOnce("dpleft");
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    ASSERT_TRUE(Press("a", "Replay viewing ended")) << Log().substr(started);
    // The way back announces the first race's best time and goal before the options come.
    ASSERT_TRUE(PressUntil("a", "Quick race options")) << Log().substr(started);
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    ASSERT_TRUE(PressToScreen("b")) << Log(); // the single-player menu
    ASSERT_TRUE(Press("b", "Main menu: 1 playing")) << Log();
    std::this_thread::sleep_for(std::chrono::milliseconds(700));

    // The extras' replay list holds it; accept watches it.
    for (int item = 1; item <= 3; ++item)
        ASSERT_TRUE(Press("dpdown", "Menu selection moves to item " + std::to_string(item))) << Log();
    ASSERT_TRUE(PressToScreen("a")) << Log(); // the extras, on their replays
    ASSERT_TRUE(Press("a", "Replay list: 1 replays on the page")) << Log();
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    const size_t watching = Log().size();
    ASSERT_TRUE(Press("a", "Watching a saved replay from the menus")) << Log().substr(watching);
    Step("watching");

    // The replay plays to its end by itself, headless in a moment, and the list comes back.
    ASSERT_TRUE(AwaitLog(mLog, "Replay list: 1 replays on the page", watching, 240)) << Log().substr(watching);
    EXPECT_NE(Log().find("Entered the menus", watching), std::string::npos) << Log().substr(watching);
    Send("quit");
    const sResult result = Finish(mRunning, 60);
    EXPECT_EQ(result.mExit, 0) << result.mStderr;
}

} // namespace
