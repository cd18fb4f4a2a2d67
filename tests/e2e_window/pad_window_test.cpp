// The race in a real window, driven by a pad: the game runs in a child of this test, which plugs a
// software pad into it and presses its buttons when the test asks through a pipe. The pad rides, rumbles and
// pauses.
#include "menu_window_test.h"

#include <cstdlib>

namespace
{

using namespace KorvanTest;

class PadWindowTest : public cMenuWindowTest
{
protected:
    /// The game at its title with the software pad plugged in and given its port.
    void StartAtTitleWithPad(sRunning& running)
    {
        running = StartInProcess({"--unattended", "--verbose"});
        ASSERT_GT(running.mPid, 0);
        ASSERT_TRUE(AwaitLog(running.mStderr, "Title shown", 0, 120)) << ReadFile(running.mStderr);
        ASSERT_TRUE(SendAwaiting("plug", running.mStderr, "The software pad is open in the game"))
            << ReadFile(running.mStderr);
        std::this_thread::sleep_for(std::chrono::seconds(2));
    }
};

TEST_F(PadWindowTest, ThePadsStartPausesAndItsButtonsRestartTheRace)
{
    if (!SoftwarePadsWork())
        GTEST_SKIP() << "software pads need SDL 2.24";
    // The rider is on the pad's port: pad slot 0 serves port 1.
    const sRunning running =
        StartInProcess(PlayerRace({"--unattended", "--verbose", "--quit-at=100000", "game/numlaps=3",
                                   "gamedata/bike/0/player_number=1", "gamedata/bike/1/type=ai"}));
    ASSERT_GT(running.mPid, 0);
    const std::string window = AwaitWindow(running.mPid);
    ASSERT_FALSE(window.empty()) << ReadFile(running.mStderr);
    ASSERT_TRUE(SendAwaiting("plug", running.mStderr, "The software pad is open in the game"))
        << ReadFile(running.mStderr);
    std::this_thread::sleep_for(std::chrono::seconds(2)); // and has given it a port

    // Every press is made once: a press the game missed fails the test. Each waits for what it brings
    // about, and the menu takes input once it has come fully on screen.
    const char* const kMenuShown = "Screen shown on layer 2";
    ASSERT_TRUE(PressPadAwaiting("start", running.mStderr, kMenuShown)) << ReadFile(running.mStderr);
    ASSERT_TRUE(PressPadAwaiting("b", running.mStderr, "Race runs on")) << ReadFile(running.mStderr);
    ASSERT_TRUE(PressPadAwaiting("start", running.mStderr, kMenuShown)) << ReadFile(running.mStderr);
    Send("press dpdown"); // Restart Race: the cursor's moves are not reported, the outcome of the next press is
    // The question comes in on the menu's layer once the menu has gone (another layer may show first).
    ASSERT_TRUE(PressPadAwaiting("a", running.mStderr, kMenuShown)) << ReadFile(running.mStderr);      // the question
    ASSERT_TRUE(PressPadAwaiting("a", running.mStderr, "Race restarts")) << ReadFile(running.mStderr); // yes
    Send("quit");

    const sResult result = Finish(running, 60);
    if (const std::string missing = MissingRaceFile(result); !missing.empty())
        GTEST_SKIP() << "the game data lacks " << missing;
    EXPECT_EQ(result.mExit, 0) << result.mStderr;
}

TEST_F(PadWindowTest, ThePadRidesTheBikeOffTheTrack)
{
    if (!SoftwarePadsWork())
        GTEST_SKIP() << "software pads need SDL 2.24";
    // Four race steps an update, so that the throttle held for a few seconds carries the bike past the
    // first bend onto the grass; without a press it stands on the grid. The lone rider is on the keyboard's
    // port, as scripts/play puts it, and its bike answers to the pad (slot 0, port 1) as well.
    const fs::path report = mRoot / "pad_ride.json";
    const sRunning running =
        StartInProcess(PlayerRace({"--unattended", "--verbose", "--quit-at=3000", "--report=" + report.string(),
                                   "game/numlaps=1", "game/fast=on"}));
    ASSERT_GT(running.mPid, 0);
    // The race has been set up once its replay recording has been sized.
    ASSERT_TRUE(AwaitLog(running.mStderr, "calculated keyframe interval", 0, 180)) << ReadFile(running.mStderr);
    ASSERT_TRUE(SendAwaiting("plug", running.mStderr, "The software pad is open in the game"))
        << ReadFile(running.mStderr);
    std::this_thread::sleep_for(std::chrono::seconds(2)); // and has given it a port
    // The command thread holds one press after the other.
    Send("hold a 5000");
    // The pad feels the bike it rides, though the bike is the keyboard port's.
    const std::string kRumbled = "The software pad has had ";
    ASSERT_TRUE(SendAwaiting("rumbled", running.mStderr, kRumbled)) << ReadFile(running.mStderr);
    const std::string log = ReadFile(running.mStderr);
    EXPECT_GT(std::atoi(log.c_str() + log.rfind(kRumbled) + kRumbled.size()), 0) << "the pad never rumbled";
    for (int i = 0; i < 3; ++i)
        Send("hold a 5000");

    const sResult result = Finish(running, 120);
    if (const std::string missing = MissingRaceFile(result); !missing.empty())
        GTEST_SKIP() << "the game data lacks " << missing;
    ASSERT_EQ(result.mExit, 0) << result.mStderr;
    const std::string text = ReadFile(report);
    EXPECT_GT(ReportField(text, "off_track_frames"), 0) << "the bike left the grid on the pad's throttle\n" << text;
}

// The pad alone from the title to a quick race and out of the game: a new profile at the sign-on, the main
// and single-player menus, the quick race's options with the track and rider pickers (close view and
// biography), the race paused and left, and the menus backed out of until the game quits.
TEST_F(PadWindowTest, ThePadWalksFromTheTitleThroughTheQuickRaceToQuitting)
{
    if (!SoftwarePadsWork())
        GTEST_SKIP() << "software pads need SDL 2.24";
    sRunning running;
    ASSERT_NO_FATAL_FAILURE(StartAtTitleWithPad(running));
    // A list takes no move while its highlight still slides to the last one: each press lets it settle.
    const auto pad = [&](const char* button, const char* outcome) {
        const bool seen = PressPadAwaiting(button, running.mStderr, outcome);
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        return seen;
    };
    // Waits for the screen the last press brought to come in and take input.
    const auto settled = [&](const char* after) {
        const bool in = AwaitLog(running.mStderr, "Screen shown on layer 2", ReadFile(running.mStderr).rfind(after));
        std::this_thread::sleep_for(std::chrono::seconds(1));
        return in;
    };
    ASSERT_TRUE(pad("a", "Entered the menus")) << ReadFile(running.mStderr);
    ASSERT_TRUE(AwaitLog(running.mStderr, "Screen shown on layer 2", 0, 60)) << ReadFile(running.mStderr);
    std::this_thread::sleep_for(std::chrono::seconds(1));
    ASSERT_TRUE(pad("a", "Sign-on: port 1 joined")) << ReadFile(running.mStderr);
    ASSERT_TRUE(pad("a", "Screen shown on layer 4")) << ReadFile(running.mStderr); // the name entry
    ASSERT_TRUE(pad("a", "Sign-on: created the profile Rider")) << ReadFile(running.mStderr);
    ASSERT_TRUE(AwaitLog(running.mStderr, "Sign-on: the profile list holds 1", 0, 60)) << ReadFile(running.mStderr);
    ASSERT_TRUE(pad("a", "Main menu: 1 playing")) << ReadFile(running.mStderr);
    ASSERT_TRUE(settled("Main menu")) << ReadFile(running.mStderr);
    ASSERT_TRUE(pad("a", "Screen shown on layer 2")) << ReadFile(running.mStderr); // Single Player
    std::this_thread::sleep_for(std::chrono::seconds(1));
    ASSERT_TRUE(pad("a", "Quick race options")) << ReadFile(running.mStderr);
    ASSERT_TRUE(settled("Quick race options")) << ReadFile(running.mStderr);

    ASSERT_TRUE(pad("dpdown", "Menu selection moves to item 1")) << ReadFile(running.mStderr);
    ASSERT_TRUE(pad("dpdown", "Menu selection moves to item 2")) << ReadFile(running.mStderr); // Track
    ASSERT_TRUE(pad("a", "Screen shown on layer 2")) << ReadFile(running.mStderr);             // the track picker
    std::this_thread::sleep_for(std::chrono::seconds(1));
    Send("press dpdown"); // the second circuit
    ASSERT_TRUE(pad("a", "Track chosen: 1, weather 0, variant 0")) << ReadFile(running.mStderr);
    ASSERT_TRUE(settled("Track chosen")) << ReadFile(running.mStderr);
    ASSERT_TRUE(pad("dpdown", "Menu selection moves to item 3")) << ReadFile(running.mStderr); // Rider
    ASSERT_TRUE(pad("a", "Screen shown on layer 2")) << ReadFile(running.mStderr);             // the rider picker
    std::this_thread::sleep_for(std::chrono::seconds(2));
    ASSERT_TRUE(pad("x", "Rider picker: close view")) << ReadFile(running.mStderr);
    ASSERT_TRUE(pad("b", "Rider picker: choosing")) << ReadFile(running.mStderr);
    ASSERT_TRUE(pad("y", "Rider picker: the biography of")) << ReadFile(running.mStderr);
    ASSERT_TRUE(pad("b", "Rider picker: choosing")) << ReadFile(running.mStderr);
    ASSERT_TRUE(pad("dpdown", "Rider picker: on choice")) << ReadFile(running.mStderr);
    ASSERT_TRUE(pad("a", "Rider chosen")) << ReadFile(running.mStderr);
    ASSERT_TRUE(settled("Rider chosen")) << ReadFile(running.mStderr);
    for (const char* item :
         {"Menu selection moves to item 2", "Menu selection moves to item 1", "Menu selection moves to item 0"})
        ASSERT_TRUE(pad("dpup", item)) << ReadFile(running.mStderr);
    const size_t started = ReadFile(running.mStderr).size();
    ASSERT_TRUE(pad("a", "Starting the race from the menus with 1 riding")) << ReadFile(running.mStderr);

    // The race has been set up once its replay recording has been sized; start skips the grid, then pauses.
    ASSERT_TRUE(AwaitLog(running.mStderr, "calculated keyframe interval", started, 120)) << ReadFile(running.mStderr);
    ASSERT_TRUE(PauseByPad(running)) << ReadFile(running.mStderr);
    ASSERT_TRUE(settled("Race paused")) << ReadFile(running.mStderr);
    Send("press dpdown");
    Send("press dpdown");                                               // Quit Race
    ASSERT_TRUE(pad("a", "Screen shown")) << ReadFile(running.mStderr); // the question
    const size_t left = ReadFile(running.mStderr).size();
    ASSERT_TRUE(pad("a", "Entered the menus")) << ReadFile(running.mStderr);
    ASSERT_TRUE(AwaitLog(running.mStderr, "Quick race options: ", left, 60)) << ReadFile(running.mStderr);
    const std::string back = ReadFile(running.mStderr).substr(left);
    EXPECT_NE(back.find("track 1, variant 0"), std::string::npos) << back;
    ASSERT_TRUE(settled("Quick race options")) << ReadFile(running.mStderr);

    ASSERT_TRUE(pad("b", "Screen shown on layer 2")) << ReadFile(running.mStderr); // the single-player menu
    std::this_thread::sleep_for(std::chrono::seconds(1));
    ASSERT_TRUE(pad("b", "Main menu: 1 playing")) << ReadFile(running.mStderr);
    ASSERT_TRUE(settled("Main menu")) << ReadFile(running.mStderr);
    ASSERT_TRUE(pad("b", "Screen shown on layer 4")) << ReadFile(running.mStderr); // "Quit the game?"
    std::this_thread::sleep_for(std::chrono::seconds(1));
    Send("press a"); // Yes
    const sResult result = Finish(running, 60);
    EXPECT_EQ(result.mExit, 0) << result.mStderr;
    EXPECT_NE(result.mStderr.find("Quitting from the menus"), std::string::npos) << result.mStderr;
}

// On the main menu code words typed on the pad set their switches and flash; a word's first letter still
// reaches the menu, as any first press there does.
TEST_F(PadWindowTest, ACodeWordTypedOnThePadUnlocksItsSettings)
{
    if (!SoftwarePadsWork())
        GTEST_SKIP() << "software pads need SDL 2.24";
    sRunning running;
    ASSERT_NO_FATAL_FAILURE(StartAtTitleWithPad(running));
    ASSERT_TRUE(PressPadAwaiting("a", running.mStderr, "Entered the menus")) << ReadFile(running.mStderr);
    ASSERT_TRUE(AwaitLog(running.mStderr, "Screen shown on layer 2", 0, 60)) << ReadFile(running.mStderr);
    std::this_thread::sleep_for(std::chrono::seconds(1)); // the sign-on takes input once it is in place
    ASSERT_TRUE(PressPadAwaiting("a", running.mStderr, "joined")) << ReadFile(running.mStderr);
    Send("press dpup"); // the guest
    ASSERT_TRUE(PressPadAwaiting("a", running.mStderr, "Screen shown on layer 2")) << ReadFile(running.mStderr);
    std::this_thread::sleep_for(std::chrono::seconds(1));

    // "dyxlaruxbyl" opens every rider: its first press moves the menu down, the rest are the word's.
    ASSERT_TRUE(PressPadAwaiting("dpdown", running.mStderr, "Menu selection moves to item 1"))
        << ReadFile(running.mStderr);
    for (const char* button : {"y", "x", "dpleft", "a", "dpright", "dpup", "x", "b", "y"})
        Send(std::string("press ") + button);
    ASSERT_TRUE(PressPadAwaiting("dpleft", running.mStderr, "Code word 3 entered")) << ReadFile(running.mStderr);
    // "ybxyudalxr" opens every challenge: its leading y leaves the menu as it is, so its b and a are the word's.
    for (const char* button : {"y", "b", "x", "y", "dpup", "dpdown", "a", "dpleft", "x"})
        Send(std::string("press ") + button);
    ASSERT_TRUE(PressPadAwaiting("dpright", running.mStderr, "Code word 4 entered")) << ReadFile(running.mStderr);
    const std::string log = ReadFile(running.mStderr);
    const size_t moved = log.find("Menu selection moves to item 1");
    EXPECT_EQ(log.find("Menu selection moves", moved + 1), std::string::npos) << "the word's letters moved the menu";
    EXPECT_EQ(log.find("Screen shown on layer 4"), std::string::npos) << "the word's b or a acted on the menu";
    Send("quit");
    const sResult result = Finish(running, 60);
    EXPECT_EQ(result.mExit, 0) << result.mStderr;
}

} // namespace
