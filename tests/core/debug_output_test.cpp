#include "core/debug_output.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "core/assert.h"
#include "core/fatal_error.h"
#include "core/log_sink.h"

namespace
{
std::string gCaptured;

void Capture(const char* text)
{
    gCaptured += text;
}

// Routes debug output into gCaptured for the duration of a test.
class DebugOutputTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        gCaptured.clear();
        mPreviousSink = SetDebugSink(Capture);
        EnableDebugOutput();
    }
    void TearDown() override
    {
        SetDebugSink(mPreviousSink);
        SetDebugFilter(nullptr);
        SetFatalHook(nullptr);
        EnableDebugOutput();
    }
    DebugSinkFn mPreviousSink = nullptr;
};
} // namespace

TEST_F(DebugOutputTest, PrintfObeysTheSwitch)
{
    DebugPrintf("lap %d of %d\n", 2, 3);
    EXPECT_EQ(gCaptured, "lap 2 of 3\n");
    DisableDebugOutput();
    DebugPrintf("hidden\n");
    DebugPrintf(nullptr);
    EXPECT_EQ(gCaptured, "lap 2 of 3\n");
}

TEST_F(DebugOutputTest, BannerFramesEachLineAndIgnoresTheSwitch)
{
    DisableDebugOutput();
    FatalErrorBanner("%s\n%s", "a", "b");
    EXPECT_EQ(gCaptured, "\n,-- fatal error ---------------------------------------------------------------\n"
                         "| a\n| b\n"
                         "`------------------------------------------------------------------------------\n\n");
}

TEST_F(DebugOutputTest, FilterRefusalSuppressesTheLine)
{
    SetDebugFilter([](const char*, const char* text) { return text[0] != '|'; });
    FatalErrorBanner("secret");
    EXPECT_EQ(gCaptured.find("secret"), std::string::npos);
    EXPECT_NE(gCaptured.find("fatal error"), std::string::npos);
    DebugPrintLines("> ", "", "one\ntwo\n");
    EXPECT_NE(gCaptured.find("> one\n> two\n"), std::string::npos);
}

TEST(FatalError, ExitsWithCodeOne)
{
    EXPECT_EXIT(FatalError("disc unreadable"), ::testing::ExitedWithCode(1), "Fatal error:\ndisc unreadable");
}

TEST_F(DebugOutputTest, LongTextIsCutToTheDebugString)
{
    const std::string longText(5000, 'x');
    DebugPrintf("%s", longText.c_str());
    EXPECT_EQ(gCaptured.size(), 4095u);
}

TEST_F(DebugOutputTest, AssertDialogAsksThroughTheHook)
{
    static std::string asked;
    const QuestionBoxFn previous = SetQuestionBoxHook([](const char* caption, const char* text) {
        asked = std::string(caption) + "|" + text;
        return true;
    });
    EXPECT_TRUE(AssertDialog("bike.cpp", 42, "lean out of range"));
    EXPECT_EQ(asked, "ASSERT|ASSERT in `bike.cpp' at line 42:\n\nlean out of range\n\nDo you want to break?");
    EXPECT_TRUE(AssertDialog("bike.cpp", 7, ""));
    EXPECT_EQ(asked, "ASSERT|ASSERT in `bike.cpp' at line 7\n\nDo you want to break?");
    SetQuestionBoxHook(nullptr);
    EXPECT_FALSE(AssertDialog("bike.cpp", 7, nullptr));
    SetQuestionBoxHook(previous);
}

TEST(AssertFailed, ReportsTheExpressionAndAborts)
{
    EXPECT_DEATH(AssertFailed("gear < 6", "gearbox.cpp", 12), "Assert failed:\n  gear < 6\n  at gearbox.cpp line 12\n");
    const int gear = 3;
    KV_ASSERT(gear < 6);
#if defined(KORVAN_DEBUG)
    EXPECT_DEATH(KV_ASSERT(gear > 6), "gear > 6");
#endif
}

TEST(LogSink, CopiesToTheNamedFileAndToStderr)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string path = ::testing::TempDir() + "core_log_sink.txt";
    std::remove(path.c_str());
    // A fresh process, so that the sink opens its file on first use.
    EXPECT_EXIT(
        {
            setenv("QUELLON_LOGFILE", path.c_str(), 1);
            LogSink("first line\n");
            LogSink("second line\n");
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "first line\nsecond line\n");
    std::ifstream file(path);
    const std::string content((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_EQ(content, "first line\nsecond line\n");
    std::remove(path.c_str());
}
