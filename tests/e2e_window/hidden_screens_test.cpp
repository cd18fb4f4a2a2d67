// The front end's screens that no menu lists, shown in place of the sign-on in a real window and driven by its keys:
// the hidden options switch the debug switches, each from its own state, and raise the player's rating; the
// minigame menu is empty and leads back to the single-player menu.
#include "../e2e/in_process_game.h"
#include "../e2e/window_keys.h"
#include "../e2e/window_program.h"
#include "game/flow/cheats.h"
#include "game/flow/game_state.h"
#include "game/render/screenshot.h"
#include "screens/front_end/hidden_options.h"
#include "screens/front_end/minigame_menu.h"

#include <atomic>
#include <regex>

namespace
{

using namespace KorvanTest;

GameStateFn gFrontEndUpdate = nullptr;
std::atomic<void (*)()> gShowPending{nullptr};

// The front end's own update runs as itself; the screen is shown between two of its steps.
void UpdateAndShow()
{
    GameUpdateFn = gFrontEndUpdate;
    gFrontEndUpdate();
    if (GameUpdateFn != gFrontEndUpdate)
        return;
    GameUpdateFn = &UpdateAndShow;
    if (void (*show)() = gShowPending.exchange(nullptr))
        show();
}

void Command(const char* line)
{
    const std::string command = line;
    if (command == "show hidden_options")
    {
        // One switch is on before the screen is shown: switching every option turns it off.
        gDebugCheats.mUnlockRiders.Set(true);
        gFrontEndUpdate = GameUpdateFn;
        gShowPending = &ShowHiddenOptions;
        GameUpdateFn = &UpdateAndShow;
    }
    else if (command == "show minigames")
    {
        gFrontEndUpdate = GameUpdateFn;
        gShowPending = &ShowMinigameMenu;
        GameUpdateFn = &UpdateAndShow;
    }
    else if (command == "shot")
        RequestScreenshot();
}

class HiddenScreensTest : public cWindowTest<cInProcessGameTest>
{
protected:
    /// A screenshot of the window as it is, kept under the build folder's screen_pictures/.
    void SavePicture(const sRunning& running, const char* name)
    {
        const size_t shot = ReadFile(running.mStderr).size();
        Send("shot");
        ASSERT_TRUE(AwaitLog(running.mStderr, "Screenshot written to", shot)) << ReadFile(running.mStderr);
        std::smatch match;
        const std::string written = ReadFile(running.mStderr).substr(shot);
        ASSERT_TRUE(std::regex_search(written, match, std::regex("Screenshot written to ([^\\n]+)")));
        const fs::path pictures = fs::path(KORVAN_BINARY_DIR) / "screen_pictures";
        fs::create_directories(pictures);
        fs::copy_file(match[1].str(), pictures / name, fs::copy_options::overwrite_existing);
    }
};

TEST_F(HiddenScreensTest, TheHiddenOptionsSwitchEveryOptionFromItsOwnState)
{
    const sRunning running = StartInProcess({"--unattended", "--verbose"}, &Command);
    ASSERT_GT(running.mPid, 0);
    const std::string window = AwaitWindow(running.mPid);
    ASSERT_FALSE(window.empty()) << ReadFile(running.mStderr);
    ASSERT_TRUE(AwaitLog(running.mStderr, "Title shown", 0, 120)) << ReadFile(running.mStderr);
    ASSERT_TRUE(PressKeyAwaiting(window, "Return", running.mStderr, "Entered the menus")) << ReadFile(running.mStderr);
    ASSERT_TRUE(AwaitLog(running.mStderr, "Screen shown on layer 2", 0, 60)) << ReadFile(running.mStderr);
    ASSERT_TRUE(SendAwaiting("show hidden_options", running.mStderr, "Screen shown on layer 2"))
        << ReadFile(running.mStderr);
    std::this_thread::sleep_for(std::chrono::seconds(2));
    SavePicture(running, "hidden_options.png");

    ASSERT_TRUE(PressKeyAwaiting(window, "Return", running.mStderr, "debugcheat/unlock all challenges on"))
        << ReadFile(running.mStderr); // Switch Every Option
    const std::string log = ReadFile(running.mStderr);
    EXPECT_NE(log.find("debugcheat/unlock all tracks on"), std::string::npos) << log;
    EXPECT_NE(log.find("debugcheat/unlock all riders off"), std::string::npos) << "each from its own state\n" << log;
    EXPECT_NE(log.find("debugcheat/freecredits on"), std::string::npos) << log;
    EXPECT_NE(log.find("debugcheat/freepurchases on"), std::string::npos) << log;
    Send("quit");
    const sResult result = Finish(running, 60);
    EXPECT_EQ(result.mExit, 0) << result.mStderr;
}

TEST_F(HiddenScreensTest, TheMinigameMenuIsEmptyAndLeadsBackToTheSinglePlayerMenu)
{
    const sRunning running = StartInProcess({"--unattended", "--verbose"}, &Command);
    ASSERT_GT(running.mPid, 0);
    const std::string window = AwaitWindow(running.mPid);
    ASSERT_FALSE(window.empty()) << ReadFile(running.mStderr);
    ASSERT_TRUE(AwaitLog(running.mStderr, "Title shown", 0, 120)) << ReadFile(running.mStderr);
    ASSERT_TRUE(PressKeyAwaiting(window, "Return", running.mStderr, "Entered the menus")) << ReadFile(running.mStderr);
    ASSERT_TRUE(AwaitLog(running.mStderr, "Screen shown on layer 2", 0, 60)) << ReadFile(running.mStderr);
    ASSERT_TRUE(SendAwaiting("show minigames", running.mStderr, "Minigame menu shown with 0 items"))
        << ReadFile(running.mStderr);
    // The menu takes input once it has come in.
    ASSERT_TRUE(
        AwaitLog(running.mStderr, "Screen shown on layer 2", ReadFile(running.mStderr).find("Minigame menu shown")))
        << ReadFile(running.mStderr);
    std::this_thread::sleep_for(std::chrono::seconds(1));
    SavePicture(running, "minigames.png");

    // Accept has nothing to choose; back leads to the single-player menu, on its quick race.
    PressKey(window, "Return");
    EXPECT_EQ(ReadFile(running.mStderr).find("Quick race options"), std::string::npos) << ReadFile(running.mStderr);
    const size_t back = ReadFile(running.mStderr).size();
    ASSERT_TRUE(PressKeyAwaiting(window, "Escape", running.mStderr, "Screen shown on layer 2"))
        << ReadFile(running.mStderr);
    ASSERT_TRUE(AwaitLog(running.mStderr, "Screen shown on layer 2", back)) << ReadFile(running.mStderr);
    ASSERT_TRUE(PressKeyAwaiting(window, "Return", running.mStderr, "Quick race options")) << ReadFile(running.mStderr);
    Send("quit");
    const sResult result = Finish(running, 60);
    EXPECT_EQ(result.mExit, 0) << result.mStderr;
}

} // namespace
