#include "storage/data_files/data_file.h"

#include "storage/files/folder/folder_factory.h"
#include "tweak/tweak.h"

#include "../../scratch_folder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

namespace fs = std::filesystem;
using namespace DataFiles;

std::vector<uint8_t> Bytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void Put(const fs::path& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Records the questions and notices, and answers the question as told.
class cPrompts : public IDataFilePrompts
{
public:
    void AskAboutDamagedFile(const char*, const char*, void (*answer)(int32_t)) override
    {
        ++mQuestions;
        answer(mAnswer);
    }
    void ShowNotSaved(const char*, const char*, bool) override { ++mNotices; }
    int mQuestions = 0;
    int mNotices = 0;
    int32_t mAnswer = 1;
};

struct sDone
{
    int mCalls = 0;
    eJobCode mCode = eJobCode::Done;
    bool mMissing = false;
};
sDone gDone;

void OnDone(const sJobResult& result)
{
    ++gDone.mCalls;
    gDone.mCode = result.mCode;
    gDone.mMissing = result.mMissing;
}

class DataFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mFolder = MakeScratchFolder("data_file_test") / std::to_string(mRun++);
        fs::create_directories(mFolder);
        mSave.SetFolder(mFolder.string() + "/");
        VesClearFactories();
        VesRegisterFactory(&mSave);
        SetDataFilePrompts(&mPrompts);
        ResetDataFileState();
        gDone = {};
    }
    void TearDown() override
    {
        SetDataFilePrompts(nullptr);
        ResetDataFileState();
        VesClearFactories();
    }
    // A read job over a 16-byte block, with a 32-byte companion when paired.
    bool Read(const char* path, bool paired = false, bool create = true, bool otherVersionIsMissing = false)
    {
        sDataFileJob job;
        job.mPath = path;
        job.mMain = mMain;
        job.mMainSize = sizeof mMain;
        job.mSecond = paired ? mSecond : nullptr;
        job.mSecondSize = paired ? sizeof mSecond : 0;
        job.mVersion = 7;
        job.mCompletion = OnDone;
        job.mCreateWhenMissing = create;
        job.mOtherVersionIsMissing = otherVersionIsMissing;
        return StartReadDataFile(job);
    }
    bool Write(const char* path, uint8_t fill, bool paired = false)
    {
        std::memset(mMain, fill, sizeof mMain);
        std::memset(mSecond, fill + 1, sizeof mSecond);
        return WriteDataFile(path, mMain, sizeof mMain, paired ? mSecond : nullptr, paired ? sizeof mSecond : 0, 7);
    }

    static inline int mRun = 0;
    fs::path mFolder;
    WinFileFactory mSave{"save", 4096};
    cPrompts mPrompts;
    uint8_t mMain[16] = {};
    uint8_t mSecond[32] = {};
};

TEST_F(DataFileTest, AFileIsAHeaderAndTheBlockAsItLies)
{
    ASSERT_TRUE(Write("save(noassert)|Player A/profile", 0xAB));
    const std::vector<uint8_t> bytes = Bytes(mFolder / "Player A" / "profile");
    ASSERT_EQ(bytes.size(), 6u + 16u); // the folder was made first
    EXPECT_EQ((std::vector<uint8_t>(bytes.begin(), bytes.begin() + 6)), (std::vector<uint8_t>{7, 0, 16, 0, 0, 0}));
    EXPECT_EQ(bytes[6], 0xAB);
    std::memset(mMain, 0, sizeof mMain);
    ASSERT_TRUE(Read("save(noassert)|player a/PROFILE")); // any case
    EXPECT_EQ(gDone.mCode, eJobCode::Done);
    EXPECT_EQ(mMain[15], 0xAB);
    EXPECT_EQ(mPrompts.mQuestions, 0);
}

TEST_F(DataFileTest, APairIsStampedWithItsCompanionsChecksum)
{
    ASSERT_TRUE(Write("save(noassert)|ghost3", 0x10, true));
    const std::vector<uint8_t> main = Bytes(mFolder / "ghost3");
    const std::vector<uint8_t> second = Bytes(mFolder / "ghost3_");
    ASSERT_EQ(second.size(), 6u + 32u);
    const uint32_t stamp = PairStamp(second.data() + 6, 32);
    EXPECT_EQ(main[6], 0x10);
    EXPECT_EQ(main[7] | main[8] << 8 | main[9] << 16, int(stamp));
    EXPECT_EQ(main[10], 0x10);
}

