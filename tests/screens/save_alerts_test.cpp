// The data-file jobs' question and notice as the menus' alerts: a damaged file with a damaged backup asks
// in an alert, the job waits for the answer and neither answer destroys the damaged bytes; a save that
// fails while the menus run shows its notice once, and one from outside the menus is owed to them.
#include "screens/front_end/save_alerts.h"

#include "screens/framework/alert_screen.h"
#include "storage/data_files/data_file.h"
#include "storage/files/folder/folder_factory.h"

#include "../scratch_folder.h"
#include "../text_table_block.h"
#include "screen_context_test.h"

#include "gen/text_ids.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

namespace
{

namespace fs = std::filesystem;
using namespace DataFiles;

std::vector<char> Bytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), {});
}

struct sDone
{
    int mCalls = 0;
    eJobCode mCode = eJobCode::Done;
};
sDone gDone;

void OnDone(const sJobResult& result)
{
    ++gDone.mCalls;
    gDone.mCode = result.mCode;
}

/// The message of the alert on screen, "" when none is.
std::string AlertMessage()
{
    const sScreenData* data = FindScreenEntry(SharedAlertScreen(), nullptr, false);
    return data ? static_cast<const sAlertDescription*>(data)->mMessage : std::string();
}

int gSeen = 0;
void NoticeSeen(sScreenData&, int32_t)
{
    ++gSeen;
}

class SaveAlertsTest : public ScreenTest::cScreenContextTest
{
protected:
    void SetUp() override
    {
        mFolder = MakeScratchFolder("save_alerts_test") / std::to_string(mRun++);
        fs::create_directories(mFolder);
        mSave.SetFolder(mFolder.string() + "/");
        VesClearFactories();
        VesRegisterFactory(&mSave);
        ResetDataFileState();
        ResetMenuSavePrompts();
        InstallMenuSavePrompts();
        gDone = {};
        gSeen = 0;
        ASSERT_TRUE(KorvanTest::RegisterTestTexts({
            {TextId::kDamagedFileQuestion, "%1 %2 is damaged. Overwrite it with the current data?"},
            {TextId::kDamagedFileKeep, "Continue"},
            {TextId::kDamagedFileOverwrite, "Overwrite"},
            {TextId::kReadErrorTitle, "Read Error"},
            {TextId::kSaveFailedNotice, "%1 %2 could not be saved. Nothing was changed."},
        }));
        StartContext(ScreenContext::kFrontEnd, kGameFlagFrontEnd);
    }
    void TearDown() override
    {
        cScreenContextTest::TearDown();
        SetDataFilePrompts(nullptr);
        ResetDataFileState();
        ResetMenuSavePrompts();
        VesClearFactories();
    }

    sDataFileJob Job(const char* path)
    {
        sDataFileJob job;
        job.mPath = path;
        job.mMain = mBlock;
        job.mMainSize = sizeof mBlock;
        job.mVersion = 3;
        job.mCompletion = OnDone;
        job.mText1 = "Profile";
        job.mText2 = "Alpha";
        return job;
    }
    /// The file and its backup both damaged: the bytes left on disk.
    std::vector<char> Damage(const char* name)
    {
        const std::string path = std::string("save(noassert)|") + name;
        std::memset(mBlock, 1, sizeof mBlock);
        EXPECT_TRUE(WriteDataFile(path.c_str(), mBlock, sizeof mBlock, nullptr, 0, 3));
        EXPECT_TRUE(WriteDataFile(path.c_str(), mBlock, sizeof mBlock, nullptr, 0, 3));
        std::ofstream(mFolder / name, std::ios::binary) << "cut";
        std::ofstream(mFolder / (std::string(name) + ".bak"), std::ios::binary) << "short";
        return Bytes(mFolder / name);
    }

    static inline int mRun = 0;
    fs::path mFolder;
    WinFileFactory mSave{"save", 4096};
    uint8_t mBlock[16] = {};
};

