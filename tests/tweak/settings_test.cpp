#include "tweak/korvan_loader.h"
#include "tweak/settings_file.h"
#include "tweak/tweak.h"

#include "test_mount.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include <sys/stat.h>

namespace
{

std::string Value(const TweakVariable& v)
{
    std::string out;
    v.FormatValue(out);
    return out;
}

struct sSettingsFixture : ::testing::Test
{
    FloatTweakVariable mZoom{1.0f, "test/settings/minzoom", 0.0f, 10.0f};
    IntTweakVariable mCount{0, "test/settings/count", 0, 100};
    StringTweakVariable<80> mMessage{"", "test/settings/message"};
    BoolTweakVariable mFlag{false, "test/settings/flag"};
};

TEST_F(sSettingsFixture, LineForms)
{
    struct
    {
        const char* line;
        float zoom;
    } cases[] = {
        {"test/settings/minzoom = 2.5", 2.5f},   {"test/settings/minzoom=3.5", 3.5f},
        {"  test/settings/minzoom = 4.5", 3.5f}, {"test/settings/minzoom 5.5", 3.5f},
        {"TEST/SETTINGS/MINZOOM =\t6", 6.0f},
    };
    for (const auto& c : cases)
    {
        TweakVar::ParseSettingsLine(c.line, false, false);
        EXPECT_EQ(mZoom.Value(), c.zoom) << c.line;
    }
    TweakVar::ReadSettingsLines("test/settings/message = hello world  # note\n", false);
    EXPECT_STREQ(mMessage.Text(), "hello world  ");
}

TEST_F(sSettingsFixture, ANameWithBlanksReadsIntoItselfAndNotIntoItsFirstWord)
{
    IntTweakVariable spaced{0, "test/settings/count in race", 0, 100};
    TweakVar::ParseSettingsLine("test/settings/count in race = 9", false, false);
    EXPECT_EQ(spaced.Value(), 9);
    EXPECT_EQ(mCount.Value(), 0) << "the variable named by the first word keeps its value";
    TweakVar::ParseSettingsLine("test/settings/count in race  =  4", false, false);
    EXPECT_EQ(spaced.Value(), 4);
    // Text after the first word that names no variable leaves the first word as the key.
    TweakVar::ParseSettingsLine("test/settings/count 3 = 5", false, false);
    EXPECT_EQ(mCount.Value(), 5);
    EXPECT_EQ(spaced.Value(), 4);
}

TEST_F(sSettingsFixture, TheRestOfALongLineIsDroppedAndAByteOrderMarkIsSkipped)
{
    // A comment longer than a line: its tail, from the line's limit on, would set a variable if it were
    // read as a line of its own.
    std::string comment = "# " + std::string(TweakVar::kMaxSettingsLine - 2, 'x') + "test/settings/count = 7\n";
    std::string value =
        "test/settings/minzoom = 4" + std::string(TweakVar::kMaxSettingsLine, ' ') + "test/settings/flag = on\n";
    TweakVar::ReadSettingsLines(comment + value + "test/settings/message = after\n", false);
    EXPECT_EQ(mCount.Value(), 0);
    EXPECT_EQ(mZoom.Value(), 4.0f);
    EXPECT_FALSE(mFlag.Value());
    EXPECT_STREQ(mMessage.Text(), "after") << "the line after a long one is read";
    EXPECT_EQ(TweakVar::ReadSettingsLines("\xEF\xBB\xBFtest/settings/count = 5\r\n", false), 0);
    EXPECT_EQ(mCount.Value(), 5);
}

TEST_F(sSettingsFixture, ASettingsFileThatIsNotARegularFileIsNotOpened)
{
    TestExeFolder();
    std::filesystem::path pipe = TestExeFolder() / "tweak_pipe.cfg";
    std::filesystem::remove(pipe);
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    // Opening the pipe for reading would wait for a writer for ever.
    EXPECT_FALSE(TweakVar::LoadSettingsFile("exe|tweak_pipe.cfg", true));
    std::filesystem::remove(pipe);
}

TEST_F(sSettingsFixture, CommandLineLocks)
{
    const char* argv[] = {"korvan", "--verbose", "test/settings/count=3", "test/settings/minzoom = 2"};
    TweakVar::ApplyCommandLine(4, argv);
    EXPECT_EQ(mCount.Value(), 3);
    EXPECT_EQ(mZoom.Value(), 2.0f);
    TweakVar::ReadSettingsLines("test/settings/count = 5\ntest/settings/flag = on\n", true);
    EXPECT_EQ(mCount.Value(), 3);
    EXPECT_TRUE(mFlag.Value());
    std::string all = TweakVar::FormatSettings(true);
    EXPECT_NE(all.find("test/settings/count = 3\n"), std::string::npos);
    std::string saved = TweakVar::FormatSettings(false);
    EXPECT_NE(saved.find("test/settings/flag = true\n"), std::string::npos);
    EXPECT_EQ(saved.find("test/settings/minzoom"), std::string::npos);
}

TEST_F(sSettingsFixture, AnnotatedLineWrittenAndReadBack)
{
    TweakVar::ParseSettingsLine("test/settings/count = 5 #! k ca 3 7", true, false);
    EXPECT_EQ(mCount.Value(), 3);
    std::string saved = TweakVar::FormatSettings(false, 'K');
    EXPECT_EQ(saved, "test/settings/count = 3 #! k ca 3 7\n");
}

// Everything the table holds survives a save and a reload.
TEST_F(sSettingsFixture, SaveAllThenLoadChangesNothing)
{
    mZoom.SetClamped(0.1234567f);
    mCount.SetClamped(42);
    mMessage.SetText("two  words ");
    float tiny = 0.00001234f;
    FloatTweakVariable small(tiny, "test/settings/tiny", -1.0f, 1.0f);
    FloatTweakList<8> list("test/settings/list", -100.0f, 100.0f, {1.0f, -2.5f, 1e-5f});
    char c = -7;
    CharTweakVariable signedByte("test/settings/signed", &c);
    // Looking a variable up sorts the table, so compare in sorted order.
    ASSERT_NE(FindTweakVariable("test/settings/tiny"), nullptr);
    std::string before = TweakVar::FormatSettings(true);
    TestExeFolder();
    std::string path = "exe|tweak_saveall.cfg";
    ASSERT_TRUE(TweakVar::SaveSettingsFile(path, true));
    mZoom.SetClamped(5.0f);
    mCount.SetClamped(1);
    mMessage.SetText("");
    small.SetClamped(0.5f);
    list.SetFromText("[ 9 ]");
    c = 3;
    ASSERT_TRUE(TweakVar::LoadSettingsFile(path, true));
    EXPECT_EQ(TweakVar::FormatSettings(true), before);
    EXPECT_EQ(small.Value(), tiny);
    EXPECT_EQ(c, -7);
    std::filesystem::remove(TestExeFolder() / "tweak_saveall.cfg");
    EXPECT_FALSE(TweakVar::LoadSettingsFile(path, true));
}

TEST(KorvanLoader, AppliesEntries)
{
    IntTweakVariable starts(0, "/rollingstart/starts/count", 0, 100);
    FloatTweakVariable mass(100.0f, "/rollingstart/starts/mass", 0.0f, 500.0f);
    FloatTweakList<4> offsets("/rollingstart/starts/offsets", -1.0f, 1.0f);
    StringTweakVariable<4> name("", "/rollingstart/starts/name");
    BoolTweakVariable abs(false, "/rollingstart/starts/abs");
    float fog[3] = {0, 0, 0};
    ColourTweakVariable colour("/rollingstart/starts/fog_colour", fog);
    KorvanLoader loader;
    loader.SetText("/rollingstart/starts:\n"
                   "\tcount = 15 (10, 20);\n"
                   "\tmass = 1;\n" // an integer for a float variable is ignored
                   "\toffsets = [ -3.5 0.25 ];\n"
                   "\tname = 'longer than four';\n"
                   "\tabs = true;\n"
                   "\tfog_colour_g = 0.5;\n"
                   "\tunknown = 3;\n");
    EXPECT_EQ(loader.Parse(), 0);
    EXPECT_EQ(starts.Value(), 15);
    EXPECT_EQ(starts.Min(), 10);
    EXPECT_EQ(starts.Max(), 20);
    EXPECT_EQ(mass.Value(), 100.0f);
    ASSERT_EQ(offsets.Count(), 2);
    EXPECT_EQ(offsets.At(0), -3.5f); // lists are copied unclamped
    EXPECT_STREQ(name.Text(), "long");
    EXPECT_TRUE(abs.Value());
    EXPECT_EQ(fog[1], 0.5f);
    EXPECT_TRUE(starts.IsMarkedForSave());
    EXPECT_TRUE(colour.IsMarkedForSave());
    EXPECT_FALSE(mass.IsMarkedForSave());
    EXPECT_EQ(Value(offsets), "[ -3.5, 0.25 ]");
}

} // namespace