// Each damaged form of a file: with a good backup it reads without a question and the damaged bytes move
// aside; without one the question comes once and leaving it writes nothing more to that path.
TEST_F(DataFileTest, ADamagedFileReadsItsBackupOrAsksOnce)
{
    struct sCase
    {
        const char* mName;
        bool mPaired;
        void (*mDamage)(std::vector<uint8_t>& main, std::vector<uint8_t>& second);
    } const cases[] = {
        {"cut short", false, [](std::vector<uint8_t>& m, std::vector<uint8_t>&) { m.pop_back(); }},
        {"one byte longer", false, [](std::vector<uint8_t>& m, std::vector<uint8_t>&) { m.push_back(0); }},
        {"older version", false, [](std::vector<uint8_t>& m, std::vector<uint8_t>&) { m[0] = 6; }},
        {"size field", false, [](std::vector<uint8_t>& m, std::vector<uint8_t>&) { m[2] ^= 1; }},
        {"flipped stamp", true, [](std::vector<uint8_t>& m, std::vector<uint8_t>&) { m[8] ^= 0x40; }},
        {"companion changed", true, [](std::vector<uint8_t>&, std::vector<uint8_t>& s) { s[20] ^= 1; }},
        {"companion missing", true, [](std::vector<uint8_t>&, std::vector<uint8_t>& s) { s.clear(); }},
    };
    int at = 0;
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.mName);
        const std::string name = "file" + std::to_string(at++);
        const std::string path = "save(noassert)|" + name;
        const fs::path main = mFolder / name;
        const fs::path second = mFolder / (name + "_");
        ASSERT_TRUE(Write(path.c_str(), 1, c.mPaired));
        ASSERT_TRUE(Write(path.c_str(), 2, c.mPaired)); // the first becomes the backup
        std::vector<uint8_t> m = Bytes(main), s = c.mPaired ? Bytes(second) : std::vector<uint8_t>{};
        c.mDamage(m, s);
        Put(main, m);
        if (c.mPaired)
            s.empty() ? (void)fs::remove(second) : Put(second, s);
        mPrompts.mQuestions = 0;
        ASSERT_TRUE(Read(path.c_str(), c.mPaired));
        EXPECT_EQ(gDone.mCode, eJobCode::Done);
        EXPECT_EQ(mMain[0], 1); // the backup's data
        EXPECT_EQ(mPrompts.mQuestions, 0);
        EXPECT_EQ(Bytes(fs::path(main.string() + ".damaged")), m);

        // Now the backup is damaged too.
        Put(main, m);
        std::vector<uint8_t> bak = Bytes(main.string() + ".bak");
        bak.resize(3);
        Put(main.string() + ".bak", bak);
        mMain[0] = 9;
        mPrompts.mAnswer = 1;
        ASSERT_TRUE(Read(path.c_str(), c.mPaired));
        EXPECT_EQ(mPrompts.mQuestions, 1);
        EXPECT_EQ(gDone.mCode, eJobCode::DamagedLeftAlone);
        EXPECT_FALSE(Write(path.c_str(), 3, c.mPaired)); // left alone for the rest of the run
        EXPECT_EQ(Bytes(main), m);

        mPrompts.mAnswer = 0;
        ResetDataFileState();
        ASSERT_TRUE(Read(path.c_str(), c.mPaired));
        EXPECT_EQ(mPrompts.mQuestions, 2);
        EXPECT_EQ(gDone.mCode, eJobCode::Done); // overwritten with the data in memory
        EXPECT_EQ(Bytes(fs::path(main.string() + ".damaged")), m);
        ASSERT_TRUE(Read(path.c_str(), c.mPaired));
        EXPECT_EQ(mPrompts.mQuestions, 2);
        ResetDataFileState();
    }
}

TEST_F(DataFileTest, AMissingFileIsCreatedOnlyWhenItIsAbsent)
{
    std::memset(mMain, 5, sizeof mMain);
    ASSERT_TRUE(Read("save(noassert)|Player B/profile"));
    EXPECT_EQ(gDone.mCode, eJobCode::Done);
    EXPECT_TRUE(gDone.mMissing);
    EXPECT_EQ(Bytes(mFolder / "Player B" / "profile").size(), 22u);

    ASSERT_TRUE(Read("save(noassert)|ghost9", true, false));
    EXPECT_EQ(gDone.mCode, eJobCode::NotDone);
    EXPECT_TRUE(gDone.mMissing);
    EXPECT_FALSE(fs::exists(mFolder / "ghost9"));

    // A file that is there but cannot be opened is never overwritten.
    fs::create_directories(mFolder / "busy");
    ASSERT_TRUE(Read("save(noassert)|busy"));
    EXPECT_EQ(gDone.mCode, eJobCode::NotDone);
    EXPECT_FALSE(gDone.mMissing);
    EXPECT_TRUE(fs::is_directory(mFolder / "busy"));
    EXPECT_EQ(gDone.mCalls, 3);
}

TEST_F(DataFileTest, AFileOfAnotherVersionMayReadAsMissing)
{
    // Another version in the main file or in the companion alone: read as missing, without a question,
    // and left as it is; a good backup is still read.
    for (const char* name : {"main", "companion"})
    {
        SCOPED_TRACE(name);
        const std::string path = std::string("save(noassert)|") + name;
        const fs::path file = mFolder / (std::string(name) + (name[0] == 'c' ? "_" : ""));
        ASSERT_TRUE(Write(path.c_str(), 1, true));
        std::vector<uint8_t> bytes = Bytes(file);
        bytes[0] = 6;
        Put(file, bytes);
        ASSERT_TRUE(Read(path.c_str(), true, false, true));
        EXPECT_EQ(gDone.mCode, eJobCode::NotDone);
        EXPECT_TRUE(gDone.mMissing);
        EXPECT_EQ(mPrompts.mQuestions, 0);
        EXPECT_EQ(Bytes(file), bytes);

        ASSERT_TRUE(Write(path.c_str(), 2, true)); // the older pair is not kept as the backup
        EXPECT_FALSE(fs::exists(mFolder / (std::string(name) + ".bak")));
        Put(file, bytes);
        ASSERT_TRUE(Read(path.c_str(), true, false, true));
        EXPECT_EQ(gDone.mCode, eJobCode::NotDone);
    }
}

