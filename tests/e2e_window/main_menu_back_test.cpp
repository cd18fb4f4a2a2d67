// Back on the main menu asks whether to quit: No stays, Change Player leaves the profiles for the sign-on
// with the same player's panel back on his profile, and Yes ends the program. Back on a sign-on where nobody
// has joined asks the same question with Yes and No.
#include "menu_window_test.h"

namespace
{

using namespace KorvanTest;

using MainMenuBackTest = cMenuWindowTest;

TEST_F(MainMenuBackTest, NoStaysChangePlayerRestoresTheSignOnAndYesQuits)
{
    const sRunning running = StartInProcess({"--unattended", "--verbose"});
    const std::string window = EnterSignOn(running);
    ASSERT_FALSE(window.empty()) << ReadFile(running.mStderr);
    const auto key = [&](const char* name, const char* outcome) {
        return PressKeyAwaiting(window, name, running.mStderr, outcome);
    };
    const auto log = [&] { return ReadFile(running.mStderr); };
    // The question's answers stand in a row or a column, as their words fit: one of the two keys moves.
    const auto toAnswer = [&](int answer) {
        const size_t before = log().size();
        for (int step = 0; step < answer; ++step)
        {
            PressKey(window, "Down");
            PressKey(window, "Right");
        }
        return AwaitLog(running.mStderr, "Menu selection moves to item " + std::to_string(answer), before);
    };
    ASSERT_TRUE(key("Return", "Sign-on: port 0 joined")) << log();
    ASSERT_TRUE(key("Return", "Screen shown on layer 4")) << log(); // the name entry
    ASSERT_TRUE(key("Return", "Sign-on: created the profile Rider")) << log();
    ASSERT_TRUE(AwaitLog(running.mStderr, "Sign-on: the profile list holds 1", 0)) << log();
    ASSERT_TRUE(key("Return", "Main menu: 1 playing")) << log();
    ASSERT_TRUE(AwaitLog(running.mStderr, "Screen shown on layer 2", log().rfind("Main menu"))) << log();

    // No: the question goes and the main menu still takes its presses.
    ASSERT_TRUE(key("Escape", "Screen shown on layer 4")) << log();
    ASSERT_TRUE(toAnswer(2)) << log();
    size_t from = log().size();
    PressKey(window, "Return");
    ASSERT_TRUE(key("Return", "Screen shown on layer 2")) << log(); // Single Player
    EXPECT_EQ(log().find("Sign-on:", from), std::string::npos) << log().substr(from);
    EXPECT_EQ(log().find("Quitting", from), std::string::npos) << log().substr(from);
    ASSERT_TRUE(key("Escape", "Main menu: 1 playing")) << log();
    ASSERT_TRUE(AwaitLog(running.mStderr, "Screen shown on layer 2", log().rfind("Main menu"))) << log();

    // Change Player: the sign-on comes back with Rider's panel joined on his profile, so one accept makes
    // him ready and the main menu follows.
    ASSERT_TRUE(key("Escape", "Screen shown on layer 4")) << log();
    ASSERT_TRUE(toAnswer(1)) << log();
    from = log().size();
    PressKey(window, "Return");
    ASSERT_TRUE(AwaitLog(running.mStderr, "Screen shown on layer 2", from)) << log();
    ASSERT_TRUE(key("Return", "Sign-on: port 0 ready")) << log();
    ASSERT_TRUE(AwaitLog(running.mStderr, "Main menu: 1 playing", from)) << log();
    EXPECT_EQ(log().find("Sign-on: port 0 joined", from), std::string::npos) << "the panel was restored joined";

    // Back on the sign-on: the panel leaves, then the question; No keeps the sign-on, which a join shows.
    ASSERT_TRUE(key("Escape", "Screen shown on layer 4")) << log();
    ASSERT_TRUE(toAnswer(1)) << log();
    from = log().size();
    PressKey(window, "Return"); // Change Player
    ASSERT_TRUE(AwaitLog(running.mStderr, "Screen shown on layer 2", from)) << log();
    PressKey(window, "Escape"); // the panel leaves
    ASSERT_TRUE(key("Escape", "Screen shown on layer 4")) << log();
    ASSERT_TRUE(toAnswer(1)) << log();
    from = log().size();
    PressKey(window, "Return"); // No
    ASSERT_TRUE(key("Return", "Sign-on: port 0 joined")) << log();
    EXPECT_EQ(log().find("Quitting", from), std::string::npos) << log().substr(from);

    // Yes on the main menu's question ends the program.
    ASSERT_TRUE(key("Return", "Main menu: 1 playing")) << log();
    ASSERT_TRUE(AwaitLog(running.mStderr, "Screen shown on layer 2", log().rfind("Main menu"))) << log();
    ASSERT_TRUE(key("Escape", "Screen shown on layer 4")) << log();
    ASSERT_TRUE(key("Return", "Quitting from the menus")) << log();
    const sResult result = Finish(running, 60);
    EXPECT_EQ(result.mExit, 0) << result.mStderr;
}

} // namespace
