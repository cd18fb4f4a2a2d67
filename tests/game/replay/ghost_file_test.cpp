// A time trial with a profile: its best lap is stored as the profile's ghost of the track, and the next
// time trial there rides it as the ghost bike.
#include "replay_race_scene.h"

#include "../../scratch_folder.h"

#include "data/profile_slots.h"
#include "game/replay/ghost_laps.h"
#include "game/replay/replay_files.h"
#include "game/replay/replay_recording.h"
#include "storage/data_files/data_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

namespace ReplayTest
{
namespace
{

class GhostFileTest : public ReplayRace
{
protected:
    void SetUp() override
    {
        ReplayRace::SetUp();
        // A folder per case: a case's ghost files and their backups would otherwise be read by the next.
        mFolder =
            MakeScratchFolder("ghost_file_test") / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::create_directories(mFolder);
        mSave.SetFolder(mFolder.string() + "/");
        VesRegisterFactory(&mSave);
        DataFiles::ResetDataFileState();
        const char* names[kMaxLocalPlayers] = {"Alpha", nullptr, nullptr, nullptr};
        ASSERT_EQ(CreateProfiles(names, nullptr, nullptr, eProfileLoadKind::Any), -1);
        SetCurrentProfileSlot(0);
        gGameSettings.mMode.Set(int(eGameMode::TimeTrial));
        mScript = [this](int32_t frame, Input& input) { SteadyRider(frame, input); };
    }
    void TearDown() override
    {
        gGameSettings.mMode.Set(int(eGameMode::QuickRace));
        ResetLocalPlayers(nullptr, nullptr);
        ReplayRace::TearDown();
    }
    /// Rides until the player has crossed the line that often.
    void RideCrossings(int crossings)
    {
        for (int i = 0, seen = 0; i < 20000 && seen < crossings; ++i)
        {
            Update();
            seen += Bike(0).mProgress.mLaps.mLineCrossed ? 1 : 0;
        }
    }
    std::filesystem::path GhostFile() const
    {
        return mFolder / "Player Alpha" / ("ghost" + std::to_string(mRace->mTrackId));
    }

