// Rides a race in a real window with real key events, as a player on the keyboard would.
#include "../e2e/race_program.h"
#include "../e2e/window_keys.h"
#include "../e2e/window_program.h"
#include "../shut_down_log.h"

#include <regex>

namespace
{

using namespace KorvanTest;

// One local player alone on the grid, starting at once; four race steps a step so that a few
// seconds of real time are a good stretch of race.
const std::vector<std::string> kRide = PlayerRace({"game/numlaps=1", "game/fast=on"});

struct sRide
{
    sResult mResult;
    std::string mReport;
};

class WindowRaceTest : public cWindowTest<cRaceProgramTest>
{
protected:
    // A ride of the given race frames with the keys held from the moment the window shows.
    sRide Ride(const std::string& keys, int frames, std::vector<std::string> args = {})
    {
        const fs::path report = mRoot / ("ride" + std::to_string(mRuns) + ".json");
        args.insert(args.end(), {"--unattended", "--quit-at=" + std::to_string(frames), "--report=" + report.string()});
        args.insert(args.end(), kRide.begin(), kRide.end());
        const sRunning running = Start(args);
        if (!keys.empty())
            HoldKeysWhileRunning(keys, running.mPid, 120);
        sRide ride;
        ride.mResult = Finish(running, 120);
        ride.mReport = ReadFile(report);
        return ride;
    }

    // The report of the same run headless and then in a window; the test is skipped when the data lacks a
    // race file.
    std::vector<std::string> HeadlessThenDrawn(const std::vector<std::string>& words, int seconds)
    {
        std::vector<std::string> reports;
        for (int drawn = 0; drawn < 2; ++drawn)
        {
            const fs::path report = mRoot / ("drawn" + std::to_string(mRuns) + ".json");
            std::vector<std::string> args = words;
            args.push_back("--report=" + report.string());
            const sResult result = drawn ? Finish(Start(args), seconds) : Run(args);
            if (!MissingRaceFile(result).empty())
                return {};
            EXPECT_EQ(result.mExit, 0) << result.mStderr;
            reports.push_back(ReadFile(report));
        }
        return reports;
    }

