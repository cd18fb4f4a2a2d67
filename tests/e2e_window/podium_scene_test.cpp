// A circuit race's podium scene in a window: Enter on the results plays it with the first three bikes on
// their steps and their riders celebrating, and the race-end replay follows it.
#include "../e2e/race_program.h"
#include "../e2e/window_keys.h"
#include "../e2e/window_program.h"

namespace
{

using namespace KorvanTest;

class PodiumSceneTest : public cWindowTest<cRaceProgramTest>
{
};

TEST_F(PodiumSceneTest, EnterOnTheResultsPlaysThePodiumWithItsRidersCelebratingThenTheReplay)
{
    std::vector<std::string> words = {"--unattended", "--verbose", "game/fast=on", "game/track=harwick"};
    for (int slot = 2; slot < 4; ++slot)
        words.push_back("gamedata/bike/" + std::to_string(slot) + "/type=ai");
    const sRunning running = Start(With(words));
    const std::string window = AwaitWindow(running.mPid, 300);
    ASSERT_FALSE(window.empty()) << ReadFile(running.mStderr);

    // Every bike home, so that the results wait for Enter.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(200);
    while (ReadFile(running.mStderr).find("Race results: position 4") == std::string::npos &&
           std::chrono::steady_clock::now() < end && waitpid(running.mPid, nullptr, WNOHANG) == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_TRUE(PressKeyAwaiting(window, "Return", running.mStderr, "harwick/postrace_cutscene.xml begins"))
        << ReadFile(running.mStderr);
    const std::string begun = ReadFile(running.mStderr);
    for (int step = 1; step <= 3; ++step)
        EXPECT_TRUE(std::regex_search(begun, std::regex("Bike \\d celebrates on podium step " + std::to_string(step) +
                                                        " \\(celebration [01]\\)")))
            << "step " << step << "\n"
            << begun;
    EXPECT_EQ(begun.find("podium step 4"), std::string::npos);

    // Enter ends the scene if it is still playing; then the race-end replay's panel, stopped, ends the run.
    ASSERT_TRUE(PressKeyAwaiting(window, "Return", running.mStderr, "Cut scene ends after"))
        << ReadFile(running.mStderr);
    for (int i = 0; i < 10 && ReadFile(running.mStderr).find("Race over; shutting down") == std::string::npos; ++i)
    {
        PressKey(window, "Return");
        std::this_thread::sleep_for(std::chrono::seconds(1));
    }
    const sResult result = Finish(running, 60);
    ASSERT_EQ(result.mExit, 0) << result.mStderr;
    const size_t scene = result.mStderr.find("Cut scene ends after");
    EXPECT_NE(result.mStderr.find("Replay panel shown", scene), std::string::npos) << result.mStderr;
}

} // namespace