TEST_F(SaveAlertsTest, TheDamagedFileQuestionWaitsInAnAlertForItsAnswer)
{
    struct sCase
    {
        const char* mName;
        uint32_t mButtons; // from the alert's first answer, leaving it alone
        eJobCode mCode;
        bool mRewritten;
    } const cases[] = {
        {"left", MenuButton::kAccept, eJobCode::DamagedLeftAlone, false},
        {"backed", MenuButton::kBack, eJobCode::DamagedLeftAlone, false},
        {"overwritten", MenuButton::kUp, eJobCode::Done, true},
    };
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.mName);
        gDone = {};
        const std::vector<char> damaged = Damage(c.mName);
        const std::string path = std::string("save(noassert)|") + c.mName;
        ASSERT_TRUE(StartReadDataFile(Job(path.c_str())));
        EXPECT_EQ(gDone.mCalls, 0) << "the job waits for the answer";
        EXPECT_TRUE(IsDataFileJobPending());
        EXPECT_FALSE(StartReadDataFile(Job("save(noassert)|other"))) << "and no other job starts meanwhile";
        AwaitShown(ScreenLayer::kPopup);
        ASSERT_TRUE(IsScreenShown(SharedAlertScreen()));
        EXPECT_EQ(AlertMessage(), "Profile Alpha is damaged. Overwrite it with the current data?");
        if (c.mButtons == MenuButton::kUp)
        {
            Press(SharedAlertScreen()->AnswersRunHorizontally() ? MenuButton::kLeft : MenuButton::kUp);
            Press(MenuButton::kAccept);
        }
        else
            Press(c.mButtons);
        EXPECT_EQ(gDone.mCalls, 1);
        EXPECT_EQ(gDone.mCode, c.mCode);
        EXPECT_FALSE(IsDataFileJobPending());
        const fs::path file = mFolder / c.mName;
        if (c.mRewritten)
        {
            EXPECT_EQ(Bytes(fs::path(file.string() + ".damaged")), damaged) << "the damaged bytes are kept";
            EXPECT_EQ(Bytes(file).size(), 6u + sizeof mBlock);
        }
        else
            EXPECT_EQ(Bytes(file), damaged);
        for (int i = 0; i < 30; ++i)
            UpdateScreens();
    }
}

TEST_F(SaveAlertsTest, AFailedSaveShowsItsNoticeOnceOrOwesItToTheMenus)
{
    // A file where the save's folder should be: every write under it fails.
    std::ofstream(mFolder / "Player Beta") << "in the way";
    sDataFileJob job = Job("save(noassert)|Player Beta/profile");
    ASSERT_FALSE(StartSaveDataFile(job));
    EXPECT_EQ(gDone.mCode, eJobCode::NotDone);
    AwaitShown(ScreenLayer::kPopup);
    EXPECT_TRUE(IsScreenShown(SharedAlertScreen())) << "the notice shows at once";
    EXPECT_EQ(AlertMessage(), "Profile Alpha could not be saved. Nothing was changed.");
    Press(MenuButton::kAccept);
    for (int i = 0; i < 30; ++i)
        UpdateScreens();
    ASSERT_FALSE(IsScreenShown(SharedAlertScreen()));
    EXPECT_FALSE(StartSaveDataFile(job));
    for (int i = 0; i < 30; ++i)
        UpdateScreens();
    EXPECT_FALSE(IsScreenShown(SharedAlertScreen())) << "and once a run";
    EXPECT_FALSE(ShowOwedSaveNotice(&NoticeSeen));

    // Outside the menus the notice waits for them.
    ResetDataFileState();
    ReleaseScreens();
    EXPECT_FALSE(StartSaveDataFile(job));
    CreateScreens(ScreenContext::kFrontEnd);
    ASSERT_TRUE(ShowOwedSaveNotice(&NoticeSeen));
    AwaitShown(ScreenLayer::kPopup);
    Press(MenuButton::kAccept);
    EXPECT_EQ(gSeen, 1);
    EXPECT_FALSE(ShowOwedSaveNotice(&NoticeSeen)) << "owed once";
}

} // namespace
