// Pictures of the screens that no race shows by itself yet, drawn by the real game in a window at two
// sizes: the test shows each screen from inside the running game and takes a screenshot of it. The
// pictures go to screen_pictures/ in the build folder, to be looked at.
#include "../e2e/in_process_game.h"
#include "../e2e/window_program.h"

#include "data/profile_slots.h"
#include "game/flow/game_state.h"
#include "game/race/race_state.h"
#include "game/season/running_season.h"
#include "game/season/season.h"
#include "screens/framework/busy_screens.h"
#include "screens/framework/name_entry_screen.h"
#include "screens/framework/screen_stack.h"
#include "screens/race_end/champ_standings_screen.h"
#include "screens/race_end/qualify_monitor_screen.h"
#include "screens/race_end/race_results_screen.h"
#include "screens/race_end/starting_grid_screen.h"
#include "screens/replay/spectator_panel.h"

#include <array>
#include <atomic>
#include <cstdio>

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
    kChampStandings,
    kStartingGrid,
    kQualifyMonitor,
};

// A championship season two rounds in, its second race just awarded, with the race's bikes ridden by the
// player and the field in qualifying order.
void RunSeasonOnThisRace()
{
    ProfileSlot& slot = GetProfileSlot(0);
    if (slot.mState == eSlotState::Empty)
    {
        slot.mProfile.Reset();
        std::snprintf(slot.mProfile.mName, sizeof(slot.mProfile.mName), "Ann Vesta");
        slot.mState = eSlotState::Playing;
    }
    ChampionshipState& record = slot.mProfile.mChampionship;
    sSeasonStart start;
    start.mKind = eSeasonKind::Championship;
    start.mSeed = 4;
    start.mChallenges = false;
    ResetSeason(record, start);
    SkipRound(record, 0, 3, 2, 6000, false);
    EnsureQualifying(record, 0, 6000);
    std::array<sSessionResult, kStandingsEntries> race{};
    const int n = SimulateRace(record, 1, 0, 1, 2, 6000, race);
    RecordRaceAndAward(record, std::span(race.data(), size_t(n)), 0);
    sRunningSeason& running = RunningSeason();
    running.mActive = true;
    running.mKind = eSeasonKind::Championship;
    running.mProfileSlot = 0;
    running.mSession = eSeasonSession::Race;
    std::array<sSessionResult, kStandingsEntries> grid{};
    BuildGrid(record, 1, 0, grid);
    const cRace* current = CurrentRace();
    for (int i = 0; current && i < current->mBikes.Count(); ++i)
    {
        const cRaceBike& bike = current->mBikes.Bike(i);
        running.mBlocks[bike.GameData().mSlot] = grid[size_t(bike.mProgress.mGridIndex)];
    }
}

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
    case kChampStandings:
        RunSeasonOnThisRace();
        ShowChampStandings(&NoScreenCallback);
        break;
    case kStartingGrid:
        RunSeasonOnThisRace();
        ShowStartingGrid();
        break;
    case kQualifyMonitor: ShowQualifyMonitor(); break;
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
        // A slow machine may still be loading the race, whose own update then replaces the hook: it goes
        // on the race's update once that is installed.
        for (int wait = 0; wait < 18000 && !IsRaceUpdate(GameUpdateFn); ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        gRaceUpdate = GameUpdateFn;
        GameUpdateFn = &UpdateAndShow;
        std::fprintf(stderr, "The screens are hooked on the race\n");
    }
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
    else if (command == "show champ_standings")
        gPending = kChampStandings;
    else if (command == "show starting_grid")
        gPending = kStartingGrid;
    else if (command == "show qualify_monitor")
        gPending = kQualifyMonitor;
    else if (command == "close")
        gClosePending = true;
}

// Keys for the game's keyboard, and the screens to show.
void KeysAndCommands(const char* line)
{
    KeyInGame(line);
    Command(line);
}

