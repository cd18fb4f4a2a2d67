// The projected times of riders still on the track, and the default replay name made safe for a folder.
#include "screens/race_end/projected_times.h"
#include "screens/race_end/replay_name.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

namespace
{

TEST(ProjectedRaceTime, PaceSoFarOverTheWholeDistanceClampedToTheTimeBits)
{
    const struct
    {
        int32_t laps, lap;
        uint16_t position;
        int32_t time, expected;
        const char* why;
    } cases[] = {
        {3, 2, 0, 3600, 10800, "one lap covered in 60 s of three"},
        {3, 2, 32768, 3600, 7199, "1.5 laps in 60 s: about 120 s"},
        {1, 1, 65535, 6000, 6000, "the whole lap covered"},
        {3, 1, 0, 3600, kLargestRaceTime, "on the line on the first lap: nothing covered"},
        {3, 0, 60000, 3600, kLargestRaceTime, "behind the line on the grid"},
        {3, -2, 0, 3600, kLargestRaceTime, "a lap count below the grid's"},
        {50, 1, 1, 100000, kLargestRaceTime, "a crawl that spills past the time bits"},
        {3, 2, 0, -5, 0, "no time yet"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProjectedRaceTime(c.laps, c.lap, c.position, c.time), c.expected) << c.why;
    EXPECT_EQ(kLargestRaceTime & (3 << 29), 0) << "the laps-behind bits stay clear";
}

std::set<std::string> gTakenNames;
bool Taken(const char* name)
{
    return gTakenNames.count(name) != 0;
}

TEST(ReplayName, NameLocationDayAndMonthWithinThirtyNineCharacters)
{
    char name[kReplayNameSize];
    ComposeReplayName(name, "Ann", "Ashford Park Circuit", 28, "Dec", nullptr);
    EXPECT_STREQ(name, "Ann-Ashford_Park Circuit-28Dec-Kv") << "only the location's first blank is changed";

    ComposeReplayName(name, "Annabelle Vestagruber-Longname", "Ashford Park", 3, "Jan", nullptr);
    EXPECT_EQ(std::strlen(name), kReplayNameChars);
    EXPECT_STREQ(name, "Annabelle Vestagru-Ashford_Park-3Jan-Kv");

    ComposeReplayName(name, "Ann", "A location far too long to leave any room for the name", 3, "Jan", nullptr);
    EXPECT_EQ(std::strlen(name), kReplayNameChars) << "the suffix alone is cut at the limit";
    EXPECT_EQ(name[0], '-');
}

TEST(ReplayName, ATakenNameGetsACopyNumberAfterItsSuffix)
{
    char name[kReplayNameSize];
    gTakenNames = {"Ann-Brenmoor-1Feb-Kv", "Ann-Brenmoor-1Feb-Kv(2)"};
    ComposeReplayName(name, "Ann", "Brenmoor", 1, "Feb", &Taken);
    EXPECT_STREQ(name, "Ann-Brenmoor-1Feb-Kv(3)");

    const std::string longName = "Bartholomew Quincey Featherstonehaugh";
    ComposeReplayName(name, longName.c_str(), "Brenmoor", 1, "Feb", nullptr);
    gTakenNames = {name};
    ComposeReplayName(name, longName.c_str(), "Brenmoor", 1, "Feb", &Taken);
    EXPECT_EQ(std::strlen(name), kReplayNameChars) << "the name part gives way to the copy number";
    EXPECT_STREQ(name + std::strlen(name) - 3, "(2)");
}

TEST(ReplayName, ARemoteNameCannotLeaveTheReplayFolder)
{
    const struct
    {
        const char* name;
        const char* expected;
    } cases[] = {
        {"../../etc", "_._.._etc-X-1Jan-Kv"},   {"a\\b|c", "a_b_c-X-1Jan-Kv"},
        {".hidden", "_hidden-X-1Jan-Kv"},       {"tab\there\x7f", "tab_here_-X-1Jan-Kv"},
        {"Zo\xc3\xab", "Zo\xc3\xab-X-1Jan-Kv"},
    };
    for (const auto& c : cases)
    {
        char name[kReplayNameSize];
        ComposeReplayName(name, c.name, "X", 1, "Jan", nullptr);
        EXPECT_STREQ(name, c.expected) << c.name;
    }
    char cut[kReplayNameSize];
    // Cut inside a two-byte character, the name keeps no half of it.
    std::string accented = "Z";
    for (int i = 0; i < 13; ++i)
        accented += "\xc3\xab";
    ComposeReplayName(cut, accented.c_str(), "Abc", 12, "Jan", nullptr);
    EXPECT_EQ(std::strlen(cut), 38u) << cut;
}

bool FitsFourBytes(const char* text)
{
    return std::strlen(text) <= 4;
}

TEST(ReplayName, AWideNameIsShortenedWithADotInPlaceOfWhatWasCut)
{
    char text[32] = "Kettleborough";
    ShortenWithDot(text, sizeof(text), &FitsFourBytes);
    EXPECT_STREQ(text, "Ket.");
    char fits[32] = "Bo";
    ShortenWithDot(fits, sizeof(fits), &FitsFourBytes);
    EXPECT_STREQ(fits, "Bo");
    char accented[32] = "\xc3\xa9\xc3\xa9\xc3\xa9";
    ShortenWithDot(accented, sizeof(accented), &FitsFourBytes);
    EXPECT_STREQ(accented, "\xc3\xa9.") << "a whole character goes each time";
}

} // namespace
