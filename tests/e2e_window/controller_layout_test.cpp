// The controller layout in a real window, driven by a software pad: its rows are the pad's controls, a
// chosen action reaches the pad at once, the rumble row buzzes the pad and the defaults come back on Y. Of two
// pads of one model, each player's layout and rumble reach only his own pad, whose rows go and come back
// with it.
#include "data/player_profile.h"
#include "game/flow/game_state.h"
#include "menu_window_test.h"
#include "pc/pad_input.h"
#include "screens/front_end/control_style_screen.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <regex>

namespace
{

using namespace KorvanTest;

// Pad slot 0 serves port 1: the keyboard holds port 0.
constexpr int32_t kPadPort = 1;

GameStateFn gFrontEndUpdate = nullptr;
std::atomic<bool> gShowPending{false};
std::atomic<int32_t> gShownPort{kPadPort};

void UpdateAndShow()
{
    GameUpdateFn = gFrontEndUpdate;
    gFrontEndUpdate();
    if (GameUpdateFn != gFrontEndUpdate)
        return;
    GameUpdateFn = &UpdateAndShow;
    if (gShowPending.exchange(false))
    {
        // The pad's player holds a new profile, as one signed in would.
        GetPlayerProfile(gShownPort).Reset();
        ShowControlStyleScreen(gShownPort, true);
    }
}

void Command(const char* line)
{
    const std::string command = line;
    if (command.starts_with("show controls"))
    {
        gShownPort = command == "show controls" ? kPadPort : std::atoi(command.c_str() + 14);
        gFrontEndUpdate = GameUpdateFn;
        gShowPending = true;
        GameUpdateFn = &UpdateAndShow;
    }
    else if (command.starts_with("pad controls"))
    {
        const int32_t port = command == "pad controls" ? kPadPort : std::atoi(command.c_str() + 13);
        const sPadControls& c = gPadControls[port];
        std::fprintf(stderr, "Pad controls%s: left_x %d left_y %d right_y %d a %d x %d\n",
                     command == "pad controls" ? "" : (" of port " + std::to_string(port)).c_str(), c.mLeftX, c.mLeftY,
                     c.mRightY, c.mA, c.mX);
    }
}

class ControllerLayoutTest : public cMenuWindowTest
{
protected:
    /// The game at its sign-on with PADS software pads plugged, each after the first of the first's model, and
    /// given their ports.
    void StartWithPads(int pads)
    {
        mRunning = StartInProcess({"--unattended", "--verbose"}, &Command);
        ASSERT_FALSE(EnterSignOn(mRunning).empty()) << ReadFile(mRunning.mStderr);
        for (int pad = 0; pad < pads; ++pad)
            ASSERT_TRUE(
                SendAwaiting(pad == 0 ? "plug" : "plug same", mRunning.mStderr, "The software pad is open in the game"))
                << ReadFile(mRunning.mStderr);
        std::this_thread::sleep_for(std::chrono::seconds(2));
    }

