// The extras in a real window with real key events: the saved replays in pages of eight, newest first, a
// damaged one refused with an alert while the list stays, deletion; the goals still to unlock; the credits
// with their own music, which end on back and give the menus their music again; the page about the game.
#include "../e2e/race_program.h"
#include "../e2e/window_keys.h"
#include "../e2e/window_program.h"

#include <fstream>
#include <regex>

namespace
{

using namespace KorvanTest;

class ExtrasWindowTest : public cWindowTest<cRaceProgramTest>
{
protected:
    void SetUp() override
    {
        cWindowTest<cRaceProgramTest>::SetUp();
        mHome = mRoot / "home";
        // Ten replays a minute apart, "Ride 01" the oldest. Their buffers are not replays.
        const auto now = fs::file_time_type::clock::now();
        for (int i = 1; i <= 10; ++i)
        {
            char name[16];
            std::snprintf(name, sizeof name, "Ride %02d", i);
            const fs::path folder = mHome / "save" / "Replay" / name;
            fs::create_directories(folder);
            std::ofstream(folder / "buffer") << "not a replay";
            fs::last_write_time(folder, now - std::chrono::minutes(20 - i));
        }
        // A sound device that writes to a file, so that the music streams open.
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", (mRoot / "mix.raw").c_str(), 1);
    }
    void TearDown() override
    {
        // A walk that failed half way leaves the program running.
        if (mRunning.mPid > 0 && kill(mRunning.mPid, 0) == 0)
        {
            kill(mRunning.mPid, SIGKILL);
            Finish(mRunning, 30);
        }
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
        cWindowTest<cRaceProgramTest>::TearDown();
    }
    bool Press(const char* key, const char* outcome) const
    {
        return PressKeyAwaiting(mWindow, key, mRunning.mStderr, outcome);
    }
    std::string Log() const { return ReadFile(mRunning.mStderr); }
    bool AwaitLog(const char* line, size_t from = 0, int seconds = 20) const
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (Log().find(line, from) == std::string::npos && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return Log().find(line, from) != std::string::npos;
    }
    /// From the title of the running program, by keys, to the extras menu as the guest.
    void WalkToTheExtrasAsTheGuest()
    {
        mWindow = AwaitWindow(mRunning.mPid);
        ASSERT_FALSE(mWindow.empty());
        ASSERT_TRUE(AwaitLog("Title shown", 0, 120)) << Log();
        ASSERT_TRUE(Press("Return", "Entered the menus")) << Log();
        ASSERT_TRUE(Press("Return", "Sign-on: port 0 joined")) << Log();
        PressKey(mWindow, "Up");                                          // the guest
        ASSERT_TRUE(Press("Return", "Screen shown on layer 2")) << Log(); // the main menu
        for (int i = 0; i < 3; ++i)
            PressKey(mWindow, "Down");
        ASSERT_TRUE(Press("Return", "Screen shown on layer 2")) << Log(); // Extras
    }
    /// The last page the replay list logged.
    std::string LastPage() const
    {
        const std::string log = Log();
        const std::regex line("Replay list: [^\\n]*");
        std::string last;
        for (auto it = std::sregex_iterator(log.begin(), log.end(), line); it != std::sregex_iterator(); ++it)
            last = it->str();
        return last;
    }

