// The title and the menus in a real window with real key events: from the title, the shortest road of
// presses reaches a race's first frame; quitting that race returns to the quick-race options with the
// same choices, and backing out of the menus asks whether to quit and ends the program in good order.
#include "../e2e/race_program.h"
#include "../e2e/window_keys.h"
#include "../e2e/window_program.h"

#include <regex>

namespace
{

using namespace KorvanTest;

using FrontEndTest = cWindowTest<cRaceProgramTest>;

std::vector<std::string> OptionsLines(const std::string& log)
{
    std::vector<std::string> lines;
    const std::regex line("Quick race options: [^\\n]*");
    for (auto it = std::sregex_iterator(log.begin(), log.end(), line); it != std::sregex_iterator(); ++it)
        lines.push_back(it->str());
    return lines;
}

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
    const fs::path shot = mRoot / "frame0.png";
    const sRunning running = Start({"--unattended", "--verbose", "--shot=0:" + shot.string()});
    const std::string window = AwaitWindow(running.mPid);
    ASSERT_FALSE(window.empty());
    const auto press = [&](const char* key, const char* outcome) {
        return PressKeyAwaiting(window, key, running.mStderr, outcome);
    };
    const auto log = [&] { return ReadFile(running.mStderr); };
    for (int i = 0; i < 600 && log().find("Title shown") == std::string::npos; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_NE(log().find("Title shown"), std::string::npos) << log();

    // A first start with no saved profile: the joining panel offers the guest, since nothing is kept yet.
    ASSERT_TRUE(press("Return", "Entered the menus")) << log();                // the title
    ASSERT_TRUE(press("Return", "Sign-on: port 0 joined")) << log();           // join
    ASSERT_TRUE(press("Return", "Screen shown on layer 2")) << log();          // the guest rides: main menu
    ASSERT_TRUE(press("Return", "Screen shown on layer 2")) << log();          // Single Player
    ASSERT_TRUE(press("Return", "Quick race options")) << log();               // Quick Race
    ASSERT_TRUE(press("Return", "Starting the race from the menus")) << log(); // Start Race
    ASSERT_TRUE(AwaitFile(shot, 60)) << "the race never reached its first frame\n" << log();

    std::this_thread::sleep_for(std::chrono::seconds(1));
    ASSERT_TRUE(press("Escape", "Screen shown")) << log(); // the pause menu
    PressKey(window, "Down");
    PressKey(window, "Down");                                   // Quit Race
    ASSERT_TRUE(press("Return", "Screen shown")) << log();      // "Quit the race?"
    ASSERT_TRUE(press("Return", "Entered the menus")) << log(); // Yes: back to the menus
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (OptionsLines(log()).size() < 2 && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const std::vector<std::string> options = OptionsLines(log());
    ASSERT_EQ(options.size(), 2u) << log();
    EXPECT_EQ(options[0], options[1]) << "the menus return to the same race";

    std::this_thread::sleep_for(std::chrono::seconds(1));
    ASSERT_TRUE(press("Escape", "Screen shown on layer 2")) << log(); // the single-player menu
    ASSERT_TRUE(press("Escape", "Screen shown on layer 2")) << log(); // the main menu
    ASSERT_TRUE(press("Escape", "Screen shown on layer 4")) << log(); // "Quit the game?"
    PressKey(window, "Return");                                       // Yes
    const sResult result = Finish(running, 60);
    if (const std::string missing = MissingRaceFile(result); !missing.empty())
        GTEST_SKIP() << "the game data lacks " << missing;
    EXPECT_EQ(result.mExit, 0) << result.mStderr;
    EXPECT_NE(result.mStderr.find("Quitting from the menus"), std::string::npos) << result.mStderr;
}

TEST_F(FrontEndTest, TheChosenTrackRiderDifficultyAndLapsRideTheRaceAndAreThereAgainAfterIt)
{
    const fs::path shot = mRoot / "frame0.png";
    const sRunning running = Start({"--unattended", "--verbose", "--shot=0:" + shot.string()});
    const std::string window = AwaitWindow(running.mPid);
    ASSERT_FALSE(window.empty());
    const auto press = [&](const char* key, const char* outcome) {
        return PressKeyAwaiting(window, key, running.mStderr, outcome);
    };
    const auto log = [&] { return ReadFile(running.mStderr); };
    for (int i = 0; i < 600 && log().find("Title shown") == std::string::npos; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_TRUE(press("Return", "Entered the menus")) << log();
    ASSERT_TRUE(press("Return", "Sign-on: port 0 joined")) << log();
    ASSERT_TRUE(press("Return", "Screen shown on layer 2")) << log();
    ASSERT_TRUE(press("Return", "Screen shown on layer 2")) << log();
    ASSERT_TRUE(press("Return", "Quick race options")) << log();
    std::this_thread::sleep_for(std::chrono::seconds(1));

    PressKey(window, "Down");
    PressKey(window, "Down");                                         // Track
    ASSERT_TRUE(press("Return", "Screen shown on layer 2")) << log(); // the track picker
    PressKey(window, "Down");                                         // the second circuit
    PressKey(window, "Tab");                                          // reversed
    ASSERT_TRUE(press("Return", "Track chosen: 1, weather 0, variant 2")) << log();
    std::this_thread::sleep_for(std::chrono::seconds(1));
    PressKey(window, "Down");                                         // Rider
    ASSERT_TRUE(press("Return", "Screen shown on layer 2")) << log(); // the rider picker
    PressKey(window, "Down");
    ASSERT_TRUE(press("Return", "Rider chosen")) << log();
    std::this_thread::sleep_for(std::chrono::seconds(1));
    // The value editors open as popups over the options.
    PressKey(window, "Down");                                         // AI Difficulty
    ASSERT_TRUE(press("Return", "Screen shown on layer 4")) << log(); // its editor
    PressKey(window, "Down");
    PressKey(window, "Return");                                       // Normal
    ASSERT_TRUE(press("Tab", "Screen shown on layer 2")) << log();    // the race options
    ASSERT_TRUE(press("Return", "Screen shown on layer 4")) << log(); // the laps
    PressKey(window, "Up");
    PressKey(window, "Return"); // two laps
    ASSERT_TRUE(press("Escape", "Quick race options")) << log();
    std::this_thread::sleep_for(std::chrono::seconds(1));
    for (int i = 0; i < 4; ++i)
        PressKey(window, "Up"); // Start Race
    ASSERT_TRUE(press("Return", "Starting the race from the menus")) << log();
    ASSERT_TRUE(AwaitFile(shot, 60)) << log();
    std::this_thread::sleep_for(std::chrono::seconds(1));
    ASSERT_TRUE(press("Escape", "Screen shown")) << log();
    PressKey(window, "Down");
    PressKey(window, "Down");
    ASSERT_TRUE(press("Return", "Screen shown")) << log();
    const size_t before = OptionsLines(log()).size();
    ASSERT_TRUE(press("Return", "Entered the menus")) << log();
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (OptionsLines(log()).size() <= before && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const std::vector<std::string> options = OptionsLines(log());
    ASSERT_GT(options.size(), before) << log();
    const std::string& chosen = options[before - 1];
    EXPECT_NE(chosen.find("track 1, variant 2"), std::string::npos) << chosen;
    EXPECT_NE(chosen.find("difficulty 1, laps 1"), std::string::npos) << chosen;
    EXPECT_EQ(options.back(), chosen) << "the menus return to the same race";
    kill(running.mPid, SIGTERM);
    Finish(running, 30);
}

} // namespace
