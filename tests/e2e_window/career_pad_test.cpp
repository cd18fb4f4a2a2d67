// A new player's first career visit played on a pad in a real window: the profile made at the sign-on,
// the career started, the first bike bought, the rider made, the credits spent, the level chosen, and the
// season's first practice and qualifying ridden on the player's own rider and left from the pause menu.
#include "../e2e/in_process_game.h"
#include "../e2e/window_program.h"

namespace
{

using namespace KorvanTest;

class CareerPadTest : public cWindowTest<cInProcessGameTest>
{
protected:
    /// Presses and waits for the outcome; a second press at once may be taken for the first one's repeat.
    bool Press(const char* button, const std::string& text)
    {
        const bool seen = PressPadAwaiting(button, mLog, text);
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        return seen;
    }
    /// A screen needs a moment in place before it takes input.
    bool PressToScreen(const char* button)
    {
        const bool shown = Press(button, "Screen shown on layer");
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
        return shown;
    }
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
    /// Says on the test's output how far the walk has come, so that a walk stopped by the time limit shows where.
    void Step(const char* what) const
    {
        const auto seconds =
            std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - mStart);
        std::printf("[%3lld s] %s\n", static_cast<long long>(seconds.count()), what);
        std::fflush(stdout);
    }
    static int Number(const std::string& text, const char* pattern)
    {
        std::smatch match;
        return std::regex_search(text, match, std::regex(pattern)) ? std::stoi(match[1]) : -1;
    }

    fs::path mLog;
    std::chrono::steady_clock::time_point mStart = std::chrono::steady_clock::now();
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
    ASSERT_TRUE(AwaitLog(mLog, "Title shown", 0, 120)) << ReadFile(mLog);
    Step("the title");
    ASSERT_TRUE(SendAwaiting("plug", mLog, "The software pad is open in the game")) << ReadFile(mLog);
    std::this_thread::sleep_for(std::chrono::seconds(2));
    ASSERT_TRUE(Press("a", "Entered the menus")) << ReadFile(mLog);
    ASSERT_TRUE(AwaitLog(mLog, "Screen shown on layer 2", 0, 60)) << ReadFile(mLog);
    std::this_thread::sleep_for(std::chrono::seconds(1));
    ASSERT_TRUE(Press("a", "joined")) << ReadFile(mLog);
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    // New Profile, the proposed name, then signed in.
    ASSERT_TRUE(PressToScreen("a")) << ReadFile(mLog);
    ASSERT_TRUE(Press("a", "the profile list holds 1")) << ReadFile(mLog);
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    size_t from = ReadFile(mLog).size();
    ASSERT_TRUE(Press("a", "port 1 ready")) << ReadFile(mLog);
    ASSERT_TRUE(AwaitLog(mLog, "Screen shown on layer 2", from, 60)) << ReadFile(mLog); // the main menu
    Step("signed in");
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    ASSERT_TRUE(PressToScreen("a")) << ReadFile(mLog); // single player
    ASSERT_TRUE(Press("dpdown", "Menu selection moves to item 1")) << ReadFile(mLog);
    ASSERT_TRUE(Press("dpdown", "Menu selection moves to item 2")) << ReadFile(mLog);
    ASSERT_TRUE(Press("a", "Career: started with")) << ReadFile(mLog);
    Step("the career");
    std::this_thread::sleep_for(std::chrono::milliseconds(700));

    ASSERT_TRUE(PressToScreen("a")) << ReadFile(mLog); // the championship season: its bikes for sale
    ASSERT_TRUE(PressToScreen("a")) << ReadFile(mLog); // buy the first: the question, on No
    Send("press dpleft");
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    ASSERT_TRUE(Press("a", "Career: bike")) << ReadFile(mLog);
    Step("a bike bought");
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    ASSERT_TRUE(PressToScreen("a")) << ReadFile(mLog); // the garage notice: the rider editor follows
    ASSERT_TRUE(PressToScreen("a")) << ReadFile(mLog); // Done makes the rider: the credits
    for (int i = 0; i < 3; ++i)
    {
        Send("press dpright");
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
    }
    ASSERT_TRUE(PressToScreen("a")) << ReadFile(mLog); // the level
    ASSERT_TRUE(Press("a", "Career: season 1 of class 0 at level 0")) << ReadFile(mLog);
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    ASSERT_TRUE(PressToScreen("a")) << ReadFile(mLog); // the status screen's Continue: the schedule
    ASSERT_TRUE(Press("a", "Season: session 1 of round 1 at ashford")) << ReadFile(mLog);
    Step("practice");

    // Practice left from the pause menu: the schedule offers qualifying next.
    ASSERT_TRUE(QuitSession(0)) << ReadFile(mLog);
    ASSERT_TRUE(AwaitLog(mLog, "Career: session 1 taken, round 1, stage 2", 0, 60)) << ReadFile(mLog);
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));

    // Qualifying, on the schedule's next item, left the same way: the field's times are simulated and the
    // round expects its race.
    from = ReadFile(mLog).size();
    ASSERT_TRUE(Press("a", "Season: session 2 of round 1 at ashford")) << ReadFile(mLog);
    Step("qualifying");
    ASSERT_TRUE(QuitSession(from)) << ReadFile(mLog);
    ASSERT_TRUE(AwaitLog(mLog, "Career: session 2 taken, round 1, stage 3", from, 60)) << ReadFile(mLog);

    Step("the race next");
    const std::string log = ReadFile(mLog);
    const int start = Number(log, "Career: started with (\\d+) credits");
    const int left = Number(log, "Career: bike \\d+ bought for season 0, (\\d+) credits left");
    ASSERT_GT(start, 0) << log;
    // A championship bike costs 6,000 to 10,000.
    EXPECT_GE(start - left, 6000) << log;
    EXPECT_LE(start - left, 10000) << log;
    Send("quit");
    const sResult result = Finish(running, 120);
    EXPECT_EQ(result.mExit, 0) << result.mStderr;
}

} // namespace
