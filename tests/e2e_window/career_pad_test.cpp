// A new player's first career visit played on a pad in a real window: the profile made at the sign-on,
// the career started, the first bike bought, the rider made, the credits spent, the level chosen, and the
// season's first practice and qualifying ridden on the player's own rider and left from the pause menu.
#include "../e2e/career_walk.h"
#include "../e2e/window_program.h"

namespace
{

using namespace KorvanTest;

class CareerPadTest : public cCareerWalk<cWindowTest<cInProcessGameTest>>
{
protected:
    /// Waits for the session's track to load, pauses once the opening lap gives way to the session, and
    /// quits it from the pause menu's second item.
    bool QuitSession(size_t from)
    {
        if (!AwaitLog(mLog, "Crowd:", from, 180))
            return false;
        Step("the track is loaded");
        bool paused = false;
        for (int attempt = 0; attempt < 30 && !paused; ++attempt)
        {
            const size_t before = ReadFile(mLog).size();
            Send("press start");
            paused = AwaitLog(mLog, "Race paused", before, 3);
            // A session that ends by itself leaves nothing to pause.
            if (!paused && ReadFile(mLog).find("the session ends", from) != std::string::npos)
                return false;
        }
        if (!paused)
            return false;
        Step("paused");
        // The first frames after a track loads can be slow enough that the menu is still sliding in and
        // takes no input: the press is made again until the selection moves.
        bool moved = false;
        for (int attempt = 0; attempt < 20 && !moved; ++attempt)
        {
            const size_t before = ReadFile(mLog).size();
            Send("press dpdown");
            moved = AwaitLog(mLog, "Menu selection moves to item 1", before, 3);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        if (!moved || !PressToScreen("a")) // the question, on No
            return false;
        Send("press dpleft");
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        Send("press a");
        return true;
    }
};

TEST_F(CareerPadTest, ANewPlayerBuysABikeMakesHisRiderAndLeavesPracticeAndQualifyingForTheRace)
{
    if (!SoftwarePadsWork())
        GTEST_SKIP() << "software pads need SDL 2.24";
    if (!fs::exists(kData / "tracks" / "ashford.ark"))
        GTEST_SKIP() << "the game data has no track files";
    const sRunning running = StartInProcess({"--unattended", "--verbose"});
    ASSERT_GT(running.mPid, 0);
    mLog = running.mStderr;
    ASSERT_NO_FATAL_FAILURE(WalkToFirstSchedule());
    ASSERT_TRUE(Press("a", "Season: session 1 of round 1 at ashford")) << ReadFile(mLog);
    Step("practice");

    // Practice left from the pause menu: the schedule offers qualifying next.
    ASSERT_TRUE(QuitSession(0)) << ReadFile(mLog);
    ASSERT_TRUE(AwaitLog(mLog, "Career: session 1 taken, round 1, stage 2", 0, 60)) << ReadFile(mLog);
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));

    // Qualifying, on the schedule's next item, left the same way: the field's times are simulated and the
    // round expects its race.
    const size_t from = ReadFile(mLog).size();
    ASSERT_TRUE(Press("a", "Season: session 2 of round 1 at ashford")) << ReadFile(mLog);
    Step("qualifying");
    ASSERT_TRUE(QuitSession(from)) << ReadFile(mLog);
    ASSERT_TRUE(AwaitLog(mLog, "Career: session 2 taken, round 1, stage 3", from, 60)) << ReadFile(mLog);

    Step("the race next");
    ExpectAChampionshipBikeBought();
    Send("quit");
    const sResult result = Finish(running, 120);
    EXPECT_EQ(result.mExit, 0) << result.mStderr;
}

} // namespace
