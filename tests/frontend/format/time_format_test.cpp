// Race times, gaps and seconds from ticks, the carry of rounded seconds into the minutes, and letter case.

#include "frontend/format/time_format.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
struct sTimeCase
{
    int32_t ticks, decimals;
    uint32_t flags;
    const char* expected;
};

TEST(TimeFormat, RaceTimes)
{
    const sTimeCase cases[] = {
        {-1, 3, 0, "--:--.---"}, {-1, 0, 0, "--:--"},     {10, 2, 1, "--:--.--"},  {3661, 2, 0, "1:01.02"},
        {0, 0, 0, "0:00"},       {0, 2, 0, "0:00.00"},    {90, 1, 0, "0:01.5"},    {3590, 0, 0, "1:00"},
        {3599, 1, 0, "1:00.0"},  {7199, 2, 0, "1:59.98"}, {216000, 0, 0, "60:00"}, {3600, 3, 0, "1:00.000"},
    };
    for (const sTimeCase& c : cases)
    {
        char out[32];
        FormatRaceTime(out, sizeof(out), c.ticks, c.decimals, c.flags);
        EXPECT_STREQ(out, c.expected) << c.ticks << " ticks, " << c.decimals << " decimals";
    }
}

TEST(TimeFormat, SecondsAndDifferences)
{
    char out[32];
    FormatSeconds(out, sizeof(out), 90, 2);
    EXPECT_STREQ(out, "1.50");
    FormatSeconds(out, sizeof(out), 3600, 2);
    EXPECT_STREQ(out, "60.00") << "exactly one minute stays in seconds";
    FormatSeconds(out, sizeof(out), 3601, 2);
    EXPECT_STREQ(out, "1:00.02");

    const sTimeCase gaps[] = {
        {150, 2, 0, "+2.50"},  {-150, 2, 0, "-2.50"}, {4290, 2, 0, "+1:11.50"}, {0, 2, 0, " 0.00"},
        {0, 2, 1, "+0.00"},    {0, 2, 2, "-0.00"},    {-4290, 1, 0, "-1:11.5"}, {3599, 0, 0, "+1:00"},
        {7199, 0, 0, "+2:00"}, {3630, 0, 0, "+1:01"}, {3, 0, 0, "+00"},         {89, 0, 0, "+01"},
    };
    for (const sTimeCase& c : gaps)
    {
        FormatTimeDifference(out, sizeof(out), c.ticks, c.decimals, c.flags);
        EXPECT_STREQ(out, c.expected) << c.ticks << " ticks, flags " << c.flags;
    }
}

TEST(TimeFormat, SmallBuffersAreCutAndTerminated)
{
    char out[4] = "xxx";
    FormatRaceTime(out, sizeof(out), 3661, 2, 0);
    EXPECT_EQ(std::string(out), "1:0");
}

TEST(TextCase, OnlyOtherLanguagesChange)
{
    char text[] = "PRESS START";
    FixTextCase(text, "English");
    EXPECT_STREQ(text, "PRESS START");
    FixTextCase(text, "German");
    EXPECT_STREQ(text, "Press start");
    char lower[] = "zur\xc3\xbc"
                   "ck x";
    UpperCase(lower, "French");
    EXPECT_STREQ(lower, "ZUR\xc3\xbc"
                        "CK X")
        << "bytes of longer characters stay";
    char empty[] = "";
    FixTextCase(empty, "German");
    EXPECT_STREQ(empty, "");
}
} // namespace
