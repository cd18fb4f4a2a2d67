#include "core/fatal_error.h"
#include "core/language_table.h"
#include "pc/process_exits.h"
#include "pc/sys_log.h"
#include "platform/platform.h"

#include "log_folder_test.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace
{

namespace fs = std::filesystem;

class ProcessExitsTest : public cLogFolderTest
{
protected:
    ProcessExitsTest() : cLogFolderTest("korvan_exits_") {}
    static void StartUnattended()
    {
        Platform::sStartOptions options;
        options.mVideo = false;
        options.mUnattended = true;
        Platform::Startup(options);
    }
};

TEST_F(ProcessExitsTest, FatalErrorLogsShowsTheBoxAndExitsWithOne)
{
    EXPECT_EXIT(
        {
            StartUnattended();
            InstallFatalErrorHandler();
            FatalError("The device went away", 0x887A0005);
        },
        testing::ExitedWithCode(1), "Korvan - fatal error: The device went away\n\nerror 0x887A0005\n");
    EXPECT_EQ(Log(), "Fatal error:\nThe device went away\n\nerror 0x887A0005\n");
}

TEST_F(ProcessExitsTest, ReadErrorWithoutStringTableUsesItsOwnText)
{
    EXPECT_EXIT(
        {
            StartUnattended();
            ReadErrorAbort(3, "track_archive|ashford_main/ashford_main.spline");
        },
        testing::ExitedWithCode(1),
        "Read error 3: track_archive\\|ashford_main/ashford_main.spline\n"
        "Korvan - read error: A file of the game could not be read.*ashford_main.spline");
    EXPECT_EQ(Log(), "Aborting due to read error 3: track_archive|ashford_main/ashford_main.spline\n");
}

TEST_F(ProcessExitsTest, ReadErrorDuringASoakTestShowsNoBox)
{
    EXPECT_EXIT(
        {
            StartUnattended();
            gSoakTestFlag = 1;
            ReadErrorAbort(3, "data|missing.bin");
        },
        testing::ExitedWithCode(1), "^Read error 3: data\\|missing.bin\n$");
    EXPECT_EQ(Log(), "Aborting due to read error 3: data|missing.bin\n");
}

TEST(ReadErrorTextsTest, LocalisedTextsOnceTheTableIsThere)
{
    const char* text;
    const char* caption;
    ReadErrorTexts(text, caption);
    EXPECT_STREQ(caption, "Korvan - read error");

    // A table of 525 entries whose last two are the box's texts; the others are empty.
    std::vector<uint8_t> block;
    auto put32 = [&block](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            block.push_back(uint8_t(v >> (8 * i)));
    };
    const uint32_t count = 525;
    put32(count);
    const uint32_t texts = count * 4;
    for (uint32_t i = 0; i < count; ++i)
        put32(i < 523 ? texts : i == 523 ? texts + 1 : texts + 1 + 11);
    block.push_back(0);
    for (const char* s : {"Lesefehler", "Fehlerchen"})
        block.insert(block.end(), s, s + std::strlen(s) + 1);
    ASSERT_TRUE(LanguageTable::RegisterTable(block, 0));
    ReadErrorTexts(text, caption);
    EXPECT_STREQ(text, "Lesefehler");
    EXPECT_STREQ(caption, "Fehlerchen");
}

} // namespace
