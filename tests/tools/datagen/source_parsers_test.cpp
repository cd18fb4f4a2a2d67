// The parsers of the editable sources, on small hand-made texts: what they accept and the reason they give
// for what they refuse.

#include "music/tune.h"
#include "texts/msg_writer.h"
#include "texts/text_table.h"

#include "gen/text_ids.h"

#include <gtest/gtest.h>

namespace
{

TEST(TextTable, ReadsEntriesRangesAndEscapes)
{
    sTextTable table;
    sTextError error;
    ASSERT_TRUE(ParseTextTable("# comment\n0-1 - \"Spare\"\n2 Greeting args=1 \"Hello \\\"%1\\\" at 100%%\\n\"\n\n"
                               "3 Help \"\\[A] next \\[u] move\"\n",
                               table, error))
        << error.mReason;
    ASSERT_EQ(table.mEntries.size(), 4u);
    // A button icon is the code point U+0700 plus its letter.
    EXPECT_EQ(table.mEntries[3].mText, "\xDD\x81 next \xDD\xB5 move");
    EXPECT_EQ(table.mEntries[1].mText, "Spare");
    EXPECT_EQ(table.mEntries[2].mText, "Hello \"%1\" at 100%%\n");
    EXPECT_EQ(table.mEntries[2].mName, "Greeting");
    EXPECT_NE(TextIdHeader(table).find("constexpr int32_t kGreeting = 2;"), std::string::npos);
}

TEST(TextTable, OnlyTheCreditLinesMayBeEmpty)
{
    sTextTable table;
    sTextError error;
    ASSERT_TRUE(ParseTextTable("0-1183 - \"Spare\"\n1184 - \"Roles:\"\n1185-1680 - \"\"\n", table, error))
        << error.mReason;
    EXPECT_EQ(table.mEntries[1680].mText, "");
    // A run that reaches past either end of the credits is refused as a whole.
    for (const char* source : {"0-1183 - \"Spare\"\n1184-1681 - \"\"\n", "0-1182 - \"Spare\"\n1183-1184 - \"\"\n"})
    {
        EXPECT_FALSE(ParseTextTable(source, table, error)) << source;
        EXPECT_NE(error.mReason.find("the text is empty"), std::string::npos) << error.mReason;
    }
}

TEST(TextTable, RefusesWhatDoesNotFitWithLineAndReason)
{
    struct sCase
    {
        const char* mSource;
        int mLine;
        const char* mReason;
    };
    const sCase cases[] = {
        {"0 A \"x\"\n1 B \"50% off\"\n", 2, "unknown text marker '% '"},
        {"0 A \"x %\"\n", 1, "the text ends with a lone '%'"},
        {"0 A args=2 \"%1 and %3\"\n", 1, "marker %3 does not fit an entry of 2 argument(s)"},
        {"0 A args=2 \"only %2\"\n", 1, "marker %1 is missing"},
        {"0 A \"x\"\n0 B \"y\"\n", 2, "text id 0 is already given on line 1"},
        {"0 A \"x\"\n2 B \"y\"\n", 0, "text id 1 has no entry"},
        {"0 A \"x\"\n1 A \"y\"\n", 2, "the name 'A' is given twice"},
        {"0-3 A \"x\"\n", 1, "a range of entries cannot carry a name"},
        {"0 A \"x\\t\"\n", 1, "unknown escape \\t"},
        {"0 A \"x \\[AB] y\"\n", 1, "a button icon is written \\[letter]"},
        {"0 A \"open\n", 1, "closing quote is missing"},
        {"0 A \"\"\n", 1, "the text is empty"},
        {"0 A \"\xff\"\n", 1, "the text is not UTF-8"},
        {"x A \"y\"\n", 1, "'x' is not a text id"},
        {"", 0, "the table has no entries"},
    };
    for (const sCase& c : cases)
    {
        sTextTable table;
        sTextError error;
        EXPECT_FALSE(ParseTextTable(c.mSource, table, error)) << c.mSource;
        EXPECT_EQ(error.mLine, c.mLine) << c.mSource;
        EXPECT_NE(error.mReason.find(c.mReason), std::string::npos) << c.mSource << " -> " << error.mReason;
    }
}

TEST(StringFile, LaysOutCountOffsetsFromByteFourAndTexts)
{
    sTextTable table;
    table.mEntries = {{"", "ab", 0, 1}, {"", "c", 0, 2}};
    const std::vector<uint8_t> expected = {2, 0, 0, 0, 8, 0, 0, 0, 11, 0, 0, 0, 'a', 'b', 0, 'c', 0};
    EXPECT_EQ(WriteStringFile(table), expected);
}

TEST(TextIds, TheGeneratedConstantsCoverTheWholeTable)
{
    EXPECT_GE(TextId::kCount, 2728);
    EXPECT_EQ(TextId::kLapOfLaps, 235);
    EXPECT_EQ(TextId::kOrdinalFirst, 794);
    EXPECT_EQ(TextId::kTrainingFailed, 2687);
}

TEST(Tune, ReadsPartsHoldsChordsAndContinuedLines)
{
    sTune tune;
    sTuneError error;
    ASSERT_TRUE(ParseTune("tempo 120\nbars 2\nsteps 4\ninstrument lead saw volume=0.3 # a comment\n"
                          "instrument drum kick\npart lead 1-2 C4 - F#4+A4 .\n  Bb3 - - -\npart drum 2-2 x . x .\n",
                          tune, error))
        << error.mReason;
    ASSERT_EQ(tune.mNotes.size(), 6u);
    EXPECT_EQ(tune.mNotes[0].mPitch, 60.0f);
    EXPECT_EQ(tune.mNotes[0].mLength, 2);
    EXPECT_EQ(tune.mNotes[1].mPitch, 66.0f); // F#4
    EXPECT_EQ(tune.mNotes[2].mStart, 2);     // Sounded with it
    EXPECT_EQ(tune.mNotes[3].mPitch, 58.0f); // Bb3 from the continued line
    EXPECT_EQ(tune.mNotes[3].mLength, 4);
    EXPECT_EQ(tune.mNotes[4].mStart, 4); // The drum's first hit, in bar 2
}

TEST(Tune, RefusesMalformedDescriptions)
{
    const std::pair<const char*, const char*> cases[] = {
        {"tempo fast\n", "the tempo must be"},
        {"instrument a saw\ninstrument a sine\n", "instrument 'a' is given twice"},
        {"instrument a saw loud=1\n", "unknown instrument setting 'loud'"},
        {"instrument a saw volume=2\n", "'volume' must lie between 0 and 1"},
        {"part a 1-1 C4\n", "unknown instrument 'a'"},
        {"instrument d kick\npart d 1-1 C4\n", "drum 'd' takes x"},
        {"instrument a saw\npart a 1-1 x\n", "'x' is not a note"},
        {"instrument a saw\npart a 1-1 C4\nbars 8\n", "must come before the parts"},
        {"  C4\n", "an indented line continues nothing"},
        {"melody\n", "unknown keyword 'melody'"},
        {"echo 0 0.5\n", "'echo' takes a delay of 1 to 64 steps"},
        {"instrument a saw\n", "the tune has no notes"},
    };
    for (const auto& [source, reason] : cases)
    {
        sTune tune;
        sTuneError error;
        EXPECT_FALSE(ParseTune(source, tune, error)) << source;
        EXPECT_NE(error.mReason.find(reason), std::string::npos) << source << " -> " << error.mReason;
    }
}

} // namespace
