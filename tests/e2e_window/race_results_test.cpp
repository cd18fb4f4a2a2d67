// Whole races that end on their results: the table agrees with the report, and in a window the keys
// restart the race from the results and leave it, or watch its replay from the results and come back.
#include "../e2e/race_program.h"
#include "../e2e/window_keys.h"
#include "../e2e/window_program.h"

#include "frontend/format/time_format.h"

#include <map>

namespace
{

using namespace KorvanTest;

// Six computer riders in a one-lap race on a short street course; the rest of the grid stays empty.
std::vector<std::string> SixRiders(std::vector<std::string> args)
{
    for (int slot = 2; slot < 6; ++slot)
        args.push_back("gamedata/bike/" + std::to_string(slot) + "/type=ai");
    args.push_back("game/track=s_barrow");
    return args;
}

struct sRow
{
    int mPosition = 0;
    std::string mResult;
};

// The results' lines of the debug output, by grid slot.
std::map<int, sRow> ResultRows(const std::string& output)
{
    std::map<int, sRow> rows;
    const std::regex line("Race results: position (\\d+), slot (\\d+), [^,\\n]*, ([^\\n]*)");
    for (std::sregex_iterator it(output.begin(), output.end(), line), end; it != end; ++it)
        rows[std::stoi((*it)[2])] = {std::stoi((*it)[1]), (*it)[3]};
    return rows;
}

struct sReportBike
{
    int mPosition = 0;
    bool mFinished = false;
    int mRaceFrames = 0; ///< The lap frames summed: the race time of a standing start
};

std::map<int, sReportBike> ReportBikes(const std::string& report)
{
    std::map<int, sReportBike> bikes;
    const std::regex bike(
        "\"slot\": (\\d+), \"position\": (\\d+), \"finished\": (true|false), \"lap_frames\": \\[([^\\]]*)\\]");
    for (std::sregex_iterator it(report.begin(), report.end(), bike), end; it != end; ++it)
    {
        sReportBike entry{std::stoi((*it)[2]), (*it)[3] == "true", 0};
        const std::string laps = (*it)[4];
        const std::regex number("\\d+");
        for (std::sregex_iterator n(laps.begin(), laps.end(), number), e; n != e; ++n)
            entry.mRaceFrames += std::stoi(n->str());
        bikes[std::stoi((*it)[1])] = entry;
    }
    return bikes;
}

class RaceResultsTest : public cRaceProgramTest
{
};

TEST_F(RaceResultsTest, AWholeRaceReachesItsResultsAndTheyAgreeWithTheReport)
{
    const fs::path report = mRoot / "report.json";
    const sResult result = Run(With(SixRiders({"--verbose", "--report=" + report.string()})));
    if (const std::string missing = MissingRaceFile(result); !missing.empty())
        GTEST_SKIP() << "the game data lacks " << missing;
    ASSERT_EQ(result.mExit, 0) << result.mStderr;
    EXPECT_NE(result.mStderr.find("Race results shown"), std::string::npos) << result.mStderr;

    const std::map<int, sRow> rows = ResultRows(result.mStderr);
    const std::map<int, sReportBike> bikes = ReportBikes(ReadFile(report));
    ASSERT_EQ(bikes.size(), 6u) << ReadFile(report);
    for (const auto& [slot, bike] : bikes)
    {
        ASSERT_TRUE(bike.mFinished) << "slot " << slot;
        const auto row = rows.find(slot);
        ASSERT_NE(row, rows.end()) << "slot " << slot << " is missing from the results\n" << result.mStderr;
        EXPECT_EQ(row->second.mPosition, bike.mPosition) << "slot " << slot;
        if (bike.mPosition == 1)
        {
            char time[32];
            FormatRaceTime(time, sizeof(time), bike.mRaceFrames, 2, 0);
            EXPECT_EQ(row->second.mResult, time) << "the winner's row reads his race time";
        }
        else
            EXPECT_EQ(row->second.mResult.substr(0, 1), "+") << "slot " << slot << " reads his gap";
    }
}

class WindowRaceResultsTest : public cWindowTest<cRaceProgramTest>
{
protected:
    // Waits until the program has written the text on stderr (after the first "after", when given); false
    // when it ends first.
    static bool AwaitOutput(const sRunning& running, const std::string& text, const std::string& after = "")
    {
        for (int i = 0; i < 3000; ++i)
        {
            const std::string output = ReadFile(running.mStderr);
            const size_t from = after.empty() ? 0 : output.find(after);
            if (from != std::string::npos && output.find(text, from) != std::string::npos)
                return true;
            if (waitpid(running.mPid, nullptr, WNOHANG) == running.mPid)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    // Continue from the results: the race's replay plays on its own; the first key shows its panel,
    // which stands on stop, and stopping leaves the race and ends the program.
    // Waits for the results, then views the race's replay from them (End) until its panel shows.
    void ViewTheReplayFromTheResults(const std::string& window, const sRunning& running)
    {
        ASSERT_TRUE(AwaitOutput(running, "Race results shown")) << ReadFile(running.mStderr);
        PressKey(window, "End");
        ASSERT_TRUE(AwaitOutput(running, "Replay panel shown")) << ReadFile(running.mStderr);
    }

    // Waits until the replay's viewing ends and the results come back (the reason in the message), then leaves.
    void BackToTheResultsAndLeave(const std::string& window, const sRunning& running, const char* why)
    {
        ASSERT_TRUE(AwaitOutput(running, "Replay viewing ended")) << ReadFile(running.mStderr);
        ASSERT_TRUE(AwaitOutput(running, "Race results shown", "Replay viewing ended")) << why << "\n"
                                                                                        << ReadFile(running.mStderr);
        LeaveThroughTheRaceEndReplay(window, running, "Replay viewing ended");
    }

    void LeaveThroughTheRaceEndReplay(const std::string& window, const sRunning& running, const std::string& after)
    {
        PressKey(window, "Return");
        ASSERT_TRUE(AwaitOutput(running, "Replay panel shown", after)) << ReadFile(running.mStderr);
        PressKey(window, "Return");
        PressKey(window, "Return");
        const sResult result = Finish(running, 60);
        ASSERT_EQ(result.mExit, 0) << result.mStderr;
        EXPECT_NE(result.mStderr.find("Race over; shutting down"), std::string::npos) << result.mStderr;
    }
};

TEST_F(WindowRaceResultsTest, TheResultsKeysRestartTheRaceAndThenLeaveIt)
{
    const sRunning running = Start(With(SixRiders({"--unattended", "--verbose", "game/fast=on"})));
    const std::string window = AwaitWindow(running.mPid, 300);
    ASSERT_FALSE(window.empty()) << ReadFile(running.mStderr);

    ASSERT_TRUE(AwaitOutput(running, "Race results shown")) << ReadFile(running.mStderr);
    // Restart the race: the question comes, then yes.
    ASSERT_TRUE(PressKeyAwaiting(window, "Tab", running.mStderr, "Screen shown")) << ReadFile(running.mStderr);
    ASSERT_TRUE(PressKeyAwaiting(window, "Return", running.mStderr, "The race restarts")) << ReadFile(running.mStderr);
    ASSERT_TRUE(AwaitOutput(running, "Race results shown", "The race restarts"))
        << "the restarted race ends on its results too\n"
        << ReadFile(running.mStderr);
    LeaveThroughTheRaceEndReplay(window, running, "The race restarts");
}

TEST_F(WindowRaceResultsTest, TheReplayIsWatchedFromTheResultsAndLeadsBackToThem)
{
    const sRunning running = Start(With(SixRiders({"--unattended", "--verbose", "game/fast=on"})));
    const std::string window = AwaitWindow(running.mPid, 300);
    ASSERT_FALSE(window.empty()) << ReadFile(running.mStderr);
    ASSERT_NO_FATAL_FAILURE(ViewTheReplayFromTheResults(window, running));
    PressKey(window, "Return"); // the first key shows the hidden panel and does nothing else
    // From the stop cell up to jump-to-start, then right along the top row to the camera.
    PressKey(window, "Up");
    for (int i = 0; i < 4; ++i)
        PressKey(window, "Right");
    PressKey(window, "Return");
    ASSERT_TRUE(AwaitOutput(running, "Replay camera: Trackside 2")) << ReadFile(running.mStderr);
    PressKey(window, "BackSpace"); // back on the camera cell: the previous camera
    ASSERT_TRUE(AwaitOutput(running, "Replay camera: Trackside 1", "Replay camera: Trackside 2"))
        << ReadFile(running.mStderr);
    // Down to the rider, then left past the save cell, the frame step and pause to stop.
    PressKey(window, "Down");
    for (int i = 0; i < 4; ++i)
        PressKey(window, "Left");
    PressKey(window, "Return");
    BackToTheResultsAndLeave(window, running, "stopping the replay brings the results back");
}

// The panel's help line offers back on every cell but the rider and the camera: there it leaves the replay
// as the stop cell does.
TEST_F(WindowRaceResultsTest, BackLeavesTheReplayFromACellThatChoosesNoView)
{
    const sRunning running = Start(With(SixRiders({"--unattended", "--verbose", "game/fast=on"})));
    const std::string window = AwaitWindow(running.mPid, 300);
    ASSERT_FALSE(window.empty()) << ReadFile(running.mStderr);
    ASSERT_NO_FATAL_FAILURE(ViewTheReplayFromTheResults(window, running));
    PressKey(window, "Return"); // shows the hidden panel, which stands on stop
    PressKey(window, "Right");  // pause
    PressKey(window, "Escape");
    BackToTheResultsAndLeave(window, running, "back from the replay brings the results back");
}

// The panel's save cell keeps the race-end replay under its default name; a new run that watches it with
// --play-replay meets every keyframe it reaches and ends by itself on the race's finishing order.
TEST_F(WindowRaceResultsTest, ASavedReplayWatchedInANewRunMatchesItsKeyframesAndEndsOnTheRaceOrder)
{
    const sRunning running =
        Start(With({"--unattended", "--verbose", "game/fast=on", "gamedata/bike/2/type=ai", "game/track=s_barrow"}));
    const fs::path home = running.mStderr.parent_path();
    const std::string window = AwaitWindow(running.mPid, 300);
    ASSERT_FALSE(window.empty()) << ReadFile(running.mStderr);
    // Every bike home, so that the recording holds the whole finishing order.
    ASSERT_TRUE(AwaitOutput(running, "Race results: position 3")) << ReadFile(running.mStderr);
    PressKey(window, "Return"); // on to the race-end replay
    ASSERT_TRUE(AwaitOutput(running, "Replay panel shown")) << ReadFile(running.mStderr);
    PressKey(window, "Return"); // shows the hidden panel, which stands on stop
    for (int i = 0; i < 3; ++i)
        PressKey(window, "Right"); // past pause and the frame step to save
    ASSERT_TRUE(PressKeyAwaiting(window, "Return", running.mStderr, "Screen shown")) << ReadFile(running.mStderr);
    // The name entry opens on the default name; a letter typed on the keyboard puts the cursor on done,
    // and the name saved is read from the log.
    PressKey(window, "k");
    ASSERT_TRUE(PressKeyAwaiting(window, "Return", running.mStderr, "Replay saved as ")) << ReadFile(running.mStderr);
    for (int i = 0; i < 3; ++i)
        PressKey(window, "Left");
    PressKey(window, "Return");
    const sResult recorded = Finish(running, 60);
    ASSERT_EQ(recorded.mExit, 0) << recorded.mStderr;
    std::smatch saved;
    ASSERT_TRUE(std::regex_search(recorded.mStderr, saved, std::regex("Replay saved as ([^\\n]+)")));
    const std::map<int, sRow> rows = ResultRows(recorded.mStderr);
    ASSERT_EQ(rows.size(), 3u) << recorded.mStderr;

    // The next run's home holds the saved replay.
    const fs::path next = mRoot / ("home" + std::to_string(mRuns));
    fs::create_directories(next);
    fs::copy(home / "save", next / "save", fs::copy_options::recursive);
    const fs::path report = mRoot / "watched.json";
    const sRunning watched = Start({"--headless", "--verbose", "--report=" + report.string(),
                                    "--play-replay=" + saved[1].str(), "main/start_mode=game", "game/fast=on"});
    const sResult result = Finish(watched, 120);
    ASSERT_EQ(result.mExit, 0) << "the watched replay ends the run by itself\n" << result.mStderr;
    EXPECT_NE(result.mStderr.find("The watched replay ended"), std::string::npos) << result.mStderr;
    const std::string text = ReadFile(report);
    EXPECT_GT(ReportField(text, "keyframes_matched"), 0) << text;
    EXPECT_EQ(ReportField(text, "keyframes_differed"), 0) << text;
    const std::map<int, sReportBike> bikes = ReportBikes(text);
    ASSERT_EQ(bikes.size(), rows.size()) << text;
    for (const auto& [slot, row] : rows)
        EXPECT_EQ(bikes.at(slot).mPosition, row.mPosition) << "slot " << slot;
}

} // namespace
