#include "core/format.h"

#include <gtest/gtest.h>

#include <string>

#include "core/string_base.h"
#include "core/text_stream.h"

namespace
{
template <typename... A>
std::string Format1(const char* format, const A&... args)
{
    char out[512];
    StrFormat(out, format, args...);
    return out;
}

template <typename... A>
std::string Format2(const char* format, const A&... args)
{
    char out[512];
    StrFormat2(out, format, args...);
    return out;
}
} // namespace

TEST(Format, GroupMarkersInsertValuesInTheTemplatesOrder)
{
    EXPECT_EQ(Format1("%(%d%02d)s", 3, 7, "%1:%2"), "3:07");
    EXPECT_EQ(Format1("%(%d%02d)s", 3, 7, "%2 then %1"), "07 then 3");
    EXPECT_EQ(Format1("%(sd)s!", "lap", 4, "%2 %1"), "4 lap!");
    EXPECT_EQ(Format1("%(.2f)s %s", 1.5, "%1 s", "left"), "1.50 s left");
    EXPECT_EQ(Format1("%(%d)s", 5, "100%% at %1, %3 and %x"), "100% at 5,  and ");
    EXPECT_EQ(Format2("%(%d%02d%d)s", 1, 2, 3, "%3-%2-%1"), "3-02-1");
    // An inner directive with a group of its own fills its slot through its own template.
    EXPECT_EQ(Format1("%(%(%d)s%d)s", 5, "<%1>", 6, "[%2 %1]"), "[6 <5>]");
}

TEST(Format, TemplateWithoutGroupValuesIsCopiedAsItStands)
{
    EXPECT_EQ(Format1("%s", "100%"), "100%");
    EXPECT_EQ(Format1("%s|%-6s|%6s", "a", "bc", "de"), "a|bc    |    de");
}

TEST(Format, Integers)
{
    struct sCase
    {
        const char* mFormat;
        int64_t mValue;
        const char* mExpected;
    };
    const sCase cases[] = {
        {"%'d", 1234567, "1,234,567"},
        {"%'d", -1000, "-1,000"},
        {"%05d", -42, "-0042"},
        {"%-5d|", 42, "42   |"},
        {"%+d", 7, "+7"},
        {"% d", 7, " 7"},
        {"%.4d", 12, "0012"},
        {"%x", 255, "ff"},
        {"%#X", 255, "0xFF"},
        {"%08x", 0xBEEF, "0000beef"},
        {"%#06x", 0xAB, "0x00ab"},
        {"%p", 4660, "0x00001234"},
        {"%P", 43981, "0x0000ABCD"},
        {"%hhx", 0x1234, "34"},
        {"%hx", 0x123456, "3456"},
        {"%d", 0x100000001LL, "1"},
        {"%lld", 0x100000001LL, "4294967297"},
        {"%u", -1, "4294967295"},
        {"%c", 0xE9, "\xC3\xA9"},
    };
    for (const sCase& c : cases)
        EXPECT_EQ(Format1(c.mFormat, c.mValue), c.mExpected) << c.mFormat;
}

TEST(Format, ArgumentlessOctalLeavesTheArgumentForTheNextDirective)
{
    EXPECT_EQ(Format1("%o%d", 9), "9");
    EXPECT_EQ(Format2("%o|%#o", 8, 8), "10|010");
}

TEST(Format, FloatsShowAboutEightCharactersAndRoundWithCarry)
{
    EXPECT_EQ(Format1("%f", 2.5), "2.5000000");
    EXPECT_EQ(Format1("%f", -2.5), "-2.5000000");
    EXPECT_EQ(Format1("%f", 12345.678), "12345.678");
    EXPECT_EQ(Format1("%f", 123456789.5), "123456789");
    EXPECT_EQ(Format1("%.2f", 0.9), "0.90");
    EXPECT_EQ(Format1("%.2f", 1.999), "2.00");
    EXPECT_EQ(Format1("%.1f", 9.96), "10.0");
    EXPECT_EQ(Format1("%#.4f|%#.3f|%##.3f", 1.5, 2.0, 2.0), "1.5|2|2.0");
    EXPECT_EQ(Format1("%##f|%##f", 1.0, 0.25), "1.0|0.25");
    EXPECT_EQ(Format1("%f|%f|%f", 0.0 / 0.0, -1.0 / 0.0, 1e30), "NaN|-Inf|Big");
    EXPECT_EQ(Format1("%08.2f", -3.14159), "-0003.14");
}