    sRunning mRunning;
};

TEST_F(ControllerLayoutTest, ThePadsRowsChangeItsActionsRumbleAndReset)
{
    if (!SoftwarePadsWork())
        GTEST_SKIP() << "software pads need SDL 2.24";
    ASSERT_NO_FATAL_FAILURE(StartWithPads(1));
    const sRunning& running = mRunning;

    // A software pad has every control of the standard layout.
    ASSERT_TRUE(SendAwaiting("show controls", running.mStderr, "Controller layout of player 1: 18 control rows"))
        << ReadFile(running.mStderr);
    ASSERT_TRUE(AwaitLog(running.mStderr, "Screen shown on layer 2", ReadFile(running.mStderr).size() - 200, 60));
    std::this_thread::sleep_for(std::chrono::seconds(1));
    SavePicture(running.mStderr, "controller_layout.png");

    // The rumble strength's editor buzzes the pad at each new strength.
    Send("press dpdown");
    Send("press dpdown");
    ASSERT_TRUE(PressPadAwaiting("a", running.mStderr, "Screen shown on layer")) << ReadFile(running.mStderr);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    ASSERT_TRUE(SendAwaiting("rumbled", running.mStderr, "rumble requests")) << ReadFile(running.mStderr);
    const size_t beforeBuzz = ReadFile(running.mStderr).size();
    Send("press dpright");
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    ASSERT_TRUE(SendAwaiting("rumbled", running.mStderr, "rumble requests")) << ReadFile(running.mStderr);
    {
        const std::string log = ReadFile(running.mStderr);
        std::smatch first, second;
        const std::regex count("has had (\\d+) rumble requests");
        const std::string before = log.substr(0, beforeBuzz), after = log.substr(beforeBuzz);
        std::string lastBefore;
        for (std::sregex_iterator it(before.begin(), before.end(), count), end; it != end; ++it)
            lastBefore = (*it)[1];
        ASSERT_TRUE(std::regex_search(after, second, count)) << log;
        EXPECT_GT(std::stoi(second[1]), std::stoi(lastBefore)) << "the new strength buzzes the pad\n" << log;
    }
    Send("press a");
    std::this_thread::sleep_for(std::chrono::milliseconds(800));

    // The left stick's horizontal row: steering gives way to nothing, and the pad has it at once.
    ASSERT_TRUE(SendAwaiting("pad controls", running.mStderr, "Pad controls: left_x 5")) << ReadFile(running.mStderr);
    Send("press dpdown");
    ASSERT_TRUE(PressPadAwaiting("a", running.mStderr, "Screen shown on layer")) << ReadFile(running.mStderr);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    Send("press dpup");
    ASSERT_TRUE(PressPadAwaiting("a", running.mStderr, "Controller layout of player 1 written: 0 6 0 9"))
        << ReadFile(running.mStderr);
    ASSERT_TRUE(SendAwaiting("pad controls", running.mStderr, "Pad controls: left_x 0 left_y 6 right_y 9 a 7 x 8"))
        << ReadFile(running.mStderr);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));

    // Y asks; accepting puts every control back, and leaving writes the layout.
    ASSERT_TRUE(PressPadAwaiting("y", running.mStderr, "Screen shown on layer")) << ReadFile(running.mStderr);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    ASSERT_TRUE(
        PressPadAwaiting("a", running.mStderr, "Controller layout of player 1 reset: 5 6 0 9 7 4 8 3 2 1 12 11 15 16"))
        << ReadFile(running.mStderr);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    ASSERT_TRUE(PressPadAwaiting("b", running.mStderr, "Controller layout of player 1 written: 5 6 0 9"))
        << ReadFile(running.mStderr);
    ASSERT_TRUE(SendAwaiting("pad controls", running.mStderr, "Pad controls: left_x 5 left_y 6"))
        << ReadFile(running.mStderr);
    Send("quit");
    const sResult result = Finish(running, 60);
    EXPECT_EQ(result.mExit, 0) << result.mStderr;
}