    std::filesystem::path mFolder;
    WinFileFactory mSave{"save", 4096};
};

TEST_F(GhostFileTest, TheStoredBestLapRidesTheNextTimeTrial)
{
    Build(3, 3, false, true, eBikeType::Ghost);
    // No ghost file yet: an empty ghost, and the best lap may still be stored.
    EXPECT_EQ(ReplayGhostLapTime(), -1);
    // The lap from the lights is no ghost's; the first flying lap is.
    RideCrossings(3);
    const int32_t lap = ReplayGhostLapTime();
    ASSERT_GT(lap, 0);
    ASSERT_TRUE(GhostBestLapUnsaved());
    ASSERT_TRUE(SaveBestLapGhost());
    EXPECT_FALSE(GhostBestLapUnsaved());
    ASSERT_TRUE(std::filesystem::exists(GhostFile()));
    EXPECT_EQ(std::filesystem::file_size(GhostFile()), 6u + 1388u);

    // The next race's set-up.
    BudgetReplay(false);
    EXPECT_EQ(ReplayGhostLapTime(), lap);
    EXPECT_EQ(GhostBikeIndex(), 2);
    RideCrossings(1);
    Updates(30);
    EXPECT_TRUE(Bike(2).mEvents.mReplayDriven); // the stored lap rides from the line

    // A cleared ghost reads as none, without an error.
    ASSERT_TRUE(ClearCurrentGhost(mRace->mTrackId));
    BudgetReplay(false);
    EXPECT_EQ(ReplayGhostLapTime(), -1);
    EXPECT_FALSE(DataFiles::IsDataFileJobPending());
}

// A ghost lap stored by the release before the lean keyframe layout (a flying lap of this race, 733
// steps): it is read, and rides from the line through every keyframe to its last one, back at the line
// after a lap's steps. (A keyframe it could not read would end its ride there.) The companion is kept
// without its trailing zeros.
TEST_F(GhostFileTest, AGhostLapOfTheOlderKeyframeLayoutRidesItsLapAgain)
{
    Build(3, 3, false, true, eBikeType::Ghost);
    const std::filesystem::path from = std::filesystem::path(KORVAN_TEST_FIXTURES) / "ghost_v11";
    std::filesystem::create_directories(GhostFile().parent_path());
    std::filesystem::copy_file(from / "ghost", GhostFile());
    std::ifstream in(from / "ghost_trimmed", std::ios::binary);
    std::vector<char> companion((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(companion.size(), 6u);
    companion.resize(6 + kGhostReplayCapacity, 0);
    std::ofstream(GhostFile().string() + "_", std::ios::binary)
        .write(companion.data(), std::streamsize(companion.size()));

    BudgetReplay(false);
    ASSERT_EQ(ReplayGhostLapTime(), 733);
    RideCrossings(1);
    Update();
    ASSERT_TRUE(Bike(2).mEvents.mReplayDriven);
    const Vector3 start = Bike(2).mPose.mPosition;
    int steps = 1;
    for (; steps < 2000; ++steps)
    {
        Update();
        const cReplayBuffer* ghost = PlayingGhostBuffer();
        if (ghost != nullptr && ghost->AtLastKeyframe())
            break;
    }
    EXPECT_NEAR(steps, 733, 2);
    EXPECT_LT(Vector3Length(Bike(2).mPose.mPosition - start), 5.0f);
}

// Counts the damaged-file questions; each is answered "leave it".
class cCountedPrompts : public DataFiles::IDataFilePrompts
{
public:
    void AskAboutDamagedFile(const char*, const char*, void (*answer)(int32_t)) override
    {
        ++mQuestions;
        answer(1);
    }
    void ShowNotSaved(const char*, const char*, bool) override {}
    int mQuestions = 0;
};

TEST_F(GhostFileTest, AGhostLapOfAnOlderLayoutIsNoGhostAndTheNextBestLapReplacesIt)
{
    Build(3, 3, false, true, eBikeType::Ghost);
    // The ghost files of the track as a game of a layout older than those still read wrote them, read by
    // the race's set-up.
    const auto older = [](const std::filesystem::path& file, uint32_t size) {
        std::vector<char> bytes(6 + size, 0);
        bytes[0] = char(kOldestReplayFileVersion - 1);
        std::memcpy(&bytes[2], &size, 4);
        std::ofstream(file, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
    };
    older(GhostFile(), 1388);
    older(GhostFile().string() + "_", kGhostReplayCapacity);
    cCountedPrompts prompts;
    DataFiles::SetDataFilePrompts(&prompts);
    BudgetReplay(false);
    DataFiles::SetDataFilePrompts(nullptr);
    EXPECT_EQ(ReplayGhostLapTime(), -1);
    EXPECT_EQ(prompts.mQuestions, 0);
    EXPECT_FALSE(DataFiles::IsDataFileJobPending());

    // The race's best lap is stored in its place and rides the race after.
    RideCrossings(3);
    const int32_t lap = ReplayGhostLapTime();
    ASSERT_GT(lap, 0);
    ASSERT_TRUE(SaveBestLapGhost());
    std::ifstream in(GhostFile(), std::ios::binary);
    EXPECT_EQ(in.get(), kReplayFileVersion);
    BudgetReplay(false);
    EXPECT_EQ(ReplayGhostLapTime(), lap);
}

TEST(ReplayNames, PathSyntaxIsRefused)
{
    for (const char* name : {"", ".", "..", "a/b", "a\\b", "save|x", "a*", "../up"})
        EXPECT_FALSE(IsValidReplayName(name)) << name;
    EXPECT_FALSE(IsValidReplayName(std::string(40, 'x').c_str()));
    EXPECT_TRUE(IsValidReplayName("Ashford 2"));
}

} // namespace
} // namespace ReplayTest
