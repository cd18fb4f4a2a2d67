// A challenge in a window for a signed-in player: the result screen's accept retries it, its back goes
// on, and the profile keeps the best medal and the better of the two results.
#include "../e2e/race_program.h"
#include "../e2e/window_keys.h"
#include "../e2e/window_program.h"

#include <cstring>
#include <fstream>

namespace
{

using namespace KorvanTest;

constexpr size_t kProfileHeader = 6;       ///< Bytes before the profile's block in its file
constexpr size_t kChallengesOffset = 3584; ///< The challenge results in the block: row 0, entry 0 first

class ChallengeWindowTest : public cWindowTest<cRaceProgramTest>
{
protected:
    static bool AwaitOutput(const sRunning& running, const std::string& text, size_t count)
    {
        for (int i = 0; i < 1200; ++i)
        {
            const std::string output = ReadFile(running.mStderr);
            size_t found = 0;
            for (size_t at = output.find(text); at != std::string::npos; at = output.find(text, at + 1))
                ++found;
            if (found >= count)
                return true;
            if (waitpid(running.mPid, nullptr, WNOHANG) == running.mPid)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    }

    static std::vector<float> Results(const std::string& output)
    {
        std::vector<float> results;
        const std::regex line("Challenge passed: medal 3, result ([0-9.]+)");
        for (std::sregex_iterator it(output.begin(), output.end(), line), end; it != end; ++it)
            results.push_back(std::stof((*it)[1]));
        return results;
    }
};

TEST_F(ChallengeWindowTest, ARetriedChallengeKeepsTheBestMedalAndResultInTheProfile)
{
    if (!fs::exists(kData / "challenges" / "ashford_ch1.ark"))
        GTEST_SKIP() << "the game data has no challenges";
    const fs::path home = mRoot / "home";
    const sRunning running =
        Start({"--unattended", "--verbose", "--profile=Tester", "game/fast=on", "main/start_mode=game",
               "game/mode=training", "challenge/row=0", "challenge/number=0", "game/phase/scenery=off",
               "game/phase/prerace_cutscene=off", "game/phase/starting_grid=off", "gamedata/bike/0/type=human",
               "gamedata/bike/0/player_number=0", "newfrontend/AIControlHuman/01: Let AI Control Human Players=on"},
              kData, home);
    const std::string window = AwaitWindow(running.mPid, 300);
    ASSERT_FALSE(window.empty()) << ReadFile(running.mStderr);
    ASSERT_TRUE(AwaitOutput(running, "Challenge passed", 1)) << ReadFile(running.mStderr);
    ASSERT_TRUE(PressKeyAwaiting(window, "Return", running.mStderr, "The race restarts")) << ReadFile(running.mStderr);
    ASSERT_TRUE(AwaitOutput(running, "Challenge passed", 2)) << ReadFile(running.mStderr);
    // Back goes on from the result to the race's replay, and the profile is saved before it.
    ASSERT_TRUE(PressKeyAwaiting(window, "Escape", running.mStderr, "Replay panel shown")) << ReadFile(running.mStderr);
    // Leaving the replay ends the program, as after any race that was started straight into.
    PressKey(window, "Return");
    PressKey(window, "Return");
    const sResult result = Finish(running, 60);
    EXPECT_EQ(result.mExit, 0) << result.mStderr;
    const std::vector<float> results = Results(result.mStderr);
    ASSERT_EQ(results.size(), 2u) << result.mStderr;

    const std::string profile = ReadFile(home / "save" / "Player Tester" / "profile");
    ASSERT_GE(profile.size(), kProfileHeader + kChallengesOffset + 8);
    int32_t medal = 0;
    float best = 0.0f;
    std::memcpy(&medal, profile.data() + kProfileHeader + kChallengesOffset, 4);
    std::memcpy(&best, profile.data() + kProfileHeader + kChallengesOffset + 4, 4);
    EXPECT_EQ(medal, 3);
    EXPECT_NEAR(best, std::min(results[0], results[1]), 0.01f);
}

} // namespace
