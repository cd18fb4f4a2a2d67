#include "pc/cpu_probe.h"
#include "pc/run_options.h"
#include "pc/sys_log.h"
#include "tweak/tweak.h"

#include "log_folder_test.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;

class SysLogTest : public cLogFolderTest
{
protected:
    SysLogTest() : cLogFolderTest("korvan_log_") {}
};

TEST_F(SysLogTest, FirstWriteReplacesTheOldLogAndLaterOnesAppend)
{
    std::ofstream(mFolder / "korvan.log") << "last run\n";
    SysLog("Shutting down\n");
    SysLog("%s %d\n", "value", 42);
    EXPECT_EQ(Log(), "Shutting down\nvalue 42\n");
    const std::string longText(3000, 'x');
    SysLog("%s", longText.c_str());
    EXPECT_EQ(Log().size(), 23u + kSysLogLineSize - 1) << "a long text is cut to the line buffer";
}

IntTweakVariable gDumpInt(3, "zz_syslog_test/int", 0, 9);
BoolTweakVariable gDumpBool(true, "zz_syslog_test/bool");

TEST_F(SysLogTest, ConfigDumpAlignsRangedValues)
{
    SysLog("start\n");
    LogConfigSettings();
    const std::string log = Log();
    EXPECT_NE(log.find("start\nConfig settings:\n"), std::string::npos);
    // The value's field is 48 columns less the name's 18 characters.
    EXPECT_NE(log.find("\tzz_syslog_test/int = 3" + std::string(29, ' ') + " (0, 9)\n"), std::string::npos) << log;
    EXPECT_NE(log.find("\tzz_syslog_test/bool = true"), std::string::npos) << log.substr(0, 600);
    EXPECT_EQ(log.substr(log.size() - 2), "\n\n");
}

TEST_F(SysLogTest, SystemReportStartsANewLog)
{
    SysLog("earlier\n");
    LogBuildInfo();
    const std::string log = Log();
    EXPECT_EQ(log.rfind("Korvan (build #1, final)\nRun by ", 0), 0u) << log;
    EXPECT_NE(log.find("\nPhysical memory: "), std::string::npos);
    EXPECT_NE(log.find(" mhz\n"), std::string::npos);
}

TEST(CpuProbeTest, FieldWidthsAndApicFields)
{
    const struct
    {
        uint32_t mCount, mWidth;
    } widths[] = {{1, 0}, {2, 1}, {3, 2}, {4, 2}, {5, 3}, {8, 3}, {16, 4}};
    for (const auto& w : widths)
        EXPECT_EQ(FieldWidth(w.mCount), w.mWidth) << w.mCount;
    EXPECT_EQ(ExtractApicField(0b110101, 2, 2), 0b0100u) << "left in place";
    EXPECT_EQ(ExtractApicField(0b110101, 1, 0), 1u);
}

TEST(CpuProbeTest, ProbeFindsAtLeastOneCore)
{
    uint32_t processors = 0, cores = 0, packages = 0;
    const eTopologyStatus status = ProbeCpuTopology(processors, cores, packages);
    EXPECT_GE(cores, 1u);
    EXPECT_GE(packages, 1u);
    if (status != eTopologyStatus::RestrictedAffinity)
    {
        EXPECT_GE(processors, cores);
        EXPECT_NE(std::string(CpuTopologyReport()).find("Initial APIC = "), std::string::npos);
    }
}

TEST(RunOptionsTest, DashOptions)
{
    const struct
    {
        std::vector<const char*> mArgs;
        bool mOk, mUnattended, mHeadless, mVerbose;
        const char* mHome;
    } cases[] = {
        {{"korvan"}, true, false, false, false, nullptr},
        {{"korvan", "--home=/tmp/h", "a=1", "--verbose"}, true, false, false, true, "/tmp/h"},
        {{"korvan", "--headless"}, true, true, true, false, nullptr},
        {{"korvan", "--unattended"}, true, true, false, false, nullptr},
        {{"korvan", "--home="}, false, false, false, false, nullptr},
        {{"korvan", "-x", "game/track = ashford"}, true, false, false, false, nullptr},
        {{"korvan", "--x"}, false, false, false, false, nullptr},
        {{"korvan", "--headless=1"}, false, false, false, false, nullptr},
    };
    for (const auto& c : cases)
    {
        sRunOptions options;
        EXPECT_EQ(ParseRunOptions(int(c.mArgs.size()), c.mArgs.data(), options), c.mOk) << c.mArgs.back();
        if (!c.mOk)
            continue;
        EXPECT_EQ(options.mUnattended, c.mUnattended) << c.mArgs.back();
        EXPECT_EQ(options.mHeadless, c.mHeadless);
        EXPECT_EQ(options.mVerbose, c.mVerbose);
        if (c.mHome)
            EXPECT_STREQ(options.mHome, c.mHome);
        else
            EXPECT_TRUE(std::string(options.mData).ends_with("/pcdata")) << "the program's folder by default";
    }
}

} // namespace
