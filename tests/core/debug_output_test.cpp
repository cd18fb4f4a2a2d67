#include "core/debug_output.h"

#include <gtest/gtest.h>

#include <string>

#include "core/fatal_error.h"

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
