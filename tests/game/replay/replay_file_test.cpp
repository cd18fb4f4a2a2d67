// Saved replays: the race's replay kept under a name, listed newest first in pages, and read back to be
// watched with the race set up as it was recorded.
#include "replay_race_scene.h"

#include "../../scratch_folder.h"

#include "data/game_tables.h"
#include "data/player_game_data.h"
#include "game/flow/cheats.h"
#include "game/flow/game_flags.h"
#include "game/race/race_load.h"
#include "game/replay/replay_files.h"
#include "game/replay/replay_recording.h"
#include "game/replay/replay_viewer.h"
#include "game/settings/career_settings.h"
#include "game/settings/detail_settings.h"
#include "game/settings/game_settings.h"
#include "scripting/lua_state.h"
#include "storage/data_files/data_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace ReplayTest
{
namespace
{

namespace fs = std::filesystem;

class ReplayFileTest : public ReplayRace
{
protected:
    void SetUp() override
    {
        ReplayRace::SetUp();
        // A folder of each case's own: the list's cases count what the folder holds.
        mFolder = MakeScratchFolder(std::string("replay_file_test/") +
                                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        mReplay.SetFolder(mFolder.string() + "/");
        VesRegisterFactory(&mReplay);
        DataFiles::ResetDataFileState();
    }
    void TearDown() override
    {
        gSeason = 1;
        ReplayRace::TearDown();
    }
    std::vector<std::string> Page(bool older, const sReplayListEntry& reference, bool& before, bool& after)
    {
        sReplayListEntry list[kReplayListSize];
        const int n = ListReplays(list, kReplayListSize, older, reference, before, after);
        std::vector<std::string> names;
        for (int i = 0; i < n; ++i)
            names.push_back(list[i].mName);
        mLast = n > 0 ? list[n - 1] : sReplayListEntry{};
        mFirst = n > 0 ? list[0] : sReplayListEntry{};
        return names;
    }

    fs::path mFolder;
    WinFileFactory mReplay{"replay", 4096};
    WinFileFactory mScripts{"data", 4096}; ///< The game's own scripts, for the bike models
    sReplayListEntry mFirst, mLast;
};

TEST_F(ReplayFileTest, ASavedReplayReadsBackWithItsRace)
{
    Build(4, 1, true);
    RunToFrame(400);
    EXPECT_TRUE(CheckReplayFolderWritable());
    for (const char* bad : {"", "..", "a/b", "x|y"})
        EXPECT_FALSE(SaveReplay(bad)) << bad;
    // What changes the simulation is kept with the replay and set again for the watched race.
    sGameSettings& settings = gGameSettings;
    settings.mPitLaneStart.Set(true);
    settings.mRollingStart.Set(true);
    settings.mAiCatchUp.Set(false);
    RenderCheats()[eCheat::Turbo].Set(true);
    ASSERT_TRUE(SaveReplay("Oval run"));
    settings.mPitLaneStart.Set(false);
    settings.mRollingStart.Set(false);
    settings.mAiCatchUp.Set(true);
    RenderCheats()[eCheat::Turbo].Set(false);
    ChosenCheats()[eCheat::Turbo].Set(false);
    EXPECT_TRUE(ReplayExists("oval RUN"));
    EXPECT_EQ(fs::file_size(mFolder / "Replay" / "Oval run" / "buffer"), 6u + 27288u);

    gGameSettings.mNumLaps.SetClamped(9);
    const char* message = nullptr;
    ASSERT_TRUE(LoadReplay("Oval run", message));
    EXPECT_TRUE(IsWatchingSavedReplay());
    EXPECT_EQ(gGameSettings.mNumLaps.Value(), 1);
    EXPECT_TRUE(settings.mPitLaneStart.Value());
    EXPECT_TRUE(settings.mRollingStart.Value());
    EXPECT_FALSE(settings.mAiCatchUp.Value());
    EXPECT_TRUE(ChosenCheats().On(eCheat::Turbo));
    settings.mPitLaneStart.Set(false);
    settings.mRollingStart.Set(false);
    settings.mAiCatchUp.Set(true);
    ChosenCheats()[eCheat::Turbo].Set(false);
    EXPECT_EQ(CompetitorBlock(0).mType.Get(), eBikeType::Human);
    EXPECT_EQ(CompetitorBlock(5).mType.Get(), eBikeType::Off); // past the bike count
    RestoreWatchedReplay();
    EXPECT_TRUE(IsWatchingSavedReplay()); // the buffer took the recording back

    // A circuit's replay from another season is refused with its message.
    gSeason = 2;
    EXPECT_FALSE(LoadReplay("Oval run", message));
    ASSERT_NE(message, nullptr);
    EXPECT_FALSE(IsWatchingSavedReplay());

    EXPECT_TRUE(DeleteReplay("Oval run"));
    EXPECT_FALSE(ReplayExists("Oval run"));
    EXPECT_FALSE(LoadReplay("Oval run", message));
}

// Saved before its second keyframe, a replay read back knows no frame after its only keyframe: watched, it
// still plays its steps to the end, stands at the end of its progress and leaves the race there.
TEST_F(ReplayFileTest, AReplaySavedBeforeItsSecondKeyframeEndsWhenWatched)
{
    Build(2, 1, true);
    SetReplayKeyframeInterval(3600);
    RunToFrame(200);
    const cReplayBuffer& buffer = RaceReplayBuffer();
    ASSERT_NE(buffer.FirstKeyframe(), cReplayBuffer::kNone);
    ASSERT_EQ(buffer.FirstKeyframe(), buffer.LastKeyframe());
    EXPECT_TRUE(CheckReplayFolderWritable());
    ASSERT_TRUE(SaveReplay("Early"));
    const char* message = nullptr;
    ASSERT_TRUE(LoadReplay("Early", message));
    // The watched race takes the recording back from the file, as its set-up does, and plays it.
    RestoreWatchedReplay();
    for (int i = 0; i < 2000 && !(GameFlags & kGameFlagLeaving); ++i)
        Update();
    EXPECT_TRUE(GameFlags & kGameFlagLeaving) << "the watched replay never ended";
    EXPECT_EQ(gRaceState.mFrame, 200); // where the recording ends
    EXPECT_EQ(buffer.mCheck.mDiffered, 0);
    EXPECT_TRUE(DeleteReplay("Early"));
}

// A saved replay whose recording cannot be taken back (its record of where the keyframes lie damaged on
// disk) is refused as it is chosen, before any race is set up for it: the list stays, with nothing to
// watch, instead of a live race standing on its grid. The file is kept.
TEST_F(ReplayFileTest, AReplayWithADamagedRecordingIsRefusedWhenChosen)
{
    Build(3, 1, true);
    SetReplayKeyframeInterval(300);
    RunToFrame(900);
    ASSERT_TRUE(CheckReplayFolderWritable());
    sReplayStateRecord saved;
    RaceReplayBuffer().SaveState(saved);
    ASSERT_NE(saved.mFirst, saved.mLast);
    struct sDamage
    {
        const char* mWhat;
        sReplayStateRecord mRecord;
    };
    sReplayStateRecord lastIsFirst = saved;
    lastIsFirst.mLast = saved.mFirst;
    sReplayStateRecord smaller = saved;
    smaller.mCapacity = saved.mCapacity / 2;
    for (const sDamage& damage : {sDamage{"zeroed", sReplayStateRecord{}}, sDamage{"last is first", lastIsFirst},
                                  sDamage{"other size", smaller}})
    {
        SCOPED_TRACE(damage.mWhat);
        ASSERT_TRUE(SaveReplay("Damaged"));
        {
            // The main file: the data-file header, then the replay's own header, whose record follows its
            // first word.
            std::fstream file(mFolder / "Replay" / "Damaged" / "buffer",
                              std::ios::in | std::ios::out | std::ios::binary);
            file.seekp(6 + std::streamoff(offsetof(sReplayHeader, mState)));
            file.write(reinterpret_cast<const char*>(&damage.mRecord), sizeof(damage.mRecord));
        }
        const char* message = nullptr;
        EXPECT_FALSE(LoadReplay("Damaged", message));
        EXPECT_FALSE(IsWatchingSavedReplay());
        EXPECT_TRUE(ReplayExists("Damaged"));
        EXPECT_TRUE(DeleteReplay("Damaged"));
    }
}

// A replay whose keyframes are in place but whose first one does not fit the race set up for it cannot
// start: the race is left at once, back to the list, and no live race is run in the replay's place.
TEST_F(ReplayFileTest, AWatchedReplayThatCannotStartLeavesTheRace)
{
    Build(3, 1, true);
    SetReplayKeyframeInterval(300);
    RunToFrame(900);
    ASSERT_TRUE(CheckReplayFolderWritable());
    ASSERT_TRUE(SaveReplay("Unplayable"));
    const char* message = nullptr;
    ASSERT_TRUE(LoadReplay("Unplayable", message));
    RestoreWatchedReplay();
    // The first keyframe's body, after its header, no longer holds a race.
    cReplayBuffer& buffer = RaceReplayBuffer();
    const std::span<uint8_t> memory = buffer.Memory();
    std::fill_n(memory.begin() + buffer.FirstKeyframe() + kKeyframeHeaderBytes, 64, uint8_t(0));
    const int32_t frame = gRaceState.mFrame;
    for (int i = 0; i < 5 && !(GameFlags & kGameFlagLeaving); ++i)
        Update();
    EXPECT_TRUE(GameFlags & kGameFlagLeaving);
    EXPECT_FALSE(GameFlags & kGameFlagReplay);
    EXPECT_LE(gRaceState.mFrame, frame + 1);
    EXPECT_TRUE(DeleteReplay("Unplayable"));
}

// A replay saved by the release before the lean keyframe layout (a 3-bike race on the test oval, 4
// keyframes 300 frames apart, saved at frame 950): it is still read and watched to its end, every
// keyframe met by the race simulated again. The companion is kept without its trailing zeros.
TEST_F(ReplayFileTest, AReplaySavedInTheOlderKeyframeLayoutIsWatchedToItsEnd)
{
    mScript = [this](int32_t frame, Input& input) { SteadyRider(frame, input); };
    Build(3, 1, true);
    const fs::path from = fs::path(KORVAN_TEST_FIXTURES) / "replay_v11";
    const fs::path to = mFolder / "Replay" / "Older";
    fs::create_directories(to);
    fs::copy_file(from / "buffer", to / "buffer");
    std::ifstream in(from / "buffer_trimmed", std::ios::binary);
    std::vector<char> companion((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(companion.size(), 6u);
    companion.resize(6 + RaceReplayBuffer().Capacity(), 0);
    std::ofstream(to / "buffer_", std::ios::binary).write(companion.data(), std::streamsize(companion.size()));

    const char* message = nullptr;
    ASSERT_TRUE(LoadReplay("Older", message));
    RestoreWatchedReplay();
    const cReplayBuffer& buffer = RaceReplayBuffer();
    int keyframes = 0;
    for (uint32_t k = buffer.FirstKeyframe(); k != cReplayBuffer::kNone; k = buffer.Offset(buffer.Header(k).mNext))
        ++keyframes;
    EXPECT_EQ(keyframes, 4);
    for (int i = 0; i < 4000 && !(GameFlags & kGameFlagLeaving); ++i)
        Update();
    EXPECT_TRUE(GameFlags & kGameFlagLeaving) << "the watched replay never ended";
    EXPECT_EQ(gRaceState.mFrame, 910); // where the race headed for its results
    EXPECT_EQ(buffer.mCheck.mDiffered, 0) << "first at frame " << buffer.mCheck.mFirstDifferentFrame;
    EXPECT_EQ(buffer.mCheck.mMatched, keyframes - 1);
}

// A race from the menus puts the player at the back of the grid and takes the rider's options from the
// profile there; the grid places count in the simulation. A new run that watches the replay straight from
// the command line must race that grid again, not complete it as a command-line grid of its own.
TEST_F(ReplayFileTest, AReplayWatchedStraightFromTheCommandLineKeepsTheGridAsRaced)
{
    Build(4, 1, true);
    const int places[] = {3, 0, 1, 2};
    const char* names[][2] = {
        {"Ola Brant", "Brant"}, {"Ivo Castel", "Castel"}, {"Uma Dorn", "Dorn"}, {"Eli Fenn", "Fenn"}};
    for (int slot = 0; slot < 4; ++slot)
    {
        CompetitorBlock(slot).mPos.SetClamped(places[slot]);
        FindSurname(CompetitorBlock(slot), names[slot][0], false);
    }
    PlayerGameData& player = CompetitorBlock(0);
    player.mManualGears.Set(true);
    player.mPowerslideSensitivity.SetClamped(9);
    RunToFrame(200);
    EXPECT_TRUE(CheckReplayFolderWritable());
    ASSERT_TRUE(SaveReplay("Menu race"));

    // The new run's blocks are its own until the replay is read.
    for (int slot = 0; slot < 4; ++slot)
    {
        CompetitorBlock(slot).mPos.SetClamped(slot);
        FindSurname(CompetitorBlock(slot), "", false);
    }
    player.mManualGears.Set(false);
    player.mPowerslideSensitivity.SetClamped(4);
    const char* message = nullptr;
    ASSERT_TRUE(LoadReplay("Menu race", message));
    CompleteCommandLineGrid(mRace->mTrackId);
    for (int slot = 0; slot < 4; ++slot)
    {
        EXPECT_EQ(CompetitorBlock(slot).mPos.Value(), places[slot]) << slot;
        EXPECT_STREQ(CompetitorBlock(slot).mFullName.Text(), names[slot][0]) << slot;
        EXPECT_STREQ(ShortName(CompetitorBlock(slot)), names[slot][1]) << slot;
    }
    EXPECT_TRUE(player.mManualGears.Value());
    EXPECT_EQ(player.mPowerslideSensitivity.Value(), 9);
    EXPECT_EQ(player.PlayerPort(), 0);
    EXPECT_TRUE(DeleteReplay("Menu race"));
}

// Each grid slot rides its own bike model (its handling, gearbox and engine) and may ride through the
// others; a new run's blocks know neither until the replay is read. The detail setting that thins a field
// on a slow machine leaves a watched replay's grid whole, as its keyframes hold every bike.
TEST_F(ReplayFileTest, AWatchedReplayRidesEverySlotsOwnBikeModelAndTheWholeGrid)
{
    mScripts.SetFolder(std::string(KORVAN_SOURCE_DIR) + "/assets/scripts/");
    VesRegisterFactory(&mScripts);
    Scripting::SetScriptLookupHook([](const char* name) {
        const std::string path = std::string("data|") + name + ".lua";
        return std::make_unique<Scripting::LuaScript>(path.c_str());
    });
    ASSERT_TRUE(LoadBikeModels());
    const char* models[] = {"kv_b2", "ex_a1", "kv_d3", "ex_c4", "kv_a1", "ex_b2",
                            "kv_c1", "ex_a3", "kv_b4", "ex_c2", "kv_d1", "ex_b1"};
    constexpr int kBikes = 12;
    Build(kBikes, 1, true);
    for (int slot = 0; slot < kBikes; ++slot)
    {
        CompetitorBlock(slot).mBikeModel.SetText(models[slot]);
        CompetitorBlock(slot).mMeshName.SetText(models[slot]);
        CompetitorBlock(slot).mGhosted.Set(slot == 5);
    }
    RunToFrame(120);
    EXPECT_TRUE(CheckReplayFolderWritable());
    ASSERT_TRUE(SaveReplay("Mixed grid"));

    // The new run, on a slow machine's detail: 1 human and 9 of the 11 computer riders would race.
    IntTweakVariable& maxBikes = gDetailSettings.mMaxBikes;
    const int32_t shippedMaxBikes = maxBikes.Value();
    maxBikes.SetClamped(10);
    for (int slot = 0; slot < kBikes; ++slot)
    {
        CompetitorBlock(slot).mBikeModel.SetText("");
        CompetitorBlock(slot).mMeshName.SetText("none");
        CompetitorBlock(slot).mGhosted.Set(false);
    }
    EXPECT_EQ(AllowedAiBikes(), 9);
    const char* message = nullptr;
    ASSERT_TRUE(LoadReplay("Mixed grid", message));
    EXPECT_GE(AllowedAiBikes(), kBikes - 1);
    for (int slot = 0; slot < kBikes; ++slot)
    {
        const PlayerGameData& block = CompetitorBlock(slot);
        EXPECT_STREQ(block.mBikeModel.Text(), models[slot]) << slot;
        // The model the race load gives the slot's bike.
        const BikeModelData* model = GetBikeModelData(FindBikeModelIndex(block.mBikeModel.Text()));
        ASSERT_NE(model, nullptr) << slot;
        EXPECT_STREQ(model->mKey.Text(), models[slot]) << slot;
        EXPECT_STREQ(block.mMeshName.Text(), models[slot]) << slot;
        EXPECT_EQ(block.mGhosted.Value(), slot == 5) << slot;
    }

    // A record written before the model was kept has zeros there: the slot rides the model its mesh
    // names, and a mesh that names no model leaves the block's own.
    sPackedPlayer older;
    PackPlayerGameData(CompetitorBlock(3), older);
    std::fill(std::begin(older.mBikeModel), std::end(older.mBikeModel), '\0');
    older.mGhosted = 0;
    ASSERT_TRUE(AssignPlayerGameData(CompetitorBlock(3), older));
    EXPECT_STREQ(CompetitorBlock(3).mBikeModel.Text(), "ex_c4");
    CopySavedText(older.mMeshNames[0], "none");
    ASSERT_TRUE(AssignPlayerGameData(CompetitorBlock(3), older));
    EXPECT_STREQ(CompetitorBlock(3).mBikeModel.Text(), "");
    // A model key with path syntax makes the record unusable.
    CopySavedText(older.mBikeModel, "../kv_a1");
    EXPECT_FALSE(IsPackedPlayerUsable(older));

    // Once the watched race has run and is left, the next race is the player's own and thinned again.
    RestoreWatchedReplay();
    StartWatchingSavedReplay();
    LeaveWatchedReplay();
    EXPECT_FALSE(IsWatchingSavedReplay());
    ResetReplayViewer();
    EXPECT_EQ(AllowedAiBikes(), 9);

    maxBikes.SetClamped(shippedMaxBikes);
    EXPECT_TRUE(DeleteReplay("Mixed grid"));
    for (int slot = 0; slot < kBikes; ++slot)
        CompetitorBlock(slot).mGhosted.Set(false);
    ClearGameTables();
    Scripting::SetScriptLookupHook(nullptr);
}

TEST_F(ReplayFileTest, TenReplaysListNewestFirstInPagesOfEight)
{
    const auto now = fs::file_time_type::clock::now();
    for (int i = 0; i < 10; ++i)
    {
        const fs::path folder = mFolder / "Replay" / ("r" + std::to_string(i));
        fs::create_directories(folder);
        // r0 is the oldest; r8 and r9 share a time stamp and go by name.
        fs::last_write_time(folder, now - std::chrono::hours(10 - std::min(i, 8)));
    }
    fs::create_directories(mFolder / "Replay" / std::string(45, 'n')); // too long for an entry
    bool before = false, after = false;
    // The first page: the ones just older than "now".
    EXPECT_EQ(Page(true, sReplayListEntry{}, before, after),
              (std::vector<std::string>{"r9", "r8", "r7", "r6", "r5", "r4", "r3", "r2"}));
    EXPECT_TRUE(after);
    const sReplayListEntry first = mFirst;
    EXPECT_EQ(Page(true, mLast, before, after), (std::vector<std::string>{"r1", "r0"}));
    EXPECT_TRUE(before);
    EXPECT_FALSE(after);
    // Back from the older page's first entry: the same first page.
    EXPECT_EQ(Page(false, mFirst, before, after),
              (std::vector<std::string>{"r9", "r8", "r7", "r6", "r5", "r4", "r3", "r2"}));
    EXPECT_STREQ(mFirst.mName, first.mName);
    EXPECT_EQ(CountReplays(), 11);
}

TEST_F(ReplayFileTest, AnUnwritableFolderTurnsSavingOffAndWarnsOnce)
{
    // A plain file where the replay folder should be: nothing can be made inside it.
    const fs::path blocked = mFolder / "blocked";
    {
        std::ofstream(blocked) << "x";
    }
    mReplay.SetFolder(blocked.string() + "/");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(CheckReplayFolderWritable());
    EXPECT_FALSE(CheckReplayFolderWritable()) << "the next race checks again";
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(ReplaysCanBeSaved());
    // The warning box, unattended, is one line on stderr.
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;

    mReplay.SetFolder(mFolder.string() + "/");
    EXPECT_TRUE(CheckReplayFolderWritable());
    EXPECT_TRUE(ReplaysCanBeSaved());
}

} // namespace
} // namespace ReplayTest