    fs::path mHome;
    sRunning mRunning;
    std::string mWindow;
};

TEST_F(ExtrasWindowTest, TheExtrasListReplaysGoalsCreditsAndTheAboutPage)
{
    mRunning = Start({"--unattended", "--verbose"}, kData, mHome);
    mWindow = AwaitWindow(mRunning.mPid);
    ASSERT_FALSE(mWindow.empty());
    ASSERT_TRUE(AwaitLog("Title shown", 0, 120)) << Log();
    ASSERT_TRUE(Press("Return", "Entered the menus")) << Log();
    ASSERT_TRUE(Press("Return", "Sign-on: port 0 joined")) << Log();
    ASSERT_TRUE(Press("Return", "Screen shown on layer 4")) << Log();
    ASSERT_TRUE(Press("Return", "Sign-on: created the profile Rider")) << Log();
    ASSERT_TRUE(Press("Return", "Screen shown on layer 2")) << Log(); // the main menu
    for (int i = 0; i < 3; ++i)
        PressKey(mWindow, "Down");
    ASSERT_TRUE(Press("Return", "Screen shown on layer 2")) << Log(); // Extras

    // The newest eight first, with older ones below; the page after the last row holds the other two.
    ASSERT_TRUE(Press("Return", "Replay list: 8 replays on the page, older below")) << Log();
    for (int i = 0; i < 7; ++i)
        PressKey(mWindow, "Down");
    ASSERT_TRUE(Press("Down", "Replay list: 2 replays on the page, newer above")) << Log();
    // Up on the first row of a short page goes back to the newest eight.
    ASSERT_TRUE(Press("Up", "Replay list: 8 replays on the page, older below")) << Log();

    // A replay that cannot be read: an alert, and the list stays.
    ASSERT_TRUE(Press("Return", "Screen shown on layer 4")) << Log();
    EXPECT_EQ(Log().find("Watching a saved replay"), std::string::npos) << Log();
    PressKey(mWindow, "Return"); // the alert closes
    EXPECT_NE(LastPage().find("8 replays"), std::string::npos) << Log();

    // Y on the newest asks, and accept deletes it; the page is listed again from the rest.
    ASSERT_TRUE(Press("Tab", "Screen shown on layer 4")) << Log();
    ASSERT_TRUE(Press("Return", "Replay deleted: Ride 10")) << Log();
    ASSERT_TRUE(AwaitLog("Replay list: 8 replays on the page, older below", Log().find("Replay deleted"))) << Log();
    EXPECT_FALSE(fs::exists(mHome / "save" / "Replay" / "Ride 10"));
    EXPECT_TRUE(fs::exists(mHome / "save" / "Replay" / "Ride 09" / "buffer"));
    ASSERT_TRUE(Press("Escape", "Screen shown on layer 2")) << Log(); // back to the extras

    // A new profile has goals left, listed with separators between their kinds.
    PressKey(mWindow, "Down");
    ASSERT_TRUE(Press("Return", "Still to unlock for player 0:")) << Log();
    std::smatch rows;
    const std::string log = Log();
    ASSERT_TRUE(std::regex_search(log, rows, std::regex("Still to unlock for player 0: (\\d+) rows")));
    EXPECT_GT(std::stoi(rows[1].str()), 20);
    ASSERT_TRUE(Press("Escape", "Screen shown on layer 2")) << Log();

    // The credits play their own music and leave on back, giving the menus theirs again.
    PressKey(mWindow, "Down");
    ASSERT_TRUE(Press("Return", "Credits shown")) << Log();
    EXPECT_NE(Log().find("Stream credits opened"), std::string::npos) << Log();
    const size_t left = Log().size();
    ASSERT_TRUE(Press("Escape", "Credits left")) << Log();
    ASSERT_TRUE(AwaitLog("Stream frontend opened", left)) << Log();

    // The page about the game leaves on accept.
    PressKey(mWindow, "Down");
    ASSERT_TRUE(Press("Return", "Screen shown on layer 2")) << Log();
    ASSERT_TRUE(Press("Return", "Screen shown on layer 2")) << Log();
    EXPECT_EQ(Log().find("could not be opened"), std::string::npos) << Log();

    ASSERT_TRUE(Press("Escape", "Screen shown on layer 2")) << Log(); // the main menu
    ASSERT_TRUE(Press("Escape", "Screen shown on layer 4")) << Log(); // "Quit the game?"
    PressKey(mWindow, "Return");                                      // Yes
    const sResult result = Finish(mRunning, 60);
    mRunning.mPid = 0;
    EXPECT_EQ(result.mExit, 0) << result.mStderr;
}

// With no scrolling of their own, the credits stay until a held down moves them past their last line, where
// they end by themselves and give the menus their music again; held up moves them back instead.
TEST_F(ExtrasWindowTest, HeldDownScrollsTheCreditsToTheirEnd)
{
    mRunning = Start({"--unattended", "--verbose", "newfrontend/credits/01: Auto Scroll Speed=0",
                      "newfrontend/credits/02: Manual Scroll Speed=0.05"},
                     kData, mHome);
    ASSERT_NO_FATAL_FAILURE(WalkToTheExtrasAsTheGuest());
    PressKey(mWindow, "Down");
    PressKey(mWindow, "Down");
    ASSERT_TRUE(Press("Return", "Credits shown")) << Log();
    const size_t shown = Log().rfind("Credits shown");
    const auto hold = [this](const char* key, int seconds) {
        RunShell("xdotool keydown --window " + mWindow + " " + key);
        AwaitLog("Credits ended", 0, seconds);
        RunShell("xdotool keyup --window " + mWindow + " " + key);
    };
    hold("Up", 4);
    std::this_thread::sleep_for(std::chrono::seconds(4));
    EXPECT_EQ(Log().find("Credits ended", shown), std::string::npos) << Log().substr(shown);
    hold("Down", 60);
    ASSERT_TRUE(AwaitLog("Credits ended", shown)) << Log().substr(shown);
    EXPECT_EQ(Log().find("Credits left", shown), std::string::npos) << Log().substr(shown);
    EXPECT_TRUE(AwaitLog("Stream frontend opened", shown)) << Log().substr(shown);
    // Back on the extras: accept opens the credits again.
    ASSERT_TRUE(Press("Return", "Credits shown")) << Log().substr(shown);
    kill(mRunning.mPid, SIGTERM);
    Finish(mRunning, 30);
    mRunning.mPid = 0;
}

// A replay saved from the pause menu early in a race, before its second keyframe, has no finish in it and
// a file keeps no frame after its last keyframe; watched from the list it still ends at its last frame, as
// a whole race's replay does, and the list comes back with it on top.
TEST_F(ExtrasWindowTest, AReplaySavedEarlyInARaceEndsWhenWatchedFromTheListAndLeadsBackToIt)
{
    // Nine laps space the keyframes about a minute apart.
    mRunning = Start({"--unattended", "--verbose", "main/start_mode=game", "game/mode=quick_race",
                      "game/track=s_barrow", "game/numlaps=9", "game/phase/scenery=off",
                      "game/phase/prerace_cutscene=off", "game/phase/starting_grid=off", "game/phase/spin_camera=off",
                      "gamedata/bike/0/type=human", "gamedata/bike/0/player_number=0", "gamedata/bike/1/type=ai"},
                     kData, mHome);
    mWindow = AwaitWindow(mRunning.mPid);
    ASSERT_FALSE(mWindow.empty());
    ASSERT_TRUE(AwaitLog("race phase 8", 0, 120)) << Log();
    std::this_thread::sleep_for(std::chrono::seconds(2)); // past frame 31, from which the replay may be watched
    ASSERT_TRUE(Press("Escape", "Race paused at frame")) << Log();
    std::smatch interval, paused;
    const std::string race = Log();
    ASSERT_TRUE(std::regex_search(race, interval, std::regex("calculated keyframe interval: (\\d+)")));
    ASSERT_TRUE(std::regex_search(race, paused, std::regex("Race paused at frame (\\d+)")));
    ASSERT_LT(std::stoi(paused[1].str()), std::stoi(interval[1].str())) << "the recording holds one keyframe";
    // Down to View Replay, the last item, each move seen: the pause menu slides in after the pause, and on a
    // busy machine a press made before it takes input is lost.
    for (int item = 1; item <= 5; ++item)
        ASSERT_TRUE(Press("Down", ("Menu selection moves to item " + std::to_string(item)).c_str())) << Log();
    ASSERT_TRUE(Press("Return", "Replay panel shown")) << Log();
    // The panel rises at a press, or by itself once this short replay has played to its end, which on a busy
    // machine may come first: a press after that would stop the replay. Either way it stands on stop.
    if (!AwaitLog("Replay panel raised", Log().rfind("Replay panel shown"), 5))
    {
        ASSERT_TRUE(Press("Return", "Replay panel raised")) << Log();
    }
    for (int i = 0; i < 3; ++i)
        PressKey(mWindow, "Right"); // past pause and the frame step to save
    ASSERT_TRUE(Press("Return", "Screen shown")) << Log();
    PressKey(mWindow, "m");
    ASSERT_TRUE(Press("Return", "Replay saved as ")) << Log();
    std::smatch saved;
    const std::string recorded = Log();
    ASSERT_TRUE(std::regex_search(recorded, saved, std::regex("Replay saved as ([^\\n]+)")));
    const std::string name = saved[1].str();
    kill(mRunning.mPid, SIGTERM);
    Finish(mRunning, 30);

    mRunning = Start({"--unattended", "--verbose"}, kData, mHome);
    ASSERT_NO_FATAL_FAILURE(WalkToTheExtrasAsTheGuest());
    ASSERT_TRUE(Press("Return", "Replay list: 8 replays on the page, older below")) << Log();
    // The newest, on top, is the one just saved.
    ASSERT_TRUE(Press("Return", "Watching a saved replay from the menus")) << Log();
    ASSERT_TRUE(AwaitLog(("Watching replay " + name).c_str(), 0, 60)) << Log();
    const size_t watched = Log().find("Watching replay " + name);
    ASSERT_TRUE(AwaitLog("The watched replay ended: ", watched, 120)) << Log().substr(watched);
    const size_t ended = Log().find("The watched replay ended: ", watched);
    EXPECT_NE(Log().find(" 0 differed", ended), std::string::npos) << Log().substr(ended);
    EXPECT_TRUE(AwaitLog("Replay list: 8 replays on the page, older below", ended, 60)) << Log().substr(ended);
    kill(mRunning.mPid, SIGTERM);
    Finish(mRunning, 30);
    mRunning.mPid = 0;
}

} // namespace
