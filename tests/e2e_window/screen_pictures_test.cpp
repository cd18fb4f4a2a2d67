// Pictures of the screens that no race shows by itself yet, drawn by the real game in a window at two
// sizes: the test shows each screen from inside the running game and takes a screenshot of it. The
// pictures go to screen_pictures/ in the build folder, to be looked at.
#include "../e2e/in_process_game.h"
#include "../e2e/window_program.h"

#include "game/flow/game_state.h"
#include "game/render/screenshot.h"
#include "screens/framework/busy_screens.h"
#include "screens/framework/name_entry_screen.h"
#include "screens/framework/screen_stack.h"
#include "screens/race_end/race_results_screen.h"
#include "screens/replay/spectator_panel.h"

#include <atomic>
#include <regex>

namespace
{

using namespace KorvanTest;

// In the child: what the command thread asks the game's own thread to show.
std::atomic<int> gPending{0};
// Kept apart from the screen to show, so that a close still waiting for a slow step is not lost to the
// next show, which it must come before.
std::atomic<bool> gClosePending{false};
GameStateFn gRaceUpdate = nullptr;

class cWatchedSession : public ISpectatedSession
{
public:
    bool RacersLeft() const override { return true; }
    bool LocalHosts() const override { return false; }
    int32_t LeaderLap() const override { return 205; }
    int32_t LapCount() const override { return 5; }
    int32_t SecondsLeft() const override { return -1; }
};
cWatchedSession gSession;

enum eShow : int
{
    kNothing,
    kNameEntry,
    kSaveWarning,
    kUpdateEntries,
    kSpectator,
    kRaceResults,
};

void ShowPending()
{
    if (gClosePending.exchange(false))
        for (int32_t layer = ScreenLayer::kMenu; layer < ScreenLayer::kCount; ++layer)
            CloseScreenLayer(layer, true);
    switch (gPending.exchange(kNothing))
    {
    case kNameEntry: {
        sNameEntryData data;
        data.mTitle = "SAVE THE REPLAY AS REPLAY ASHFORD 01";
        data.mText = "Tor Halden";
        data.mMaxChars = 16;
        ShowNameEntry(data, nullptr);
        break;
    }
    case kSaveWarning: ShowSaveWarning(AlertText("Saving your profile. Please do not switch off."), nullptr, 0); break;
    case kUpdateEntries: ShowUpdateEntries(AlertText("Looking for saved replays...")); break;
    case kSpectator:
        SetSpectatedSession(&gSession);
        ShowSpectatorPanel();
        break;
    case kRaceResults: ShowRaceResults(&NoScreenCallback); break;
    default: break;
    }
}

// The race's own update runs as itself, so that it steps the race and follows its screens (a dimming
// screen's backdrop hides the HUD) as it would without this hook.
void UpdateAndShow()
{
    if (gRaceUpdate)
    {
        GameUpdateFn = gRaceUpdate;
        gRaceUpdate();
        if (GameUpdateFn != gRaceUpdate)
            return; // the race moved the game on: the hook goes with it
        GameUpdateFn = &UpdateAndShow;
    }
    ShowPending();
}

void Command(const char* line)
{
    const std::string command = line;
    if (command == "hook")
    {
        gRaceUpdate = GameUpdateFn;
        GameUpdateFn = &UpdateAndShow;
    }
    else if (command == "shot")
        RequestScreenshot();
    else if (command == "show name_entry")
        gPending = kNameEntry;
    else if (command == "show save_warning")
        gPending = kSaveWarning;
    else if (command == "show update_entries")
        gPending = kUpdateEntries;
    else if (command == "show spectator")
        gPending = kSpectator;
    else if (command == "show race_results")
        gPending = kRaceResults;
    else if (command == "close")
        gClosePending = true;
}

class ScreenPicturesTest : public cInProcessGameTest
{
protected:
    void SetUp() override
    {
        cInProcessGameTest::SetUp();
        if (!getenv("DISPLAY"))
            GTEST_SKIP() << "no display";
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    }

    // Each screen in turn, over a race of `players` local players (one view each) at each size; the pictures
    // are named after the screen, the players beyond one and the size.
    void TakePictures(const std::vector<std::string>& screens, int players)
    {
        const fs::path pictures = fs::path(KORVAN_BINARY_DIR) / "screen_pictures";
        fs::create_directories(pictures);
        for (const auto& [width, height] : {std::pair{1024, 768}, std::pair{1920, 1080}})
        {
            std::vector<std::string> words = {"--unattended", "--verbose", "--quit-at=100000",
                                              "vmode/width=" + std::to_string(width),
                                              "vmode/height=" + std::to_string(height)};
            // The other players on the next grid slots, and one computer rider after them.
            for (int slot = 1; slot < players; ++slot)
                words.insert(words.end(),
                             {"gamedata/bike/" + std::to_string(slot) + "/type=human",
                              "gamedata/bike/" + std::to_string(slot) + "/player_number=" + std::to_string(slot)});
            words.push_back("gamedata/bike/" + std::to_string(players) + "/type=ai");
            TakePicturesOfOneRace(PlayerRace(words), screens,
                                  (players > 1 ? "_" + std::to_string(players) + "views_" : std::string("_")) +
                                      std::to_string(width) + "x" + std::to_string(height),
                                  pictures);
        }
    }

    void TakePicturesOfOneRace(const std::vector<std::string>& words, const std::vector<std::string>& screens,
                               const std::string& suffix, const fs::path& pictures)
    {
        const sRunning running = StartInProcess(words, &Command);
        ASSERT_GT(running.mPid, 0);
        // The race has been set up once its replay recording has been sized; the pictures need no focus.
        ASSERT_TRUE(AwaitLog(running.mStderr, "calculated keyframe interval", 0, 180)) << ReadFile(running.mStderr);
        std::this_thread::sleep_for(std::chrono::seconds(3));
        Send("hook");
        for (const std::string& screen : screens)
        {
            ASSERT_TRUE(SendAwaiting("show " + screen, running.mStderr, "Screen shown")) << screen << "\n"
                                                                                         << ReadFile(running.mStderr);
            // After the entry transition; the list refresh closes itself after a second.
            const bool closesSoon = screen == "update_entries";
            std::this_thread::sleep_for(std::chrono::milliseconds(closesSoon ? 300 : 2500));
            const size_t before = ReadFile(running.mStderr).size();
            Send("shot");
            ASSERT_TRUE(AwaitLog(running.mStderr, "Screenshot written to", before)) << ReadFile(running.mStderr);
            std::smatch match;
            const std::string log = ReadFile(running.mStderr).substr(before);
            ASSERT_TRUE(std::regex_search(log, match, std::regex("Screenshot written to ([^\\n]+)")));
            fs::copy_file(match[1].str(), pictures / (screen + suffix + ".png"), fs::copy_options::overwrite_existing);
            Send("close");
            std::this_thread::sleep_for(std::chrono::seconds(1));
        }
        Send("quit");
        const sResult result = Finish(running, 60);
        EXPECT_EQ(result.mExit, 0) << result.mStderr;
    }
};

TEST_F(ScreenPicturesTest, TheNewScreensAreDrawnAtBothSizes)
{
    TakePictures({"name_entry", "save_warning", "update_entries", "spectator"}, 1);
}

// The results over the split views of two and of four players, which an unattended race never reaches.
TEST_F(ScreenPicturesTest, TheRaceResultsAreDrawnOverSplitViews)
{
    TakePictures({"race_results"}, 2);
    TakePictures({"race_results"}, 4);
}

} // namespace
