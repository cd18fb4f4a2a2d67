// The career's training list in a real window with real key events: a new profile's career offers
// Training, a lesson is presented and ridden, and quitting it comes back to the list, whose back returns to
// the career's first menu.
#include "../e2e/race_program.h"
#include "../e2e/window_keys.h"
#include "../e2e/window_program.h"

namespace
{

using namespace KorvanTest;

class ChallengeMenusWindowTest : public cWindowTest<cRaceProgramTest>
{
protected:
    bool Press(const char* key, const char* outcome) const
    {
        return PressKeyAwaiting(mWindow, key, mRunning.mStderr, outcome);
    }
    std::string Log() const { return ReadFile(mRunning.mStderr); }
    bool AwaitLog(const char* line, int seconds) const
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (Log().find(line) == std::string::npos && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        return Log().find(line) != std::string::npos;
    }

    sRunning mRunning;
    std::string mWindow;
};

TEST_F(ChallengeMenusWindowTest, ALessonChosenInTheCareerIsRiddenAndQuittingItComesBackToItsList)
{
    if (!fs::exists(kData / "challenges" / "training_01.ark"))
        GTEST_SKIP() << "the game data has no challenges";
    mRunning = Start({"--unattended", "--verbose"});
    mWindow = AwaitWindow(mRunning.mPid);
    ASSERT_FALSE(mWindow.empty());
    ASSERT_TRUE(AwaitLog("Title shown", 60)) << Log();
    ASSERT_TRUE(Press("Return", "Entered the menus")) << Log();
    ASSERT_TRUE(Press("Return", "Sign-on: port 0 joined")) << Log();
    ASSERT_TRUE(Press("Return", "Screen shown on layer 4")) << Log();
    ASSERT_TRUE(Press("Return", "Sign-on: created the profile Rider")) << Log();
    ASSERT_TRUE(AwaitLog("Sign-on: the profile list holds 1", 20)) << Log();
    ASSERT_TRUE(Press("Return", "Screen shown on layer 2")) << Log(); // the main menu
    ASSERT_TRUE(Press("Return", "Screen shown on layer 2")) << Log(); // Single Player
    ASSERT_TRUE(Press("Down", "Menu selection moves to item 1")) << Log();
    ASSERT_TRUE(Press("Down", "Menu selection moves to item 2")) << Log();
    ASSERT_TRUE(Press("Return", "Career: started with")) << Log(); // the career's first menu
    ASSERT_TRUE(Press("Down", "Menu selection moves to item 1")) << Log();
    ASSERT_TRUE(Press("Down", "Menu selection moves to item 2")) << Log();
    ASSERT_TRUE(Press("Return", "Screen shown on layer 2")) << Log(); // Training
    ASSERT_TRUE(Press("Down", "Menu selection moves to item 1")) << Log();
    ASSERT_TRUE(Press("Return", "Screen shown on layer 2")) << Log(); // the second lesson presented
    ASSERT_TRUE(Press("Return", "Challenge: row 18, challenge 1 at")) << Log();

    // The lesson's course loads, then it is quit from the pause menu's third item.
    ASSERT_TRUE(AwaitLog("Crowd:", 180)) << Log();
    std::this_thread::sleep_for(std::chrono::seconds(2));
    ASSERT_TRUE(Press("Escape", "Race paused")) << Log();
    ASSERT_TRUE(Press("Down", "Menu selection moves to item 1")) << Log();
    ASSERT_TRUE(Press("Down", "Menu selection moves to item 2")) << Log();
    ASSERT_TRUE(Press("Return", "Screen shown")) << Log();                // "Quit the challenge?"
    ASSERT_TRUE(Press("Return", "Challenge: back at the list")) << Log(); // Yes
    ASSERT_TRUE(AwaitLog("Screen shown on layer 2", 30)) << Log();
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const size_t before = Log().size();
    ASSERT_TRUE(Press("Escape", "Screen shown on layer 2")) << Log(); // back: the career's first menu
    EXPECT_EQ(Log().find("Challenge:", before), std::string::npos) << Log();
    EXPECT_EQ(Log().find("Challenge: row 18, challenge 1 at s_kilnyard"), Log().rfind("Challenge: row")) << Log();

    ASSERT_TRUE(Press("Escape", "Screen shown on layer 2")) << Log(); // the single-player menu
    ASSERT_TRUE(Press("Escape", "Screen shown on layer 2")) << Log(); // the main menu
    ASSERT_TRUE(Press("Escape", "Screen shown on layer 4")) << Log(); // "Quit the game?"
    PressKey(mWindow, "Return");
    const sResult result = Finish(mRunning, 60);
    if (const std::string missing = MissingRaceFile(result); !missing.empty())
        GTEST_SKIP() << "the game data lacks " << missing;
    EXPECT_EQ(result.mExit, 0) << result.mStderr;
}

} // namespace