    static std::string StateHash(const std::string& report)
    {
        std::smatch match;
        EXPECT_TRUE(std::regex_search(report, match, std::regex("\"state_hash\": \"([0-9a-f]{16})\""))) << report;
        return match.size() > 1 ? match[1].str() : "";
    }
};

TEST_F(WindowRaceTest, TheKeysRideTheBikeOffAndBackAndBothWays)
{
    const fs::path shot = mRoot / "frame300.png";
    const sRide idle = Ride("", 600, {"--shot=300:" + shot.string()});
    if (const std::string missing = MissingRaceFile(idle.mResult); !missing.empty())
        GTEST_SKIP() << "the game data lacks " << missing;
    ASSERT_EQ(idle.mResult.mExit, 0) << idle.mResult.mStderr;
    // Without a key the bike stands on the grid.
    EXPECT_EQ(ReportField(idle.mReport, "off_track_frames"), 0) << idle.mReport;
    EXPECT_EQ(ReportField(idle.mReport, "crashes"), 0) << idle.mReport;
    // The picture of race frame 300 was written.
    EXPECT_EQ(ReadFile(shot).substr(0, 4), "\x89PNG") << idle.mResult.mStderr;

    // Full throttle with the bars turned: the bike pulls away, runs off the track, falls and is put back.
    for (const char* keys : {"Up Left", "Up Right"})
    {
        const sRide ride = Ride(keys, 2400);
        ASSERT_EQ(ride.mResult.mExit, 0) << keys << ": " << ride.mResult.mStderr;
        EXPECT_GT(ReportField(ride.mReport, "off_track_frames"), 0) << keys << ": " << ride.mReport;
        EXPECT_GT(ReportField(ride.mReport, "crashes"), 0) << keys << ": " << ride.mReport;
        EXPECT_GT(ReportField(ride.mReport, "repositions"), 0) << keys << ": " << ride.mReport;
    }
}

TEST_F(WindowRaceTest, TheRaceAndItsRidersStandTheSameWhetherTheyAreDrawnOrNot)
{
    // Computer riders ride round the standing player, with their own random start delays and pace
    // groups, which the frames drawn while loading must not change.
    std::vector<std::string> words = {"--unattended", "--quit-at=600"};
    words.insert(words.end(), kRide.begin(), kRide.end());
    for (const char* slot : {"1", "2", "3"})
        words.push_back(std::string("gamedata/bike/") + slot + "/type=ai");
    const std::vector<std::string> reports = HeadlessThenDrawn(words, 120);
    if (reports.size() != 2)
        GTEST_SKIP() << "the game data lacks a race file";
    for (const std::string& text : reports)
        EXPECT_EQ(ReportField(text, "race_frames"), 600) << text;
    EXPECT_GT(ReportField(reports[1], "drawn_frames"), 10) << reports[1];
    EXPECT_EQ(StateHash(reports[0]), StateHash(reports[1]));
}

TEST_F(WindowRaceTest, AWholeRaceEndsInTheSameStateDrawnOrNot)
{
    // Leaving a finished race takes as many steps as its fade takes frames to draw.
    const std::vector<std::string> words = {"--unattended",
                                            "main/start_mode=game",
                                            "game/mode=quick_race",
                                            "game/track=s_dockside",
                                            "game/numlaps=1",
                                            "game/fast=on",
                                            "game/phase/scenery=off",
                                            "game/phase/prerace_cutscene=off",
                                            "game/phase/starting_grid=off",
                                            "game/phase/spin_camera=off",
                                            "gamedata/bike/0/type=ai",
                                            "gamedata/bike/1/type=ai"};
    const std::vector<std::string> reports = HeadlessThenDrawn(words, 280);
    if (reports.size() != 2)
        GTEST_SKIP() << "the game data lacks a race file";
    for (const std::string& text : reports)
        EXPECT_EQ(text.find("\"finished\": false"), std::string::npos) << text;
    EXPECT_EQ(StateHash(reports[0]), StateHash(reports[1]));
}

TEST_F(WindowRaceTest, AWindowResizedDuringTheRaceResetsTheDeviceAndTheRaceDrawsOnAtTheNewSize)
{
    // Computer riders past the stands, so that the bikes, their shadows and the crowd all hold buffers of
    // the device when the window changes size under them.
    const fs::path shot = mRoot / "frame2200.png";
    const fs::path report = mRoot / "resized.json";
    std::vector<std::string> args = {"--unattended",
                                     "--verbose",
                                     "--quit-at=2400",
                                     "--shot=2200:" + shot.string(),
                                     "--report=" + report.string(),
                                     "vmode/width=640",
                                     "vmode/height=480"};
    args.insert(args.end(), kRide.begin(), kRide.end());
    for (const char* slot : {"1", "2", "3"})
        args.push_back(std::string("gamedata/bike/") + slot + "/type=ai");
    const sRunning running = Start(args);
    const std::string window = AwaitWindow(running.mPid);
    ASSERT_FALSE(window.empty());
    // Once the race runs, the stands settle.
    const auto racing = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (ReadFile(running.mStderr).find("the stands play calm") == std::string::npos &&
           std::chrono::steady_clock::now() < racing)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    RunShell("xdotool windowsize " + window + " 1024 700");
    const sResult result = Finish(running, 180);
    if (const std::string missing = MissingRaceFile(result); !missing.empty())
        GTEST_SKIP() << "the game data lacks " << missing;
    ASSERT_EQ(result.mExit, 0) << result.mStderr;
    EXPECT_NE(result.mStderr.find("The picture follows the window to 1024x700"), std::string::npos) << result.mStderr;
    EXPECT_EQ(result.mStderr.find("could not follow"), std::string::npos) << result.mStderr;
    EXPECT_EQ(ReportField(ReadFile(report), "race_frames"), 2400);
    // A picture long after the reset is drawn at the window's new size.
    const std::string png = ReadFile(shot);
    ASSERT_GE(png.size(), 24u) << result.mStderr;
    const auto word = [&png](size_t at) {
        return uint32_t(uint8_t(png[at])) << 24 | uint32_t(uint8_t(png[at + 1])) << 16 |
               uint32_t(uint8_t(png[at + 2])) << 8 | uint32_t(uint8_t(png[at + 3]));
    };
    EXPECT_EQ(word(16), 1024u);
    EXPECT_EQ(word(20), 700u);
}

TEST_F(WindowRaceTest, WithoutAUsableOpenGLDriverTheProgramSaysWhatIsMissingAndExitsOne)
{
    std::vector<std::string> args = {"--unattended", "--quit-at=5"};
    args.insert(args.end(), kRide.begin(), kRide.end());
    setenv("LIBGL_DRIVERS_PATH", "/nonexistent", 1);
    const sResult result = Finish(Start(args), 60);
    unsetenv("LIBGL_DRIVERS_PATH");
    EXPECT_EQ(result.mExit, 1) << result.mStderr;
    EXPECT_NE(result.mStderr.find("no usable OpenGL driver"), std::string::npos) << result.mStderr;
    const std::string log = ReadFile(mRoot / "home0" / "korvan.log");
    EXPECT_NE(log.find("could not open its window: no usable OpenGL driver"), std::string::npos) << log;
}

TEST_F(WindowRaceTest, WithNoDisplayToReachTheProgramSaysSoAndExitsRatherThanRunWithoutAWindow)
{
    std::vector<std::string> args = {"--unattended", "--quit-at=600"};
    args.insert(args.end(), kRide.begin(), kRide.end());
    const std::string display = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
    setenv("DISPLAY", ":64999", 1);
    const sResult result = Finish(Start(args), 60);
    setenv("DISPLAY", display.c_str(), 1);
    EXPECT_EQ(result.mExit, 1) << result.mStderr;
    EXPECT_NE(result.mStderr.find("No display"), std::string::npos) << result.mStderr;
}

TEST_F(WindowRaceTest, AskedToCloseMidRaceTheProgramShutsDownInOrder)
{
    std::vector<std::string> args = {"--unattended"};
    args.insert(args.end(), kRide.begin(), kRide.end());
    const fs::path log = mRoot / ("home" + std::to_string(mRuns)) / "korvan.log";
    const sRunning running = Start(args);
    ASSERT_FALSE(AwaitWindow(running.mPid).empty());
    std::this_thread::sleep_for(std::chrono::seconds(3));
    // The window system's close and a terminating signal both arrive as a request to close.
    kill(running.mPid, SIGTERM);
    const sResult result = Finish(running, 60);
    if (const std::string missing = MissingRaceFile(result); !missing.empty())
        GTEST_SKIP() << "the game data lacks " << missing;
    EXPECT_EQ(result.mExit, 0) << result.mStderr;
    EXPECT_TRUE(EndsWithShutDownLines(ReadFile(log))) << ReadFile(log);
}

} // namespace
