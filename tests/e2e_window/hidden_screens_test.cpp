// The front end's screens that no menu lists, shown in place of the sign-on in a real window and driven by its keys:
// the hidden options switch the debug switches, each from its own state, and raise the player's rating; the
// minigame menu is empty and leads back to the single-player menu; the race-cheat menu previews the cheat
// its editor stands on, refuses a locked one and writes the choices back into its caller's word.
#include "game/flow/cheats.h"
#include "game/flow/game_state.h"
#include "menu_window_test.h"
#include "screens/front_end/bike_screen.h"
#include "screens/front_end/hidden_options.h"
#include "screens/front_end/minigame_menu.h"
#include "screens/front_end/race_cheat_screen.h"

#include <atomic>

namespace
{

using namespace KorvanTest;

GameStateFn gFrontEndUpdate = nullptr;
std::atomic<void (*)()> gShowPending{nullptr};
// The mosaic with the bell switch on, the turbo off.
uint16_t gCheatWord = uint16_t(eCheat::Mosaic) | RaceCheatWord::kBell;

void ShowRaceCheats()
{
    ShowRaceCheatScreen(&gCheatWord);
}

void ShowStreetBikeView()
{
    ShowBikeView("YOUR BIKE", GameType::Extreme);
}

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
    else if (command == "show race_cheats")
    {
        gFrontEndUpdate = GameUpdateFn;
        gShowPending = &ShowRaceCheats;
        GameUpdateFn = &UpdateAndShow;
    }
    else if (command == "show bike_view")
    {
        gFrontEndUpdate = GameUpdateFn;
        gShowPending = &ShowStreetBikeView;
        GameUpdateFn = &UpdateAndShow;
    }
    else if (command == "show minigames")
    {
        gFrontEndUpdate = GameUpdateFn;
        gShowPending = &ShowMinigameMenu;
        GameUpdateFn = &UpdateAndShow;
    }
}

using HiddenScreensTest = cMenuWindowTest;

