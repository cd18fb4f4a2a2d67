// The pause menu in a real window with real key events: Escape pauses and continues, the menu restarts the
// race after its question, and quitting ends the program in good order.
#include "../e2e/race_program.h"
#include "../e2e/window_keys.h"
#include "../e2e/window_program.h"

#include <regex>

namespace
{

using namespace KorvanTest;

const std::vector<std::string> kRace = PlayerRace({"game/numlaps=3", "gamedata/bike/1/type=ai"});

// The race frames of the program's pause lines, in order, with 'P' for a pause, 'R' for running on,
// 'S' for a restart and 'E' for the race's end.
std::string Events(const std::string& log, std::vector<int>& frames)
{
    std::string events;
    const std::regex line("Race paused at frame (-?\\d+)|Race runs on at frame (-?\\d+)|(Race restarts)|(Race over)");
    for (auto it = std::sregex_iterator(log.begin(), log.end(), line); it != std::sregex_iterator(); ++it)
    {
        const std::smatch& m = *it;
        if (m[1].matched)
            events += 'P', frames.push_back(std::stoi(m[1]));
        else if (m[2].matched)
            events += 'R', frames.push_back(std::stoi(m[2]));
        else
            events += m[3].matched ? 'S' : 'E';
    }
    return events;
}

using PauseMenuTest = cWindowTest<cRaceProgramTest>;

TEST_F(PauseMenuTest, EscapePausesAndContinuesTheMenuRestartsAndQuitEndsTheProgram)
{
    std::vector<std::string> args = {"--unattended", "--verbose", "--quit-at=100000"};
    args.insert(args.end(), kRace.begin(), kRace.end());
    const sRunning running = Start(args);
    const std::string window = AwaitWindow(running.mPid);
    ASSERT_FALSE(window.empty());
    std::this_thread::sleep_for(std::chrono::seconds(2));

    // Each press waits for what it brings about; the cursor moves alone are not reported.
    const auto press = [&](const char* key, const char* outcome) {
        return PressKeyAwaiting(window, key, running.mStderr, outcome);
    };
    ASSERT_TRUE(press("Escape", "Screen shown")) << ReadFile(running.mStderr); // the pause menu
    ASSERT_TRUE(press("Escape", "Race runs on")) << ReadFile(running.mStderr); // back
    ASSERT_TRUE(press("Escape", "Screen shown")) << ReadFile(running.mStderr);
    PressKey(window, "Down");                                                   // Restart Race
    ASSERT_TRUE(press("Return", "Screen shown")) << ReadFile(running.mStderr);  // "Restart the race?"
    ASSERT_TRUE(press("Return", "Race restarts")) << ReadFile(running.mStderr); // Yes
    std::this_thread::sleep_for(std::chrono::seconds(2));
    ASSERT_TRUE(press("Escape", "Screen shown")) << ReadFile(running.mStderr);
    PressKey(window, "Down");
    PressKey(window, "Down");                                                  // Quit Race
    ASSERT_TRUE(press("Return", "Screen shown")) << ReadFile(running.mStderr); // "Quit the race?"
    PressKey(window, "Return");                                                // Yes

    const sResult result = Finish(running, 60);
    if (const std::string missing = MissingRaceFile(result); !missing.empty())
        GTEST_SKIP() << "the game data lacks " << missing;
    ASSERT_EQ(result.mExit, 0) << result.mStderr;
    std::vector<int> frames;
    const std::string events = Events(result.mStderr, frames);
    // Paused, running on, paused for the restart (the race is left paused), paused again, the end.
    ASSERT_EQ(events, "PRPSPE") << result.mStderr;
    EXPECT_EQ(frames[0], frames[1]) << "no race frame passes while the race is paused";
    EXPECT_GT(frames[2], frames[1]) << "the race ran between the pauses";
}

} // namespace
