// The front end's screens that no menu lists, shown in place of the sign-on in a real window and driven by its keys:
// the hidden options switch the debug switches, each from its own state, and raise the player's rating; the
// minigame menu is empty and leads back to the single-player menu; the race-cheat menu previews the cheat
// its editor stands on, refuses a locked one and writes the choices back into its caller's word.
#include "game/flow/cheats.h"
#include "game/flow/game_state.h"
#include "game/settings/career_settings.h"
#include "menu_window_test.h"
#include "screens/front_end/bike_screen.h"
#include "screens/front_end/films_screen.h"
#include "screens/front_end/hidden_options.h"
#include "screens/front_end/minigame_menu.h"
#include "screens/front_end/race_cheat_screen.h"

#include <atomic>
#include <cmath>
#include <regex>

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

// The screen is shown at the front end's next update; a second show keeps the front end's own update.
void ShowNext(void (*show)())
{
    if (GameUpdateFn != &UpdateAndShow)
        gFrontEndUpdate = GameUpdateFn;
    gShowPending = show;
    GameUpdateFn = &UpdateAndShow;
}

void Command(const char* line)
{
    const std::string command = line;
    if (command == "show hidden_options")
    {
        // One switch is on before the screen is shown: switching every option turns it off.
        gDebugCheats.mUnlockRiders.Set(true);
        ShowNext(&ShowHiddenOptions);
    }
    else if (command == "show race_cheats")
    {
        ShowNext(&ShowRaceCheats);
    }
    else if (command == "show bike_view")
    {
        ShowNext(&ShowStreetBikeView);
    }
    else if (command == "show films" || command == "show every film")
    {
        gCareerSettings.mUnlocks.mVideos.Set(command == "show every film");
        ShowNext(&ShowFilmsScreen);
    }
    else if (command == "show minigames")
    {
        ShowNext(&ShowMinigameMenu);
    }
}

class HiddenScreensTest : public cMenuWindowTest
{
protected:
    void ShowBikeViewAt(int width, int height);
};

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

// The films: a new player has reached no film's goal, so the first is greyed and tells what it asks for;
// with the code word's switch on it plays full screen over no background, accept fades it out, and the
// list comes back with the background and the menu music.
TEST_F(HiddenScreensTest, TheFilmsAskForTheirGoalsUntilTheSwitchOpensThem)
{
    const sRunning running = StartInProcess({"--unattended", "--verbose"}, &Command);
    const std::string window = EnterSignOn(running);
    ASSERT_FALSE(window.empty()) << ReadFile(running.mStderr);
    ASSERT_TRUE(SendAwaiting("show films", running.mStderr, "Films shown with 4 items")) << ReadFile(running.mStderr);
    ASSERT_TRUE(AwaitLog(running.mStderr, "Screen shown on layer 2", ReadFile(running.mStderr).find("Films shown")))
        << ReadFile(running.mStderr);
    std::this_thread::sleep_for(std::chrono::seconds(1));
    SavePicture(running.mStderr, "films.png");
    ASSERT_TRUE(PressKeyAwaiting(window, "Return", running.mStderr, "Film 0 is locked: Win 5 races"))
        << ReadFile(running.mStderr);
    ASSERT_TRUE(
        AwaitLog(running.mStderr, "Screen shown on layer 4", ReadFile(running.mStderr).find("Film 0 is locked")))
        << ReadFile(running.mStderr);
    PressKey(window, "Return"); // the message
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    PressKey(window, "Escape");

    const size_t open = ReadFile(running.mStderr).size();
    ASSERT_TRUE(SendAwaiting("show every film", running.mStderr, "Films shown with 4 items"))
        << ReadFile(running.mStderr);
    ASSERT_TRUE(
        AwaitLog(running.mStderr, "Screen shown on layer 2", ReadFile(running.mStderr).find("Films shown", open)))
        << ReadFile(running.mStderr);
    PressKey(window, "Down");
    ASSERT_TRUE(PressKeyAwaiting(window, "Return", running.mStderr, "Film 1 plays")) << ReadFile(running.mStderr);
    std::this_thread::sleep_for(std::chrono::seconds(3));
    SavePicture(running.mStderr, "film.png");
    ASSERT_TRUE(PressKeyAwaiting(window, "Return", running.mStderr, "Film over")) << ReadFile(running.mStderr);
    EXPECT_NE(ReadFile(running.mStderr).find("Film skipped"), std::string::npos) << ReadFile(running.mStderr);
    const size_t over = ReadFile(running.mStderr).find("Film over");
    ASSERT_TRUE(AwaitLog(running.mStderr, "Films shown with 4 items", over)) << ReadFile(running.mStderr);
    Send("quit");
    const sResult result = Finish(running, 60);
    EXPECT_EQ(result.mExit, 0) << result.mStderr;
}

// The bike view over the bike screen: the player's bike of the street class slides in behind it, the one
// player's credits show in the street class's panel, the pad's sticks turn, tilt and pan the bike and its
// trigger zooms in, and back takes the bike away again.
TEST_F(HiddenScreensTest, TheBikeViewShowsThePlayersBikeAndHisCredits)
{
    for (const auto& [width, height] : {std::pair{1024, 768}, std::pair{1920, 1080}})
    {
        SCOPED_TRACE(width);
        ShowBikeViewAt(width, height);
        if (HasFatalFailure())
            return;
    }
}

void HiddenScreensTest::ShowBikeViewAt(int width, int height)
{
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    std::vector<std::string> words = {"--unattended", "--verbose", "vmode/width=" + std::to_string(width),
                                      "vmode/height=" + std::to_string(height)};
    // A framed window cannot hold the whole desktop: the full screen is asked for the desktop's size.
    if (width == 1920)
        words.push_back("vmode/windowed=off");
    const sRunning running = StartInProcess(words, &Command);
    const std::string window = EnterSignOn(running);
    ASSERT_FALSE(window.empty()) << ReadFile(running.mStderr);
    const bool pad = SoftwarePadsWork();
    if (pad)
    {
        ASSERT_TRUE(SendAwaiting("plug", running.mStderr, "The software pad is open in the game"))
            << ReadFile(running.mStderr);
    }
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
    SavePicture(running.mStderr, "bike_view_" + size + ".png");
    // Each stick is held over several frames even of a slow game: one the game never saw held leaves its
    // axis of the view unmoved.
    if (pad)
        for (const char* axis : {"rightx", "righty", "leftx", "lefty", "righttrigger"})
        {
            Send(std::string("axis ") + axis + " 9000");
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            Send(std::string("axis ") + axis + " 0");
        }
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    SavePicture(running.mStderr, "bike_view_moved_" + size + ".png");
    ASSERT_TRUE(PressKeyAwaiting(window, "Escape", running.mStderr, "Bike screen stops drawing the bike"))
        << ReadFile(running.mStderr);
    if (pad)
    {
        const std::string log = ReadFile(running.mStderr);
        std::smatch m;
        ASSERT_TRUE(std::regex_search(log, m,
                                      std::regex("Bike view left with the bike turned (\\S+), tilted (\\S+), "
                                                 "panned (\\S+) (\\S+), zoomed (\\S+)")))
            << log;
        EXPECT_GT(std::fabs(std::stof(m[2])), 0.05f) << "tilted\n" << m[0];
        EXPECT_GT(std::fabs(std::stof(m[3])), 0.05f) << "panned across\n" << m[0];
        EXPECT_GT(std::fabs(std::stof(m[4])), 0.05f) << "panned up or down\n" << m[0];
        EXPECT_GT(std::stof(m[5]), 0.02f) << "zoomed in\n" << m[0];
    }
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