TEST_F(DataFileTest, TheSwitchesSkipWritesAndReads)
{
    TweakVariable* doSave = FindTweakVariable("load/do_save");
    TweakVariable* doLoad = FindTweakVariable("load/do_load");
    ASSERT_TRUE(doSave && doLoad);
    doSave->SetFromText("off");
    EXPECT_TRUE(Write("save(noassert)|settings", 1));
    EXPECT_FALSE(fs::exists(mFolder / "settings"));
    doSave->SetFromText("on");
    ASSERT_TRUE(Write("save(noassert)|settings", 1));
    doLoad->SetFromText("off");
    std::memset(mMain, 4, sizeof mMain);
    ASSERT_TRUE(Read("save(noassert)|settings"));
    EXPECT_EQ(gDone.mCode, eJobCode::Done);
    EXPECT_EQ(mMain[0], 4);
    doLoad->SetFromText("on");
}

// Writes that fail half way, as on a full disk (here a file size limit): the old files stay byte for
// byte, the jobs complete with code 1 and the notice shows once.
TEST_F(DataFileTest, AFailedWriteLeavesTheOldFilesAndTellsOnce)
{
    ASSERT_TRUE(Write("save(noassert)|settings", 1));
    ASSERT_TRUE(Write("save(noassert)|replay", 1, true));
    const std::vector<uint8_t> settings = Bytes(mFolder / "settings");
    const std::vector<uint8_t> replay = Bytes(mFolder / "replay_");

    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 20;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    std::memset(mMain, 8, sizeof mMain);
    sDataFileJob job;
    job.mMain = mMain;
    job.mMainSize = sizeof mMain;
    job.mVersion = 7;
    job.mCompletion = OnDone;
    job.mPath = "save(noassert)|settings";
    const bool first = StartSaveDataFile(job);
    job.mPath = "save(noassert)|replay";
    job.mSecond = mSecond;
    job.mSecondSize = sizeof mSecond;
    const bool second = StartSaveDataFile(job);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);

    EXPECT_FALSE(first);
    EXPECT_FALSE(second);
    EXPECT_EQ(gDone.mCalls, 2);
    EXPECT_EQ(gDone.mCode, eJobCode::NotDone);
    EXPECT_EQ(mPrompts.mNotices, 1);
    EXPECT_EQ(Bytes(mFolder / "settings"), settings);
    EXPECT_EQ(Bytes(mFolder / "replay_"), replay);
    for (const auto& entry : fs::directory_iterator(mFolder))
        EXPECT_NE(entry.path().filename().string()[0], '.') << entry.path(); // no temporaries left
}

// A process killed at a random moment of its saves: the next read finds a whole file or pair (the newest
// or the one before), never asks and never finds damage.
TEST_F(DataFileTest, SavesSurviveAKillAtAnyMoment)
{
    std::mt19937 random(20261229);
    for (const bool paired : {false, true})
        for (int trial = 0; trial < 200; ++trial)
        {
            const char* path = paired ? "save(noassert)|Replay/r/buffer" : "save(noassert)|Player K/profile";
            int ready[2];
            ASSERT_EQ(pipe(ready), 0);
            const pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0)
            {
                // The kill comes once a first save is on disk, at a random moment of the ones after it.
                Write(path, 1, paired);
                const char byte = 1;
                (void)!write(ready[1], &byte, 1);
                for (uint8_t fill = 2;; fill = uint8_t(fill % 200 + 1))
                    Write(path, fill, paired);
            }
            char byte = 0;
            ASSERT_EQ(read(ready[0], &byte, 1), 1);
            close(ready[0]);
            close(ready[1]);
            usleep(std::uniform_int_distribution<unsigned>(0, 3000)(random));
            kill(child, SIGKILL);
            waitpid(child, nullptr, 0);
            mMain[0] = 0;
            ASSERT_TRUE(Read(path, paired, false));
            ASSERT_EQ(gDone.mCode, eJobCode::Done) << trial;
            ASSERT_EQ(mPrompts.mQuestions, 0) << trial;
            // Bytes 1 to 3 of a paired block hold the stamp.
            for (size_t i = paired ? 4 : 1; i < sizeof mMain; ++i)
                ASSERT_EQ(mMain[i], mMain[0]) << trial;
            for (size_t i = 0; paired && i < sizeof mSecond; ++i)
                ASSERT_EQ(mSecond[i], uint8_t(mMain[0] + 1)) << trial;
        }
}

} // namespace