TEST_F(HiddenScreensTest, TheHiddenOptionsSwitchEveryOptionFromItsOwnState)
{
    const sRunning running = StartInProcess({"--unattended", "--verbose"}, &Command);
    const std::string window = EnterSignOn(running);
    ASSERT_FALSE(window.empty()) << ReadFile(running.mStderr);
    ASSERT_TRUE(SendAwaiting("show hidden_options", running.mStderr, "Screen shown on layer 2"))
        << ReadFile(running.mStderr);
    std::this_thread::sleep_for(std::chrono::seconds(2));
    SavePicture(running.mStderr, "hidden_options.png");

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
    const std::string window = EnterSignOn(running);
    ASSERT_FALSE(window.empty()) << ReadFile(running.mStderr);
    ASSERT_TRUE(SendAwaiting("show minigames", running.mStderr, "Minigame menu shown with 0 items"))
        << ReadFile(running.mStderr);
    // The menu takes input once it has come in.
    ASSERT_TRUE(
        AwaitLog(running.mStderr, "Screen shown on layer 2", ReadFile(running.mStderr).find("Minigame menu shown")))
        << ReadFile(running.mStderr);
    std::this_thread::sleep_for(std::chrono::seconds(1));
    SavePicture(running.mStderr, "minigames.png");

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

// The bike view over the bike screen: the player's bike of the street class slides in behind it, the one
// player's credits show in the street class's panel, and back takes the bike away again.
TEST_F(HiddenScreensTest, TheBikeViewShowsThePlayersBikeAndHisCredits)
{
    const sRunning running = StartInProcess({"--unattended", "--verbose"}, &Command);
    const std::string window = EnterSignOn(running);
    ASSERT_FALSE(window.empty()) << ReadFile(running.mStderr);
    ASSERT_TRUE(PressKeyAwaiting(window, "Return", running.mStderr, "Sign-on: port 0 joined"))
        << ReadFile(running.mStderr);
    ASSERT_TRUE(PressKeyAwaiting(window, "Return", running.mStderr, "Screen shown on layer 4"))
        << ReadFile(running.mStderr);
    ASSERT_TRUE(PressKeyAwaiting(window, "Return", running.mStderr, "Sign-on: created the profile Rider"))
        << ReadFile(running.mStderr);
    ASSERT_TRUE(AwaitLog(running.mStderr, "Sign-on: the profile list holds 1", 0)) << ReadFile(running.mStderr);
    ASSERT_TRUE(PressKeyAwaiting(window, "Return", running.mStderr, "Screen shown on layer 2"))
        << ReadFile(running.mStderr); // Rider rides: the main menu
    EXPECT_EQ(ReadFile(running.mStderr).find("Bike screen draws the bike"), std::string::npos)
        << "the main menu asks for no bike";
    ASSERT_TRUE(SendAwaiting("show bike_view", running.mStderr, "Bike view shown")) << ReadFile(running.mStderr);
    const std::string log = ReadFile(running.mStderr);
    EXPECT_NE(log.find("Bike screen shows"), std::string::npos) << log;
    ASSERT_TRUE(AwaitLog(running.mStderr, "Bike screen draws the bike", log.find("Bike view shown")))
        << ReadFile(running.mStderr);
    ASSERT_TRUE(AwaitLog(running.mStderr, "Career panel shown: Credits: ", log.find("Bike view shown")))
        << ReadFile(running.mStderr);
    std::this_thread::sleep_for(std::chrono::seconds(4)); // the bike loads
    SavePicture(running.mStderr, "bike_view.png");
    ASSERT_TRUE(PressKeyAwaiting(window, "Escape", running.mStderr, "Bike screen stops drawing the bike"))
        << ReadFile(running.mStderr);
    Send("quit");
    const sResult result = Finish(running, 60);
    EXPECT_EQ(result.mExit, 0) << result.mStderr;
}

TEST_F(HiddenScreensTest, TheRaceCheatMenuPreviewsItsChoiceAndWritesItBack)
{
    const sRunning running = StartInProcess({"--unattended", "--verbose"}, &Command);
    const std::string window = EnterSignOn(running);
    ASSERT_FALSE(window.empty()) << ReadFile(running.mStderr);
    ASSERT_TRUE(SendAwaiting("show race_cheats", running.mStderr, "previewing cheats/render/mosaic"))
        << ReadFile(running.mStderr);
    EXPECT_NE(ReadFile(running.mStderr).find("Race cheats shown with the word 0x800c"), std::string::npos);
    ASSERT_TRUE(
        AwaitLog(running.mStderr, "Screen shown on layer 2", ReadFile(running.mStderr).find("Race cheats shown")))
        << ReadFile(running.mStderr);
    std::this_thread::sleep_for(std::chrono::seconds(1));
    SavePicture(running.mStderr, "race_cheats.png");

    PressKey(window, "Return"); // the cheat's editor, on the mosaic
    // The edges open with a goal no new profile has reached: highlighted, they are previewed, but accept is
    // refused, so the editor stays open and its highlight moves on.
    ASSERT_TRUE(PressKeyAwaiting(window, "Down", running.mStderr, "previewing cheats/render/edged"))
        << ReadFile(running.mStderr);
    PressKey(window, "Return");
    ASSERT_TRUE(PressKeyAwaiting(window, "Up", running.mStderr, "previewing cheats/render/mosaic"))
        << ReadFile(running.mStderr);
    ASSERT_TRUE(PressKeyAwaiting(window, "Up", running.mStderr, "previewing cheats/render/pop_video"))
        << ReadFile(running.mStderr);
    PressKey(window, "Return");
    ASSERT_TRUE(PressKeyAwaiting(window, "Escape", running.mStderr, "Race cheats: word 0x800b"))
        << "the pop art with the bell, no turbo\n"
        << ReadFile(running.mStderr);
    ASSERT_TRUE(AwaitLog(running.mStderr, "Race cheats left with every cheat off",
                         ReadFile(running.mStderr).find("Race cheats: word")))
        << ReadFile(running.mStderr);
    Send("quit");
    const sResult result = Finish(running, 60);
    EXPECT_EQ(result.mExit, 0) << result.mStderr;
}

} // namespace