TEST(Format, SecondEngineDiffers)
{
    EXPECT_EQ(Format2("%F|%f", 2.0), "|2.0000000");
    EXPECT_EQ(Format2("%p", 4660), "1234");
    EXPECT_EQ(Format2("%lld", 0x100000005LL), "5");
    // Precision counts code points in the second engine and bytes in the first.
    EXPECT_EQ(Format1("%.3s", "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"), "\xC3\xA9\xC3\xA9");
    EXPECT_EQ(Format2("%.3s", "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"), "\xC3\xA9\xC3\xA9\xC3\xA9");
    // Broken UTF-8 reads as '?' in the second engine.
    EXPECT_EQ(Format2("%s", "\xC3"
                            "A"),
              "?A");
    char out[64];
    EXPECT_EQ(StrFormat2(out, "%s", "\xC3\xA9t\xC3\xA9"), 3);
}

TEST(Format, MeasureModeReturnsTheLengthOfARealCall)
{
    char out[256];
    const int32_t written = StrFormat(out, "%(%d%02d)s and %'d %s", 3, 7, "%1:%2", 1234567, "\xC3\xA9");
    EXPECT_EQ(StrFormat(nullptr, "%(%d%02d)s and %'d %s", 3, 7, "%1:%2", 1234567, "\xC3\xA9"), written);
    EXPECT_EQ(written, static_cast<int32_t>(std::string(out).size()));
}

TEST(Format, OutputIsCutAtAWholeCharacterAndTerminated)
{
    char out[6];
    EXPECT_EQ(StrFormat(out, "ab%s", "\xC3\xA9\xC3\xA9\xC3\xA9"), 4);
    EXPECT_STREQ(out, "ab\xC3\xA9");
    char tiny[1];
    EXPECT_EQ(StrFormat(tiny, "%d", 12345), 0);
    EXPECT_STREQ(tiny, "");
}

TEST(Format, MissingOrMismatchedArgumentsAreHarmless)
{
    EXPECT_EQ(Format1("%d %s %f|", "text", 5), "0  0.0000000|");
    EXPECT_EQ(Format1("%s%s%s", nullptr), "");
    EXPECT_EQ(Format1("a%\xC3\xA9"
                      "b"),
              "ab");
    // A group value longer than its slot is cut, and a fifth value still takes its argument.
    const std::string longValue(300, 'x');
    EXPECT_EQ(Format1("%(%s)s", longValue.c_str(), "%1").size(), 127u);
    EXPECT_EQ(Format1("%(%d%d%d%d%d)s %d", 1, 2, 3, 4, 5, "%4%5", 6), "4 6");
}

TEST(Format, WidthAndPrecisionFromArguments)
{
    EXPECT_EQ(Format1("%*d|%-*d|%.*f", 4, 7, -3, 8, 1, 2.25), "   7|8  |2.3");
    int counted = -1;
    EXPECT_EQ(Format1("abc%n%d", &counted, 5), "abc5");
    EXPECT_EQ(counted, 3);
}

TEST(Format, StringFormatGrowsOnlyWithAutoSize)
{
    Core::cFixedString<8> fixed;
    EXPECT_EQ(fixed.Format("%d-%d", 1234, 5678), 7);
    EXPECT_STREQ(fixed.CStr(), "1234-56");
    Core::cAllocString grown;
    EXPECT_EQ(grown.Format("%d", 5), 0);
    grown.SetAutoSize(true);
    EXPECT_EQ(grown.Format("%s and %s", "one", "two"), 11);
    EXPECT_STREQ(grown.CStr(), "one and two");
    EXPECT_EQ(grown.Capacity(), 12);
    EXPECT_EQ(grown.Format("[%s]", grown), 13);
    EXPECT_STREQ(grown.CStr(), "[one and two]");
}

TEST(TextStream, AppendsEveryKindAndStopsAtItsSize)
{
    cTextStream stream;
    stream << 'k' << int8_t(-8) << ' ' << uint16_t(65535) << ' ' << int64_t(-9000000000LL) << ' '
           << uint64_t(18446744073709551615ULL) << ' ' << 2.5f << ' ' << "\xC3\xA9";
    EXPECT_STREQ(stream.Text(), "k-8 65535 -9000000000 18446744073709551615 2.5000000 \xC3\xA9");
    stream.Clear();
    for (int i = 0; i < 600; ++i)
        stream << "\xC3\xA9";
    // 1023 bytes of room hold 511 two-byte characters.
    EXPECT_EQ(stream.Position(), 1022u);
    EXPECT_EQ(std::string(stream.Text()).size(), 1022u);
}
