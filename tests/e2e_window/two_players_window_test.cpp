// Two players on one machine, the keyboard and a pad, in a real window: the pad's player picks the single
// player menu and rides alone while the keyboard's player sits out, his presses reaching none of its menus,
// and back at the main menu both play again.
#include "menu_window_test.h"

namespace
{

using namespace KorvanTest;

using TwoPlayersWindowTest = cMenuWindowTest;

TEST_F(TwoPlayersWindowTest, ThePadsPlayerRidesAloneWhileTheOtherSitsOut)
{
    if (!SoftwarePadsWork())
        GTEST_SKIP() << "software pads need SDL 2.24";
    const sRunning running = StartInProcess({"--unattended", "--verbose"});
    ASSERT_GT(running.mPid, 0);
    const std::string window = AwaitWindow(running.mPid);
    ASSERT_FALSE(window.empty()) << ReadFile(running.mStderr);
    ASSERT_TRUE(AwaitLog(running.mStderr, "Title shown", 0, 120)) << ReadFile(running.mStderr);
    ASSERT_TRUE(SendAwaiting("plug", running.mStderr, "The software pad is open in the game"))
        << ReadFile(running.mStderr);
    std::this_thread::sleep_for(std::chrono::seconds(2));
    const auto key = [&](const char* name, const char* outcome) {
        return PressKeyAwaiting(window, name, running.mStderr, outcome);
    };
    ASSERT_TRUE(key("Return", "Entered the menus")) << ReadFile(running.mStderr);
    ASSERT_TRUE(AwaitLog(running.mStderr, "Screen shown on layer 2", 0, 60)) << ReadFile(running.mStderr);
    std::this_thread::sleep_for(std::chrono::seconds(1));

    // Both join, then sign in as guests: the keyboard on port 0, the pad on port 1. The sign-on goes on once
    // every player who joined is ready.
    ASSERT_TRUE(key("Return", "Sign-on: port 0 joined")) << ReadFile(running.mStderr);
    ASSERT_TRUE(PressPadAwaiting("a", running.mStderr, "Sign-on: port 1 joined")) << ReadFile(running.mStderr);
    Send("press dpup");
    ASSERT_TRUE(PressPadAwaiting("a", running.mStderr, "Sign-on: port 1 ready")) << ReadFile(running.mStderr);
    PressKey(window, "Up");
    ASSERT_TRUE(key("Return", "Main menu: 2 playing")) << ReadFile(running.mStderr);
    ASSERT_TRUE(AwaitLog(running.mStderr, "Screen shown on layer 2", ReadFile(running.mStderr).rfind("Main menu")))
        << ReadFile(running.mStderr);

    // The main menu opens on multiplayer for two players: up reaches single player.
    ASSERT_TRUE(PressPadAwaiting("dpup", running.mStderr, "Menu selection moves to item 0"))
        << ReadFile(running.mStderr);
    const size_t chosen = ReadFile(running.mStderr).size();
    ASSERT_TRUE(PressPadAwaiting("a", running.mStderr, "Screen shown on layer 2")) << ReadFile(running.mStderr);
    std::this_thread::sleep_for(std::chrono::seconds(1));
    // The keyboard's player sits out: his presses move nothing on the single-player menu.
    const size_t sitting = ReadFile(running.mStderr).size();
    PressKey(window, "Down");
    EXPECT_EQ(ReadFile(running.mStderr).find("Menu selection moves", sitting), std::string::npos)
        << ReadFile(running.mStderr).substr(sitting);
    ASSERT_TRUE(PressPadAwaiting("a", running.mStderr, "Quick race options")) << ReadFile(running.mStderr);
    // The options take input once they have come in.
    ASSERT_TRUE(
        AwaitLog(running.mStderr, "Screen shown on layer 2", ReadFile(running.mStderr).rfind("Quick race options")))
        << ReadFile(running.mStderr);
    ASSERT_TRUE(PressPadAwaiting("a", running.mStderr, "Starting the race from the menus"))
        << ReadFile(running.mStderr);
    // The rider is the pad's player, on port 1.
    EXPECT_NE(ReadFile(running.mStderr).find("Starting the race from the menus with 1 riding, port 1 first", chosen),
              std::string::npos)
        << ReadFile(running.mStderr);

    // The pad's player pauses and leaves the race; the menus come back to its options.
    // The race has been set up once its replay recording has been sized.
    ASSERT_TRUE(AwaitLog(running.mStderr, "calculated keyframe interval", chosen, 120)) << ReadFile(running.mStderr);
    ASSERT_TRUE(PauseByPad(running)) << ReadFile(running.mStderr);
    ASSERT_TRUE(AwaitLog(running.mStderr, "Screen shown on layer 2", ReadFile(running.mStderr).rfind("Race paused")))
        << ReadFile(running.mStderr);
    Send("press dpdown");
    Send("press dpdown");                                                                             // Quit Race
    ASSERT_TRUE(PressPadAwaiting("a", running.mStderr, "Screen shown")) << ReadFile(running.mStderr); // the question
    const size_t left = ReadFile(running.mStderr).size();
    ASSERT_TRUE(PressPadAwaiting("a", running.mStderr, "Entered the menus")) << ReadFile(running.mStderr);
    ASSERT_TRUE(AwaitLog(running.mStderr, "Quick race options", left, 60)) << ReadFile(running.mStderr);
    std::this_thread::sleep_for(std::chrono::seconds(1));

    // Back at the main menu both play again.
    ASSERT_TRUE(PressPadAwaiting("b", running.mStderr, "Screen shown on layer 2")) << ReadFile(running.mStderr);
    const size_t back = ReadFile(running.mStderr).size();
    ASSERT_TRUE(PressPadAwaiting("b", running.mStderr, "Main menu: 2 playing")) << ReadFile(running.mStderr);
    EXPECT_EQ(ReadFile(running.mStderr).find("Main menu: 1 playing", back), std::string::npos);
    Send("quit");
    const sResult result = Finish(running, 60);
    EXPECT_EQ(result.mExit, 0) << result.mStderr;
}

} // namespace