// The width and height a saved picture's header gives, as "WxH".
std::string PictureSize(const std::string& name)
{
    const std::string bytes = ReadFile(fs::path(KORVAN_BINARY_DIR) / "screen_pictures" / name);
    if (bytes.size() < 24)
        return "unreadable";
    const auto word = [&](size_t at) {
        return (uint32_t(uint8_t(bytes[at])) << 24) | (uint32_t(uint8_t(bytes[at + 1])) << 16) |
               (uint32_t(uint8_t(bytes[at + 2])) << 8) | uint32_t(uint8_t(bytes[at + 3]));
    };
    return std::to_string(word(16)) + "x" + std::to_string(word(20));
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
    void TakePictures(const std::vector<std::string>& screens, int players, int computerRiders = 1)
    {
        for (const auto& [width, height] : {std::pair{1024, 768}, std::pair{1920, 1080}})
        {
            std::vector<std::string> words = SizeWords(width, height);
            words.push_back("--quit-at=100000");
            // The other players on the next grid slots, and the computer riders after them.
            for (int slot = 1; slot < players; ++slot)
                words.insert(words.end(),
                             {"gamedata/bike/" + std::to_string(slot) + "/type=human",
                              "gamedata/bike/" + std::to_string(slot) + "/player_number=" + std::to_string(slot)});
            for (int slot = players; slot < players + computerRiders; ++slot)
                words.push_back("gamedata/bike/" + std::to_string(slot) + "/type=ai");
            TakePicturesOfOneRace(PlayerRace(words), screens,
                                  (players > 1 ? "_" + std::to_string(players) + "views_" : std::string("_")) +
                                      std::to_string(width) + "x" + std::to_string(height));
        }
    }

    /// The game's words for a window of that size.
    static std::vector<std::string> SizeWords(int width, int height)
    {
        std::vector<std::string> words = {"--unattended", "--verbose", "vmode/width=" + std::to_string(width),
                                          "vmode/height=" + std::to_string(height)};
        // A window with its frame cannot hold the whole desktop, which the game then shrinks to the next
        // standard size: the desktop's own size is asked of the full screen.
        if (width == 1920)
            words.push_back("vmode/windowed=off");
        return words;
    }

    void TakePicturesOfOneRace(const std::vector<std::string>& words, const std::vector<std::string>& screens,
                               const std::string& suffix)
    {
        const sRunning running = StartInProcess(words, &Command);
        ASSERT_GT(running.mPid, 0);
        // The race has been set up once its replay recording has been sized; the pictures need no focus.
        ASSERT_TRUE(AwaitLog(running.mStderr, "calculated keyframe interval", 0, 180)) << ReadFile(running.mStderr);
        ASSERT_TRUE(SendAwaiting("hook", running.mStderr, "The screens are hooked on the race"))
            << ReadFile(running.mStderr);
        std::this_thread::sleep_for(std::chrono::seconds(2));
        for (const std::string& screen : screens)
        {
            ASSERT_TRUE(SendAwaiting("show " + screen, running.mStderr, "Screen shown")) << screen << "\n"
                                                                                         << ReadFile(running.mStderr);
            // After the entry transition; the list refresh closes itself after a second, and the grid stands
            // still for its first rows only until it starts scrolling them up under the title band.
            const int wait = screen == "update_entries" ? 300 : screen == "starting_grid" ? 1000 : 2500;
            std::this_thread::sleep_for(std::chrono::milliseconds(wait));
            SavePicture(running.mStderr, screen + suffix + ".png");
            EXPECT_EQ(PictureSize(screen + suffix + ".png"), suffix.substr(suffix.rfind('_') + 1)) << screen;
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

// A season's screens over a race of a full field: the race's results, the standings after its second round,
// the grid with its qualifying times, and the qualifying monitor.
TEST_F(ScreenPicturesTest, TheSeasonsScreensAreDrawnAtBothSizes)
{
    TakePictures({"race_results", "champ_standings", "starting_grid", "qualify_monitor"}, 1, 19);
}

// The sign-on with two panels: the keyboard's player has made and taken the profile Rider, whose row the
// pad's panel, moved up to the guest, draws as taken.
TEST_F(ScreenPicturesTest, TheSignOnDrawsAProfileAnotherPanelTookAtBothSizes)
{
    if (!SoftwarePadsWork())
        GTEST_SKIP() << "software pads need SDL 2.24";
    for (const auto& [width, height] : {std::pair{1024, 768}, std::pair{1920, 1080}})
    {
        const sRunning running = StartInProcess(SizeWords(width, height), &KeysAndCommands);
        ASSERT_GT(running.mPid, 0);
        const auto log = [&] { return ReadFile(running.mStderr); };
        const auto key = [&](const char* name, const char* outcome) {
            const bool seen = SendAwaiting(std::string("key ") + name, running.mStderr, outcome);
            std::this_thread::sleep_for(std::chrono::milliseconds(700));
            return seen;
        };
        ASSERT_TRUE(AwaitLog(running.mStderr, "Title shown", 0, 180)) << log();
        ASSERT_TRUE(key("Return", "Entered the menus")) << log();
        ASSERT_TRUE(AwaitLog(running.mStderr, "Screen shown on layer 2", 0, 60)) << log();
        ASSERT_TRUE(SendAwaiting("plug", running.mStderr, "The software pad is open in the game")) << log();
        std::this_thread::sleep_for(std::chrono::seconds(1));
        ASSERT_TRUE(PressPadAwaiting("a", running.mStderr, "Sign-on: port 1 joined")) << log();
        ASSERT_TRUE(key("Return", "Sign-on: port 0 joined")) << log();
        ASSERT_TRUE(key("Return", "Screen shown on layer 4")) << log(); // the name entry
        ASSERT_TRUE(key("Return", "Sign-on: created the profile Rider")) << log();
        ASSERT_TRUE(AwaitLog(running.mStderr, "Sign-on: the profile list holds 1", 0)) << log();
        std::this_thread::sleep_for(std::chrono::seconds(1));
        ASSERT_TRUE(key("Return", "Sign-on: port 0 ready")) << log();
        ASSERT_TRUE(PressPadAwaiting("dpup", running.mStderr, "Menu selection moves to item 1")) << log();
        std::this_thread::sleep_for(std::chrono::seconds(1));
        const std::string size = std::to_string(width) + "x" + std::to_string(height);
        SavePicture(running.mStderr, "signon_taken_" + size + ".png");
        EXPECT_EQ(PictureSize("signon_taken_" + size + ".png"), size);
        Send("quit");
        const sResult result = Finish(running, 60);
        EXPECT_EQ(result.mExit, 0) << result.mStderr;
    }
}

} // namespace
