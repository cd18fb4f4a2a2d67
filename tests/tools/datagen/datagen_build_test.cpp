// The builder as the build runs it: the same bytes every time, only what changed rebuilt, and a bad source
// stopping it with its file and the reason.

#include "datagen_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>

namespace fs = std::filesystem;

namespace
{

/// Every file under the folder with its bytes, by relative path.
std::map<std::string, std::vector<uint8_t>> Files(const fs::path& folder)
{
    std::map<std::string, std::vector<uint8_t>> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            files[fs::relative(entry.path(), folder).generic_string()] = ReadBytes(entry.path());
    return files;
}

class DatagenBuild : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        gBase = new cDatagenWorkspace;
        gBaseRun = new sDatagenRun(gBase->Run());
    }
    static void TearDownTestSuite()
    {
        delete gBase;
        delete gBaseRun;
    }
    static cDatagenWorkspace* gBase;
    static sDatagenRun* gBaseRun;
};

cDatagenWorkspace* DatagenBuild::gBase = nullptr;
sDatagenRun* DatagenBuild::gBaseRun = nullptr;

TEST_F(DatagenBuild, MakesTheStartUpFilesTheSameOnEveryRun)
{
    ASSERT_EQ(gBaseRun->mExitCode, 0) << gBaseRun->mErrors;
    const auto first = Files(gBase->Out());
    for (const char* file :
         {"default.global_regs", "frontend.ark", "strings.ark", "music/frontend.ogg", "video/quellon.vid"})
        EXPECT_TRUE(first.count(file)) << file;

    cDatagenWorkspace again; // No stamps: everything is made anew
    const sDatagenRun run = again.Run();
    ASSERT_EQ(run.mExitCode, 0) << run.mErrors;
    EXPECT_EQ(run.Built().size(), first.size());
    EXPECT_TRUE(Files(again.Out()) == first) << "a second run wrote other bytes";
}

TEST_F(DatagenBuild, RebuildsOnlyWhatAChangedSourceMakes)
{
    ASSERT_EQ(gBaseRun->mExitCode, 0) << gBaseRun->mErrors;
    cDatagenWorkspace work(*gBase);
    sDatagenRun run = work.Run();
    ASSERT_EQ(run.mExitCode, 0) << run.mErrors;
    EXPECT_TRUE(run.Built().empty()) << run.mOutput;

    const auto before = Files(work.Out());
    work.EditAsset("texts/english.txt", "\"Continue Practice\"", "\"Carry On Practising\"");
    run = work.Run();
    ASSERT_EQ(run.mExitCode, 0) << run.mErrors;
    EXPECT_EQ(run.Built(), (std::vector<std::string>{"pcdata/frontend.ark", "pcdata/strings.ark"}));
    const auto after = Files(work.Out());
    EXPECT_EQ(after.at("music/frontend.ogg"), before.at("music/frontend.ogg"));
    EXPECT_NE(after.at("strings.ark"), before.at("strings.ark"));

    // A damaged or missing output is made again even though its sources did not change.
    fs::remove(work.Out() / "music/frontend.ogg");
    {
        std::ofstream(work.Out() / "default.global_regs", std::ios::app) << "x";
    }
    run = work.Run();
    EXPECT_EQ(run.Built(), (std::vector<std::string>{"pcdata/default.global_regs", "pcdata/music/frontend.ogg"}));
    EXPECT_EQ(Files(work.Out()).at("music/frontend.ogg"), before.at("music/frontend.ogg"));
}

struct sBadSource
{
    const char* mFile;
    const char* mFrom;
    const char* mTo;
    const char* mExpected; ///< The start of the fault line
};

TEST_F(DatagenBuild, ABadSourceStopsTheBuildWithItsFileAndReason)
{
    ASSERT_EQ(gBaseRun->mExitCode, 0) << gBaseRun->mErrors;
    const sBadSource cases[] = {
        {"texts/english.txt", "\"Lap %1.%2 of %3\"", "\"Lap %1.%2 of %x\"", "unknown text marker '%x'"},
        {"texts/english.txt", "\"%1 has crashed\"", "\"%2 has crashed\"", "marker %2 does not fit"},
        {"texts/english.txt", "\"%1 wins\"", "\"Winner\"", "the entry takes 1 argument(s) but marker %1 is missing"},
        {"texts/english.txt", "2678  Finished", "2678  finished", "'finished' is not a name"},
        {"music/frontend.tune", "A2 - . A2", "A2 - . H2", "'H2' is not a note"},
        {"music/frontend.tune", "part lead  5-8", "part lead  5-9", "'5-9' is not a range of bars"},
        {"music/frontend.tune", "instrument hat    hat", "instrument hat    cymbal", "unknown wave 'cymbal'"},
        {"video/quellon.film", "size 640 368", "size 640 360", "the size must be two multiples of 16"},
        {"render/global_registers.txt", "float View                     4", "float View 0", "a float register needs"},
    };
    for (const sBadSource& bad : cases)
    {
        SCOPED_TRACE(bad.mExpected);
        cDatagenWorkspace work(*gBase);
        const std::string text = work.ReadAsset(bad.mFile);
        work.EditAsset(bad.mFile, bad.mFrom, bad.mTo);
        const size_t line = std::count(text.begin(), text.begin() + static_cast<long>(text.find(bad.mFrom)), '\n') + 1;
        const sDatagenRun run = work.Run();
        EXPECT_EQ(run.mExitCode, 1);
        const std::string where = "assets/" + std::string(bad.mFile) + ":" + std::to_string(line) + ": ";
        EXPECT_NE(run.mErrors.find(where + bad.mExpected), std::string::npos) << run.mErrors;
    }

    // A source that is missing altogether.
    cDatagenWorkspace work(*gBase);
    fs::remove(work.Assets() / "video/quellon.svg");
    const sDatagenRun run = work.Run();
    EXPECT_EQ(run.mExitCode, 1);
    EXPECT_NE(run.mErrors.find("assets/video/quellon.svg: cannot be read"), std::string::npos) << run.mErrors;
}

} // namespace