TEST_F(ControllerLayoutTest, OfTwoPadsOfOneModelEachPlayersLayoutAndRumbleReachOnlyHisOwn)
{
    if (!SoftwarePadsWork())
        GTEST_SKIP() << "software pads need SDL 2.24";
    ASSERT_NO_FATAL_FAILURE(StartWithPads(2));
    const sRunning& running = mRunning;
    // The rumble requests each pad has had so far.
    const auto rumbleCounts = [&]() -> std::pair<int, int> {
        int counts[2] = {-1, -1};
        for (int pad = 0; pad < 2; ++pad)
        {
            const size_t before = ReadFile(running.mStderr).size();
            Send("pad " + std::to_string(pad) + " rumbled");
            std::smatch m;
            if (!AwaitLog(running.mStderr, "rumble requests", before))
                continue;
            const std::string after = ReadFile(running.mStderr).substr(before);
            if (std::regex_search(after, m, std::regex("has had (\\d+) rumble requests")))
                counts[pad] = std::stoi(m[1]);
        }
        return {counts[0], counts[1]};
    };

    // The second pad's player, on port 2.
    ASSERT_TRUE(SendAwaiting("show controls 2", running.mStderr, "Controller layout of player 2: 18 control rows"))
        << ReadFile(running.mStderr);
    ASSERT_TRUE(AwaitLog(running.mStderr, "Screen shown on layer 2", ReadFile(running.mStderr).size() - 200, 60));
    std::this_thread::sleep_for(std::chrono::seconds(1));
    // The first pad's controls as they are, to be held against them later.
    const auto firstControls = [&] {
        const size_t before = ReadFile(running.mStderr).size();
        Send("pad controls 1");
        std::smatch m;
        const bool seen = AwaitLog(running.mStderr, "Pad controls of port 1:", before);
        const std::string after = ReadFile(running.mStderr).substr(before);
        return seen && std::regex_search(after, m, std::regex("Pad controls of port 1:[^\\n]*")) ? m[0].str()
                                                                                                 : std::string();
    };
    const std::string firstLayout = firstControls();
    ASSERT_FALSE(firstLayout.empty()) << ReadFile(running.mStderr);
    const auto [firstBefore, secondBefore] = rumbleCounts();
    ASSERT_GE(firstBefore, 0) << ReadFile(running.mStderr);
    Send("pad 1 press dpdown");
    Send("pad 1 press dpdown");
    ASSERT_TRUE(SendAwaiting("pad 1 press a", running.mStderr, "Screen shown on layer")) << ReadFile(running.mStderr);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    Send("pad 1 press dpright");
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const auto [firstAfter, secondAfter] = rumbleCounts();
    EXPECT_GT(secondAfter, secondBefore) << "the new strength buzzes the player's own pad\n"
                                         << ReadFile(running.mStderr);
    EXPECT_EQ(firstAfter, firstBefore) << "and leaves the other player's alone\n" << ReadFile(running.mStderr);
    Send("pad 1 press a");
    std::this_thread::sleep_for(std::chrono::milliseconds(800));

    // The left stick's horizontal row gives way to nothing on the second pad only.
    Send("pad 1 press dpdown");
    ASSERT_TRUE(SendAwaiting("pad 1 press a", running.mStderr, "Screen shown on layer")) << ReadFile(running.mStderr);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    Send("pad 1 press dpup");
    ASSERT_TRUE(SendAwaiting("pad 1 press a", running.mStderr, "Controller layout of player 2 written: 0 6 0 9"))
        << ReadFile(running.mStderr);
    ASSERT_TRUE(SendAwaiting("pad controls 2", running.mStderr, "Pad controls of port 2: left_x 0 left_y 6"))
        << ReadFile(running.mStderr);
    EXPECT_EQ(firstControls(), firstLayout) << "the other pad keeps its layout";

    // Pulled, the pad takes its rows with it; plugged back, its rows and its own layout return.
    ASSERT_TRUE(SendAwaiting("pad 1 unplug", running.mStderr, "Controller layout of player 2: 0 control rows"))
        << ReadFile(running.mStderr);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    SavePicture(running.mStderr, "controller_layout_pulled.png");
    ASSERT_TRUE(SendAwaiting("pad 1 replug", running.mStderr, "Controller layout of player 2: 18 control rows"))
        << ReadFile(running.mStderr);
    ASSERT_TRUE(SendAwaiting("pad controls 2", running.mStderr, "Pad controls of port 2: left_x 0 left_y 6"))
        << ReadFile(running.mStderr);
    EXPECT_EQ(firstControls(), firstLayout) << "the other pad keeps its layout";
    Send("quit");
    const sResult result = Finish(running, 60);
    EXPECT_EQ(result.mExit, 0) << result.mStderr;
}

} // namespace
