// The title and the menus in a real window with real key events: from the title, the shortest road of
// presses reaches a race's first frame (through a new profile on a first start, shorter with a saved one);
// quitting that race returns to the quick-race options with the same choices, and backing out of the menus
// asks whether to quit and ends the program in good order.
#include "../e2e/race_program.h"
#include "../e2e/window_keys.h"
#include "../e2e/window_program.h"

#include <regex>

namespace
{

using namespace KorvanTest;

/// The program from its title, with a picture written at the first race's frame 0.
class FrontEndTest : public cWindowTest<cRaceProgramTest>
{
protected:
    /// Starts on a new home folder, or on a copy of the saves of the run before.
    void StartAtTitle(bool keepSaves = false, const std::vector<std::string>& words = {})
    {
        if (keepSaves)
        {
            const fs::path saves = mRoot / ("home" + std::to_string(mRuns - 1)) / "save";
            const fs::path next = mRoot / ("home" + std::to_string(mRuns));
            fs::create_directories(next);
            fs::copy(saves, next / "save", fs::copy_options::recursive);
        }
        mShot = mRoot / ("frame0_" + std::to_string(mRuns) + ".png");
        std::vector<std::string> args{"--unattended", "--verbose", "--shot=0:" + mShot.string()};
        args.insert(args.end(), words.begin(), words.end());
        mRunning = Start(args);
        mWindow = AwaitWindow(mRunning.mPid);
        ASSERT_FALSE(mWindow.empty());
        for (int i = 0; i < 600 && Log().find("Title shown") == std::string::npos; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        ASSERT_NE(Log().find("Title shown"), std::string::npos) << Log();
    }
    bool Press(const char* key, const char* outcome) const
    {
        return PressKeyAwaiting(mWindow, key, mRunning.mStderr, outcome);
    }
    std::string Log() const { return ReadFile(mRunning.mStderr); }
    bool AwaitLog(const char* line, int seconds = 20) const
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (Log().find(line) == std::string::npos && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return Log().find(line) != std::string::npos;
    }

    /// From the title of a first start: joins, and makes the proposed profile "Rider".
    void MakeFirstProfile()
    {
        ASSERT_TRUE(Press("Return", "Entered the menus")) << Log();
        ASSERT_TRUE(Press("Return", "Sign-on: port 0 joined")) << Log();
        ASSERT_TRUE(Press("Return", "Screen shown on layer 4")) << Log();
        ASSERT_TRUE(Press("Return", "Sign-on: created the profile Rider")) << Log();
        ASSERT_TRUE(AwaitLog("Sign-on: the profile list holds 1")) << Log();
    }

    /// From the title of a first start to the quick-race options of the new profile "Rider".
    void QuickRaceOptionsOfANewProfile()
    {
        ASSERT_NO_FATAL_FAILURE(MakeFirstProfile());
        ASSERT_TRUE(Press("Return", "Screen shown on layer 2")) << Log(); // Rider rides: main menu
        ASSERT_TRUE(Press("Return", "Screen shown on layer 2")) << Log(); // Single Player
        ASSERT_TRUE(Press("Return", "Quick race options")) << Log();      // Quick Race
    }

    /// From the title of a first start to the track picker of a guest's quick race.
    void TrackPickerOfAGuest(const std::vector<std::string>& words = {})
    {
        ASSERT_NO_FATAL_FAILURE(StartAtTitle(false, words));
        ASSERT_TRUE(Press("Return", "Entered the menus")) << Log();
        ASSERT_TRUE(Press("Return", "Sign-on: port 0 joined")) << Log();
        PressKey(mWindow, "Up"); // the guest
        ASSERT_TRUE(Press("Return", "Screen shown on layer 2")) << Log();
        ASSERT_TRUE(Press("Return", "Screen shown on layer 2")) << Log();
        ASSERT_TRUE(Press("Return", "Quick race options")) << Log();
        std::this_thread::sleep_for(std::chrono::seconds(1));
        PressKey(mWindow, "Down");
        PressKey(mWindow, "Down");                                        // Track
        ASSERT_TRUE(Press("Return", "Screen shown on layer 2")) << Log(); // the track picker
    }

    /// Presses up until the log shows the text after that offset; the rider picker moves only onto a bike it
    /// has loaded, so each press waits for the move.
    void UpUntilLogged(const char* text, size_t from)
    {
        for (int i = 0; i < 30 && Log().find(text, from) == std::string::npos; ++i)
        {
            PressKey(mWindow, "Up");
            for (int w = 0; w < 40 && Log().find(text, from) == std::string::npos; ++w)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }

    /// On a mode's options: down to Rider, and in the picker up to the profile's own rider; the log's length
    /// when the picker showed.
    void UpToTheOwnRider(size_t& shown)
    {
        for (int item = 1; item <= 3; ++item) // down to Rider
            ASSERT_TRUE(Press("Down", ("Menu selection moves to item " + std::to_string(item)).c_str())) << Log();
        ASSERT_TRUE(Press("Return", "Screen shown on layer 2")) << Log(); // the rider picker
        // The picker opens on the class's first built-in rider, with the profile's own rider above it, first
        // on his own bike and then on each custom livery: up reaches the top, a step each time the carousel
        // has loaded the bike.
        shown = Log().size();
        UpUntilLogged("Rider picker: on choice 1 of", shown);
        ASSERT_NE(Log().find("Rider picker: on choice 1 of", shown), std::string::npos) << Log().substr(shown);
    }

    /// On a mode's options: down to Rider, and the profile's own rider chosen at the top of the picker.
    void ChooseTheOwnRider(const char* mode)
    {
        size_t shown = 0;
        ASSERT_NO_FATAL_FAILURE(UpToTheOwnRider(shown));
        ASSERT_TRUE(Press("Return", "Rider chosen: the profile's own rider Rider on his own bike")) << Log();
        const std::regex options(std::string(mode) + " options: [^\\n]*rider \\*custom");
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!std::regex_search(Log().substr(shown), options) && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ASSERT_TRUE(std::regex_search(Log().substr(shown), options)) << Log().substr(shown);
        std::this_thread::sleep_for(std::chrono::seconds(1));
        for (int i = 0; i < 3; ++i)
            PressKey(mWindow, "Up"); // Start Race
    }

    fs::path mShot;
    sRunning mRunning;
    std::string mWindow;
};

std::vector<std::string> OptionsLines(const std::string& log, const char* mode = "Quick race")
{
    std::vector<std::string> lines;
    const std::regex line(std::string(mode) + " options: [^\\n]*");
    for (auto it = std::sregex_iterator(log.begin(), log.end(), line); it != std::sregex_iterator(); ++it)
        lines.push_back(it->str());
    return lines;
}

/// How long a race started from the menus may take to its first frame before the walk gives up on it: a few
/// seconds alone, but loading the race beside other tests on a busy machine can take a minute and more.
constexpr int kFirstFrameSeconds = 120;

bool AwaitFile(const fs::path& path, int seconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < end)
    {
        if (fs::exists(path) && fs::file_size(path) > 0)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

TEST_F(FrontEndTest, TheShortestRoadFromTheTitleReachesTheRaceAndTheMenusReturnToItsOptions)
{
    ASSERT_NO_FATAL_FAILURE(StartAtTitle());

    // A first start with no saved profile: the joining panel sits on the new profile, whose name entry
    // proposes a name with its cursor on done; the panel then selects the profile made.
    ASSERT_TRUE(Press("Return", "Entered the menus")) << Log();                  // the title
    ASSERT_TRUE(Press("Return", "Sign-on: port 0 joined")) << Log();             // join
    ASSERT_TRUE(Press("Return", "Screen shown on layer 4")) << Log();            // New Profile: the name entry
    ASSERT_TRUE(Press("Return", "Sign-on: created the profile Rider")) << Log(); // done takes "Rider"
    ASSERT_TRUE(AwaitLog("Sign-on: the profile list holds 1")) << Log();         // the busy message passes
    ASSERT_TRUE(Press("Return", "Screen shown on layer 2")) << Log();            // Rider rides: main menu
    ASSERT_TRUE(Press("Return", "Screen shown on layer 2")) << Log();            // Single Player
    ASSERT_TRUE(Press("Return", "Quick race options")) << Log();                 // Quick Race
    ASSERT_TRUE(Press("Return", "Starting the race from the menus")) << Log();   // Start Race
    ASSERT_TRUE(AwaitFile(mShot, kFirstFrameSeconds)) << "the race never reached its first frame\n" << Log();

    std::this_thread::sleep_for(std::chrono::seconds(1));
    ASSERT_TRUE(Press("Escape", "Screen shown")) << Log(); // the pause menu
    PressKey(mWindow, "Down");
    PressKey(mWindow, "Down");                                  // Quit Race
    ASSERT_TRUE(Press("Return", "Screen shown")) << Log();      // "Quit the race?"
    ASSERT_TRUE(Press("Return", "Entered the menus")) << Log(); // Yes: back to the menus
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (OptionsLines(Log()).size() < 2 && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const std::vector<std::string> options = OptionsLines(Log());
    ASSERT_EQ(options.size(), 2u) << Log();
    EXPECT_EQ(options[0], options[1]) << "the menus return to the same race";

    std::this_thread::sleep_for(std::chrono::seconds(1));
    ASSERT_TRUE(Press("Escape", "Screen shown on layer 2")) << Log(); // the single-player menu
    ASSERT_TRUE(Press("Escape", "Screen shown on layer 2")) << Log(); // the main menu
    ASSERT_TRUE(Press("Escape", "Screen shown on layer 4")) << Log(); // "Quit the game?"
    PressKey(mWindow, "Return");                                      // Yes
    const sResult result = Finish(mRunning, 60);
    if (const std::string missing = MissingRaceFile(result); !missing.empty())
        GTEST_SKIP() << "the game data lacks " << missing;
    EXPECT_EQ(result.mExit, 0) << result.mStderr;
    EXPECT_NE(result.mStderr.find("Quitting from the menus"), std::string::npos) << result.mStderr;
}

TEST_F(FrontEndTest, TheChosenTrackRiderDifficultyAndLapsAreThereAgainAfterTheRace)
{
    ASSERT_NO_FATAL_FAILURE(TrackPickerOfAGuest());
    PressKey(mWindow, "Down"); // the second circuit
    ASSERT_TRUE(Press("Return", "Track chosen: 1, weather 0, variant 0")) << Log();
    std::this_thread::sleep_for(std::chrono::seconds(1));
    PressKey(mWindow, "Down");                                        // Rider
    ASSERT_TRUE(Press("Return", "Screen shown on layer 2")) << Log(); // the rider picker
    std::this_thread::sleep_for(std::chrono::seconds(1));
    // The close view looks at the front bike; the list stays put until back leaves it.
    ASSERT_TRUE(Press("End", "Rider picker: close view")) << Log();
    const size_t closeView = Log().size();
    PressKey(mWindow, "Down");
    ASSERT_TRUE(Press("Escape", "Rider picker: choosing")) << Log();
    EXPECT_EQ(Log().find("Menu selection moves", closeView), std::string::npos) << Log().substr(closeView);
    // A championship rider's biography opens over the ring on Y; the list stays put until back closes it.
    ASSERT_TRUE(Press("Tab", "Rider picker: the biography of")) << Log();
    const size_t biography = Log().size();
    PressKey(mWindow, "Down");
    ASSERT_TRUE(Press("Escape", "Rider picker: choosing")) << Log();
    EXPECT_EQ(Log().find("Menu selection moves", biography), std::string::npos) << Log().substr(biography);
    PressKey(mWindow, "Down");
    ASSERT_TRUE(Press("Return", "Rider chosen")) << Log();
    std::this_thread::sleep_for(std::chrono::seconds(1));
    // The value editors open as popups over the options.
    PressKey(mWindow, "Down");                                        // AI Difficulty
    ASSERT_TRUE(Press("Return", "Screen shown on layer 4")) << Log(); // its editor
    PressKey(mWindow, "Down");
    PressKey(mWindow, "Return");                                      // Normal
    ASSERT_TRUE(Press("Tab", "Screen shown on layer 2")) << Log();    // the race options
    ASSERT_TRUE(Press("Return", "Screen shown on layer 4")) << Log(); // the laps
    PressKey(mWindow, "Up");
    PressKey(mWindow, "Return"); // two laps
    ASSERT_TRUE(Press("Escape", "Quick race options")) << Log();
    std::this_thread::sleep_for(std::chrono::seconds(1));
    for (int i = 0; i < 4; ++i)
        PressKey(mWindow, "Up"); // Start Race
    ASSERT_TRUE(Press("Return", "Starting the race from the menus")) << Log();
    ASSERT_TRUE(AwaitFile(mShot, kFirstFrameSeconds)) << Log();
    std::this_thread::sleep_for(std::chrono::seconds(1));
    ASSERT_TRUE(Press("Escape", "Screen shown")) << Log();
    PressKey(mWindow, "Down");
    PressKey(mWindow, "Down");
    ASSERT_TRUE(Press("Return", "Screen shown")) << Log();
    const size_t before = OptionsLines(Log()).size();
    ASSERT_TRUE(Press("Return", "Entered the menus")) << Log();
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (OptionsLines(Log()).size() <= before && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const std::vector<std::string> options = OptionsLines(Log());
    ASSERT_GT(options.size(), before) << Log();
    const std::string& chosen = options[before - 1];
    EXPECT_NE(chosen.find("track 1, variant 0"), std::string::npos) << chosen;
    EXPECT_NE(chosen.find("difficulty 1, laps 1"), std::string::npos) << chosen;
    EXPECT_EQ(options.back(), chosen) << "the menus return to the same race";
    kill(mRunning.mPid, SIGTERM);
    Finish(mRunning, 30);
}

// A track a goal opens stands in the track picker's list, where the cursor reaches it, but accept chooses
// only an open one.
TEST_F(FrontEndTest, ALockedTrackIsListedButAcceptChoosesOnlyAnOpenOne)
{
    ASSERT_NO_FATAL_FAILURE(TrackPickerOfAGuest());
    // The first six circuits are open to a new player; the seventh opens with a goal.
    for (int item = 1; item <= 6; ++item)
        ASSERT_TRUE(Press("Down", ("Menu selection moves to item " + std::to_string(item)).c_str())) << Log();
    const size_t locked = Log().size();
    PressKey(mWindow, "Return");
    std::this_thread::sleep_for(std::chrono::seconds(2));
    EXPECT_EQ(Log().find("Track chosen", locked), std::string::npos) << Log().substr(locked);
    ASSERT_TRUE(Press("Up", "Menu selection moves to item 5")) << Log();
    ASSERT_TRUE(Press("Return", "Track chosen: 5, weather 0, variant 0")) << Log();
    kill(mRunning.mPid, SIGTERM);
    Finish(mRunning, 30);
}

// On a circuit that can be rainy, left or right changes the weather, and Y finds no variant to change to; on
// a street course Y turns it round. The options keep what the picker chose.
TEST_F(FrontEndTest, TheTrackPickerSetsTheWeatherOfARainyCircuitAndTurnsAStreetCourseRound)
{
    ASSERT_NO_FATAL_FAILURE(TrackPickerOfAGuest({"game/unlock_tracks=on"}));
    // The eighth circuit is one of those where it rains.
    for (int item = 1; item <= 7; ++item)
        ASSERT_TRUE(Press("Down", ("Menu selection moves to item " + std::to_string(item)).c_str())) << Log();
    PressKey(mWindow, "Tab");
    PressKey(mWindow, "Right");
    size_t before = OptionsLines(Log()).size();
    ASSERT_TRUE(Press("Return", "Track chosen: 7, weather 1, variant 0")) << Log();
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (OptionsLines(Log()).size() <= before && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_GT(OptionsLines(Log()).size(), before) << Log();
    EXPECT_NE(OptionsLines(Log()).back().find("class 0, track 7, variant 0, weather 2"), std::string::npos)
        << OptionsLines(Log()).back();

    // The street class, through its editor, then its first course turned round.
    std::this_thread::sleep_for(std::chrono::seconds(1));
    PressKey(mWindow, "Up");                                          // Class
    ASSERT_TRUE(Press("Return", "Screen shown on layer 4")) << Log(); // its editor
    PressKey(mWindow, "Down");
    PressKey(mWindow, "Return"); // Street
    std::this_thread::sleep_for(std::chrono::seconds(1));
    PressKey(mWindow, "Down");                                        // Track
    ASSERT_TRUE(Press("Return", "Screen shown on layer 2")) << Log(); // the street courses
    std::this_thread::sleep_for(std::chrono::seconds(1));
    PressKey(mWindow, "Right"); // no weather to change on a street course
    PressKey(mWindow, "Tab");
    before = OptionsLines(Log()).size();
    ASSERT_TRUE(Press("Return", "weather 0, variant 2")) << Log();
    end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (OptionsLines(Log()).size() <= before && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_GT(OptionsLines(Log()).size(), before) << Log();
    EXPECT_NE(OptionsLines(Log()).back().find("class 1, track "), std::string::npos) << OptionsLines(Log()).back();
    EXPECT_NE(OptionsLines(Log()).back().find("variant 2, weather 0"), std::string::npos) << OptionsLines(Log()).back();
    kill(mRunning.mPid, SIGTERM);
    Finish(mRunning, 30);
}

// A rider that a goal opens is listed in the rider picker but cannot be taken until the profile has him, or
// until the switch that opens every such rider is on.
TEST_F(FrontEndTest, ARiderAGoalOpensIsLockedInThePickerUntilTheSwitchOpensHim)
{
    int lockedChoice = -1;
    for (const bool unlocked : {false, true})
    {
        SCOPED_TRACE(unlocked ? "every rider unlocked" : "a new profile");
        ASSERT_NO_FATAL_FAILURE(
            StartAtTitle(false, {unlocked ? "game/unlock_all_riders=on" : "game/unlock_all_riders=off"}));
        ASSERT_NO_FATAL_FAILURE(QuickRaceOptionsOfANewProfile());
        std::this_thread::sleep_for(std::chrono::seconds(1));
        for (int item = 1; item <= 3; ++item) // down to Rider
            ASSERT_TRUE(Press("Down", ("Menu selection moves to item " + std::to_string(item)).c_str())) << Log();
        ASSERT_TRUE(Press("Return", "Screen shown on layer 2")) << Log(); // the rider picker
        // Down until the first locked rider, or as far as he stood; each move waits for the ring's bike.
        const size_t shown = Log().size();
        const std::regex onChoice("Rider picker: on choice (\\d+) of \\d+(, locked)?");
        int choice = 1;
        bool locked = false;
        for (int press = 0; press < 60 && !locked && (lockedChoice < 0 || choice < lockedChoice); ++press)
        {
            const size_t before = Log().size();
            PressKey(mWindow, "Down");
            for (int w = 0; w < 40 && Log().find("Rider picker: on choice", before) == std::string::npos; ++w)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            std::smatch match;
            const std::string moved = Log().substr(before);
            if (std::regex_search(moved, match, onChoice))
                choice = std::stoi(match[1]), locked = match[2].matched;
        }
        if (!unlocked)
        {
            ASSERT_TRUE(locked) << Log().substr(shown);
            lockedChoice = choice;
            ASSERT_TRUE(Press("Return", "is locked")) << Log().substr(shown);
            std::this_thread::sleep_for(std::chrono::seconds(1));
            EXPECT_EQ(Log().find("Rider chosen", shown), std::string::npos) << Log().substr(shown);
        }
        else
        {
            ASSERT_EQ(choice, lockedChoice) << Log().substr(shown);
            EXPECT_FALSE(locked);
            ASSERT_TRUE(Press("Return", "Rider chosen")) << Log().substr(shown);
        }
        kill(mRunning.mPid, SIGTERM);
        Finish(mRunning, 30);
    }
}

// A time trial from the single-player menu rides against the ghosts, and leaving it returns to its options on
// the same choices.
TEST_F(FrontEndTest, ATimeTrialReturnsToItsOptions)
{
    ASSERT_NO_FATAL_FAILURE(StartAtTitle());
    ASSERT_NO_FATAL_FAILURE(MakeFirstProfile());
    ASSERT_TRUE(Press("Return", "Screen shown on layer 2")) << Log(); // the main menu
    ASSERT_TRUE(Press("Return", "Screen shown on layer 2")) << Log(); // Single Player
    PressKey(mWindow, "Down");                                        // Championship
    PressKey(mWindow, "Down");                                        // Career
    PressKey(mWindow, "Down");                                        // Time Trial
    ASSERT_TRUE(Press("Return", "Time trial options")) << Log();
    ASSERT_TRUE(Press("Return", "Starting a time trial at track 0")) << Log();
    ASSERT_TRUE(AwaitFile(mShot, kFirstFrameSeconds)) << Log();
    std::this_thread::sleep_for(std::chrono::seconds(1));
    ASSERT_TRUE(Press("Escape", "Screen shown")) << Log();
    PressKey(mWindow, "Down");
    PressKey(mWindow, "Down");
    ASSERT_TRUE(Press("Return", "Screen shown")) << Log();
    ASSERT_TRUE(Press("Return", "Entered the menus")) << Log();
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (OptionsLines(Log(), "Time trial").size() < 2 && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const std::vector<std::string> options = OptionsLines(Log(), "Time trial");
    ASSERT_EQ(options.size(), 2u) << Log();
    EXPECT_EQ(options[0].substr(0, options[0].find(", best time")),
              options[1].substr(0, options[1].find(", best time")))
        << "the menus return to the same time trial";
    EXPECT_EQ(OptionsLines(Log()).size(), 0u) << "a time trial never shows the quick-race options";
    ASSERT_TRUE(Press("Escape", "Screen shown on layer 2")) << Log(); // the single-player menu
    kill(mRunning.mPid, SIGTERM);
    Finish(mRunning, 30);
}

// With a saved profile the joining panel sits on it: six presses from the title to the race. The profile
// is made on a first run and kept in the saves that the second run starts with.
TEST_F(FrontEndTest, ASavedProfileRidesAfterSixPresses)
{
    ASSERT_NO_FATAL_FAILURE(StartAtTitle());
    ASSERT_NO_FATAL_FAILURE(MakeFirstProfile());
    kill(mRunning.mPid, SIGTERM);
    Finish(mRunning, 30);

    ASSERT_NO_FATAL_FAILURE(StartAtTitle(true));
    ASSERT_TRUE(Press("Return", "Entered the menus")) << Log();                // the title
    ASSERT_TRUE(Press("Return", "Sign-on: port 0 joined")) << Log();           // join, on Rider
    ASSERT_TRUE(Press("Return", "Screen shown on layer 2")) << Log();          // Rider rides: main menu
    ASSERT_TRUE(Press("Return", "Screen shown on layer 2")) << Log();          // Single Player
    ASSERT_TRUE(Press("Return", "Quick race options")) << Log();               // Quick Race
    ASSERT_TRUE(Press("Return", "Starting the race from the menus")) << Log(); // Start Race
    ASSERT_TRUE(AwaitFile(mShot, kFirstFrameSeconds)) << "the race never reached its first frame\n" << Log();
    EXPECT_EQ(Log().find("Sign-on: created"), std::string::npos) << "the saved profile is chosen, none made";
    kill(mRunning.mPid, SIGTERM);
    Finish(mRunning, 30);
}

// The rider editor and its paint shop, from the quick race's options: the editor's rider sits on the bike
// in 3D and wears each number the list's cursor passes over at once, and its old one again when the player
// backs out of the list; the camera moves close to the chest for the front logo; the paint shop's bike stands on the
// carousel in the record's paint and wears each colour the picker's cursor passes over, and the old one again when the
// player backs out of the picker.
TEST_F(FrontEndTest, TheEditorsRiderAndBikeWearEachChangeTheCursorPassesOver)
{
    ASSERT_NO_FATAL_FAILURE(StartAtTitle());
    ASSERT_NO_FATAL_FAILURE(QuickRaceOptionsOfANewProfile());
    ASSERT_TRUE(Press("Tab", "Screen shown on layer 2")) << Log(); // the race options
    ASSERT_TRUE(Press("Down", "Menu selection moves to item 1")) << Log();
    ASSERT_TRUE(Press("Down", "Menu selection moves to item 2")) << Log(); // Edit Rider
    ASSERT_TRUE(Press("Return", "Screen shown on layer 2")) << Log();
    ASSERT_TRUE(AwaitLog("Rider editor: the rider is on the bike", 60)) << Log();
    EXPECT_TRUE(AwaitLog("Rider editor: the camera looks at the body", 10)) << Log();
    EXPECT_EQ(Log().find("Rider editor: the rider wears new leathers"), std::string::npos)
        << "unchanged bytes compose nothing";
    for (int item = 1; item <= 4; ++item) // down to Number
        ASSERT_TRUE(Press("Down", ("Menu selection moves to item " + std::to_string(item)).c_str())) << Log();
    ASSERT_TRUE(Press("Return", "Screen shown on layer 4")) << Log(); // the number list
    ASSERT_TRUE(Press("Right", "Rider editor: the rider wears new leathers")) << Log();
    const size_t numbered = Log().rfind("Rider editor: the rider wears new leathers");
    PressKey(mWindow, "Escape");
    for (int i = 0; i < 200 && Log().rfind("Rider editor: the rider wears new leathers") == numbered; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_NE(Log().rfind("Rider editor: the rider wears new leathers"), numbered)
        << "backing out puts the old number back on the leathers\n"
        << Log();
    // The leathers' front logo is edited on the 3D rider, the camera close on his chest, and back at the
    // editor's menu it looks at the rider's body again.
    for (int item = 3; item >= 1; --item) // up to Leathers
        ASSERT_TRUE(Press("Up", ("Menu selection moves to item " + std::to_string(item)).c_str())) << Log();
    ASSERT_TRUE(Press("Return", "Screen shown on layer 4")) << Log(); // the leathers editor
    PressKey(mWindow, "Down");                                        // Front Logo
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    ASSERT_TRUE(Press("Return", "Rider editor: the camera looks at the front logo")) << Log();
    const size_t closeUp = Log().rfind("Rider editor: the camera looks at the front logo");
    PressKey(mWindow, "Escape");
    for (int i = 0; i < 100 && Log().rfind("Rider editor: the camera looks at the body") < closeUp; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_GT(Log().rfind("Rider editor: the camera looks at the body"), closeUp) << Log();
    PressKey(mWindow, "Escape"); // out of the leathers editor
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    for (int item = 2; item <= 6; ++item) // down to Bike
        ASSERT_TRUE(Press("Down", ("Menu selection moves to item " + std::to_string(item)).c_str())) << Log();
    ASSERT_TRUE(Press("Return", "Screen shown on layer 2")) << Log();
    ASSERT_TRUE(AwaitLog("Paint shop: the bike is on its stand", 60)) << Log();
    EXPECT_EQ(Log().find("Paint shop: the bike is repainted"), std::string::npos) << "unchanged bytes paint nothing";

    ASSERT_TRUE(Press("Return", "Screen shown on layer 5")) << Log(); // Colour: the picker
    ASSERT_TRUE(Press("Left", "Paint shop: the bike is repainted")) << Log();
    const size_t moved = Log().rfind("Paint shop: the bike is repainted");
    PressKey(mWindow, "Escape");
    for (int i = 0; i < 200 && Log().rfind("Paint shop: the bike is repainted") == moved; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_NE(Log().rfind("Paint shop: the bike is repainted"), moved) << "backing out puts the old paint back\n"
                                                                       << Log();
    kill(mRunning.mPid, SIGTERM);
    Finish(mRunning, 30);
}

// A signed-in player's own rider heads the rider picker's list; chosen there, it rides the quick race under
// the profile's name, and the options name it.
TEST_F(FrontEndTest, AProfilesOwnRiderIsChosenInTheRiderPickerAndRidesTheQuickRace)
{
    ASSERT_NO_FATAL_FAILURE(StartAtTitle());
    ASSERT_NO_FATAL_FAILURE(QuickRaceOptionsOfANewProfile());
    ASSERT_NO_FATAL_FAILURE(ChooseTheOwnRider("Quick race"));
    ASSERT_TRUE(Press("Return", "Starting the race from the menus")) << Log();
    ASSERT_TRUE(AwaitLog("Rider rides the profile's own rider")) << Log();
    ASSERT_TRUE(AwaitFile(mShot, kFirstFrameSeconds)) << Log();
    kill(mRunning.mPid, SIGTERM);
    Finish(mRunning, 30);
}

// Below his own bike the own rider stands on each custom livery: accept does nothing on a locked one, an
// open one is taken and the quick race rides its bike model.
TEST_F(FrontEndTest, TheOwnRiderTakesAnOpenCustomLiveryIntoTheQuickRaceButNotALockedOne)
{
    ASSERT_NO_FATAL_FAILURE(StartAtTitle());
    ASSERT_NO_FATAL_FAILURE(QuickRaceOptionsOfANewProfile());
    size_t shown = 0;
    ASSERT_NO_FATAL_FAILURE(UpToTheOwnRider(shown));
    // A new profile has custom liveries 0 to 2 open (three bikes) and the rest locked.
    for (int choice = 2; choice <= 5; ++choice)
        ASSERT_TRUE(Press("Down", ("Rider picker: on choice " + std::to_string(choice) + " of").c_str()))
            << Log().substr(shown);
    ASSERT_NE(Log().find("on choice 5 of 40, locked (Rider on brightwater_kv_b1)", shown), std::string::npos)
        << Log().substr(shown);
    const size_t locked = Log().size();
    ASSERT_TRUE(Press("Return", "Rider on brightwater_kv_b1 is locked")) << Log().substr(locked);
    std::this_thread::sleep_for(std::chrono::seconds(1));
    EXPECT_EQ(Log().find("Rider chosen", locked), std::string::npos) << Log().substr(locked);
    ASSERT_TRUE(Press("Up", "Rider picker: on choice 4 of 40 (Rider on halvard_kv_a4)")) << Log().substr(locked);
    ASSERT_TRUE(Press("Return", "Rider chosen: the profile's own rider Rider on halvard_kv_a4")) << Log();
    ASSERT_TRUE(AwaitLog("Quick race options: class 0, track 0, variant 0, weather 0, rider *custom"))
        << Log().substr(locked);
    std::this_thread::sleep_for(std::chrono::seconds(1));
    for (int press = 0; press < 3; ++press) // up from Rider to Start Race
        PressKey(mWindow, "Up");
    ASSERT_TRUE(Press("Return", "Starting the race from the menus")) << Log().substr(locked);
    ASSERT_TRUE(AwaitLog("Rider rides the profile's own rider on halvard_kv_a4 kv_a4", 60)) << Log().substr(locked);
    kill(mRunning.mPid, SIGTERM);
    Finish(mRunning, 30);
}

// The newest write time of the files in the profile's folder under the run's home.
fs::file_time_type LastProfileWrite(const fs::path& home, const std::string& name)
{
    fs::file_time_type newest = fs::file_time_type::min();
    for (const auto& entry : fs::recursive_directory_iterator(home / "save"))
    {
        if (entry.is_regular_file() && entry.path().parent_path().filename() == "Player " + name)
            newest = std::max(newest, entry.last_write_time());
    }
    return newest;
}

// Delete on the own rider asks first: back keeps him, and accept makes him a new rider, saves the profile and
// lists the riders again, the own rider still at their head.
TEST_F(FrontEndTest, DeletingTheOwnRiderAsksThenStartsHimAfreshAndSavesTheProfile)
{
    ASSERT_NO_FATAL_FAILURE(StartAtTitle());
    ASSERT_NO_FATAL_FAILURE(QuickRaceOptionsOfANewProfile());
    const fs::path home = mRoot / ("home" + std::to_string(mRuns - 1));
    size_t shown = 0;
    ASSERT_NO_FATAL_FAILURE(UpToTheOwnRider(shown));
    const fs::file_time_type saved = LastProfileWrite(home, "Rider");
    ASSERT_NE(saved, fs::file_time_type::min()) << "the new profile is saved under " << home;

    ASSERT_TRUE(Press("Delete", "Screen shown on layer 4")) << Log().substr(shown);
    PressKey(mWindow, "Escape");
    std::this_thread::sleep_for(std::chrono::seconds(1));
    EXPECT_EQ(Log().find("own rider was reset", shown), std::string::npos) << Log().substr(shown);

    ASSERT_TRUE(Press("Delete", "Screen shown on layer 4")) << Log().substr(shown);
    ASSERT_TRUE(Press("Return", "Rider picker: the profile's own rider was reset")) << Log().substr(shown);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (LastProfileWrite(home, "Rider") <= saved && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_GT(LastProfileWrite(home, "Rider"), saved) << "the profile is saved with the new rider";
    // Listed again, the picker stands on the record's rider; the new own rider, under the profile's name,
    // heads the list and can be taken.
    UpUntilLogged("Rider picker: on choice 1 of", Log().size());
    ASSERT_TRUE(Press("Return", "Rider chosen: the profile's own rider Rider")) << Log().substr(shown);
    kill(mRunning.mPid, SIGTERM);
    Finish(mRunning, 30);
}

// The time trial's picker offers the own rider too; the player and the ghost of this visit's best lap ride it.
TEST_F(FrontEndTest, TheOwnRiderRidesATimeTrial)
{
    ASSERT_NO_FATAL_FAILURE(StartAtTitle());
    ASSERT_NO_FATAL_FAILURE(MakeFirstProfile());
    ASSERT_TRUE(Press("Return", "Screen shown on layer 2")) << Log(); // the main menu
    ASSERT_TRUE(Press("Return", "Screen shown on layer 2")) << Log(); // Single Player
    for (int i = 0; i < 3; ++i)
        PressKey(mWindow, "Down"); // Time Trial
    ASSERT_TRUE(Press("Return", "Time trial options")) << Log();
    ASSERT_NO_FATAL_FAILURE(ChooseTheOwnRider("Time trial"));
    const size_t before = Log().size();
    ASSERT_TRUE(Press("Return", "Starting a time trial at track 0")) << Log();
    ASSERT_TRUE(AwaitFile(mShot, kFirstFrameSeconds)) << Log();
    size_t rides = 0;
    for (size_t at = Log().find("Rider rides the profile's own rider", before); at != std::string::npos;
         at = Log().find("Rider rides the profile's own rider", at + 1))
        ++rides;
    EXPECT_EQ(rides, 2u) << "the player and the second ghost\n" << Log().substr(before);
    kill(mRunning.mPid, SIGTERM);
    Finish(mRunning, 30);
}

} // namespace
