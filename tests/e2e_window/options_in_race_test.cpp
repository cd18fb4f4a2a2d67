// The player and sound options in a real window on the keyboard: what a player chooses in the options is
// what the next race's HUD shows, and the menus' music falls silent at level 0 and plays again when the level
// comes back.
#include "../e2e/options_walk.h"
#include "../e2e/window_program.h"

#include <cmath>
#include <cstring>
#include <fstream>

namespace
{

using namespace KorvanTest;

class OptionsInRaceTest : public cOptionsWalk<cWindowTest<cInProcessGameTest>>
{
protected:
    void TearDown() override
    {
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
        cOptionsWalk<cWindowTest<cInProcessGameTest>>::TearDown();
    }
    void Start(const std::vector<std::string>& words)
    {
        std::vector<std::string> all = {"--unattended", "--verbose"};
        all.insert(all.end(), words.begin(), words.end());
        mRunning = StartInProcess(all, &KeyInGame);
        ASSERT_GT(mRunning.mPid, 0);
        mLog = mRunning.mStderr;
        mKeys = true;
    }
    /// The samples of the mixed sound written over the last second that are not silent. The sound device
    /// writes float samples, two channels at 48 kHz, as the game opens it.
    int LoudSamplesOfTheLastSecond() const
    {
        std::ifstream file(mMix, std::ios::binary | std::ios::ate);
        const std::streamoff size = file.tellg();
        constexpr std::streamoff kSecond = 48000 * 2 * sizeof(float);
        if (size < kSecond)
            return -1;
        std::vector<char> bytes(static_cast<size_t>(kSecond));
        file.seekg(size - kSecond);
        file.read(bytes.data(), kSecond);
        int loud = 0;
        for (size_t at = 0; at + sizeof(float) <= bytes.size(); at += sizeof(float))
        {
            float sample = 0.0f;
            std::memcpy(&sample, bytes.data() + at, sizeof sample);
            loud += std::fabs(sample) > 1e-4f ? 1 : 0;
        }
        return loud;
    }

    sRunning mRunning;
    fs::path mMix;
};

TEST_F(OptionsInRaceTest, TheOptionsChosenAreWhatTheNextRacesHudShows)
{
    if (!fs::exists(kData / "tracks" / "ashford.ark"))
        GTEST_SKIP() << "the game data has no track files";
    ASSERT_NO_FATAL_FAILURE(Start({"game/fast=on"}));
    ASSERT_NO_FATAL_FAILURE(WalkToSinglePlayer());
    ASSERT_TRUE(Press("b", "Main menu: 1 playing")) << Log();
    std::this_thread::sleep_for(std::chrono::milliseconds(700));

    // The map off, the speed in km/h and the HUD at half its opacity.
    ASSERT_NE(ShowOptions().find(": rider names 1, speedometer 0, map 0, speed unit 0, HUD opacity 100"),
              std::string::npos)
        << Log();
    int row = 0;
    ASSERT_TRUE(ChooseValue(4, row, 1)) << Log();
    ASSERT_TRUE(ChooseValue(5, row, 1)) << Log();
    ASSERT_TRUE(StepValue(6, row, -10)) << Log();
    const size_t changed = Log().size();
    ASSERT_TRUE(Press("b", "Main menu: 1 playing")) << Log();
    EXPECT_NE(OptionsLine(changed, "left").find("map 1, speed unit 1, HUD opacity 50"), std::string::npos) << Log();
    std::this_thread::sleep_for(std::chrono::milliseconds(700));

    // Single player, the quick race, Start Race.
    ASSERT_TRUE(Press("dpup", "Menu selection moves to item 1")) << Log();
    ASSERT_TRUE(Press("dpup", "Menu selection moves to item 0")) << Log();
    ASSERT_TRUE(PressToScreen("a")) << Log();
    ASSERT_TRUE(Press("a", "Quick race options")) << Log();
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    const size_t started = Log().size();
    ASSERT_TRUE(Press("a", "Starting the race from the menus")) << Log();
    ASSERT_TRUE(AwaitLog(mLog, "Race HUD of view 0: ", started, 120)) << Log().substr(started);
    const std::string log = Log();
    const size_t hud = log.find("Race HUD of view 0: ", started);
    EXPECT_EQ(log.substr(hud, log.find('\n', hud) - hud),
              "Race HUD of view 0: opacity 50%, km/h 1, speedometer 1, map 0");
    // A picture of the race under those choices, to be looked at.
    std::this_thread::sleep_for(std::chrono::seconds(3));
    SavePicture(mLog, "race_hud_chosen_options.png");
    Send("quit");
    const sResult result = Finish(mRunning, 60);
    EXPECT_EQ(result.mExit, 0) << result.mStderr;
}

TEST_F(OptionsInRaceTest, TheMusicLevelSilencesTheMenusMusicAndBringsItBack)
{
    // A sound device that writes to a file, so that the music plays and can be heard in its samples.
    mMix = mRoot / "mix.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", mMix.c_str(), 1);
    ASSERT_NO_FATAL_FAILURE(Start({}));
    ASSERT_NO_FATAL_FAILURE(WalkToSinglePlayer());
    ASSERT_TRUE(Press("b", "Main menu: 1 playing")) << Log();
    ASSERT_TRUE(AwaitLog(mLog, "Stream frontend opened", 0, 30)) << Log();
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    ASSERT_FALSE(ShowOptions().empty()) << Log();
    ASSERT_TRUE(PressToScreen("a")) << Log(); // the sound options, on the music's level
    std::this_thread::sleep_for(std::chrono::seconds(2));
    const int playing = LoudSamplesOfTheLastSecond();
    EXPECT_GT(playing, 10000) << "the menus' music plays";

    int row = 0;
    ASSERT_TRUE(StepValue(0, row, -10)) << Log();
    std::this_thread::sleep_for(std::chrono::seconds(3));
    EXPECT_EQ(LoudSamplesOfTheLastSecond(), 0) << "level 0 is silent";
    ASSERT_TRUE(StepValue(0, row, 10)) << Log();
    std::this_thread::sleep_for(std::chrono::seconds(3));
    EXPECT_GT(LoudSamplesOfTheLastSecond(), 10000) << "the music is back";
    Send("quit");
    const sResult result = Finish(mRunning, 60);
    EXPECT_EQ(result.mExit, 0) << result.mStderr;
}

} // namespace
