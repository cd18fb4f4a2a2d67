// Measuring and laying out text in cells of the test font: wrapping, forced breaks, split words, full boxes,
// the ellipsis, drawing that leaves a layout alone, button icons and the bounded text rewrites.

#include "test_font.h"

#include "frontend/draw/ui_batch.h"
#include "frontend/text/text_layout.h"

#include "core/utf8.h"
#include "render/legacy/legacy_texture.h"
#include "storage/files/mounting/mount_table.h"

#include "../../scratch_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace
{
using namespace FontTest;

class TextLayoutTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(UseCellFont());
        SetUsePadIcons(false);
        ResetButtonIconQueue();
    }
    static std::string Line(const TextLayout& layout, int i)
    {
        const char* p = layout.lineStart[i];
        std::string out;
        for (int n = 0; n < layout.lineChars[i]; ++n)
        {
            const char* before = p;
            Utf8NextCharChecked(p);
            out.append(before, p);
        }
        return out;
    }
    const TextStyle s = CellStyle();
};

TEST_F(TextLayoutTest, MeasuresWithGapsBetweenCharactersOnly)
{
    const TextStyle gapped = CellStyle(-4.0f); // half a cell less between characters
    EXPECT_FLOAT_EQ(MeasureTextWidth(gapped, ""), 0.0f);
    EXPECT_FLOAT_EQ(MeasureTextWidth(gapped, "A"), 1.0f);
    EXPECT_FLOAT_EQ(MeasureTextWidth(gapped, "AAA"), 2.0f);
    EXPECT_FLOAT_EQ(MeasureTextWidthN(gapped, "AAA", 2), 1.0f) << "with the gap after the last counted one";
    EXPECT_FLOAT_EQ(CharAdvance(0x741, gapped), kButtonIconWidth + kButtonIconGap - 0.5f) << "keyboard A is an icon";
    // An icon is measured as it is drawn, with room after its picture for the word that follows.
    const std::string icon = "\xDD\x81"; // keyboard A
    EXPECT_NEAR(MeasureTextWidth(gapped, (icon + "A").c_str()), CharAdvance(0x741, gapped) + 1.0f, 1e-5f);
    EXPECT_NEAR(MeasureTextWidthN(gapped, ("A" + icon + "A").c_str(), 2),
                1.0f + gapped.Gap() + CharAdvance(0x741, gapped), 1e-5f);
    EXPECT_GT(CharAdvance(0x741, CellStyle(0.0f)), kButtonIconWidth);
    EXPECT_FLOAT_EQ(s.LineHeight(), 1.0f);
    SetTextScale(0.85f);
    EXPECT_FLOAT_EQ(s.LineHeight(), 0.85f) << "the text scale shrinks lines";
    EXPECT_FLOAT_EQ(s.GlyphWidth('A'), 1.0f) << "but not glyphs";
    SetTextScale(1.0f);

    TextStyle fit = s;
    fit.FitWidth("AAAAAAAAAA", 5.0f / 0.99f, true);
    EXPECT_FLOAT_EQ(fit.xScale, s.xScale / 2.0f);
    EXPECT_FLOAT_EQ(fit.yScale, s.yScale) << "height kept";
    fit = s;
    fit.FitWidth("AA", 5.0f, false);
    EXPECT_EQ(fit.xScale, s.xScale) << "a text that fits leaves the style";
}

TEST_F(TextLayoutTest, WrapsAtSpacesForcedBreaksAndSplitsLongWords)
{
    struct sCase
    {
        const char* text;
        float width, height;
        std::vector<std::string> lines;
    } cases[] = {
        {"AA AA AA", 5, 100, {"AA AA", "AA"}},
        {"A\xc2\x85"
         "B",
         5,
         100,
         {"A", "B"}},
        {"AAAAAAA", 5, 100, {"AAAA", "AAA"}},
        {"AA AAAAAAA", 5, 100, {"AA A", "AAAA", "AA"}}, // the split fills the rest of the line
        {"AA AA AA", 5, 2, {"AA AA AA"}},
        {"", 5, 100, {""}},
        {"AAA", 0, 100, {"A", "A", "A"}},
    };
    for (const sCase& c : cases)
    {
        TextLayout layout;
        layout.LayoutWrapped(c.text, s, c.width, c.height);
        ASSERT_EQ(layout.lineCount, int32_t(c.lines.size())) << c.text;
        for (size_t i = 0; i < c.lines.size(); ++i)
            EXPECT_EQ(Line(layout, int(i)), c.lines[i]) << c.text << " line " << i;
    }
    TextLayout full;
    full.LayoutWrapped("AA AA AA", s, 5, 2);
    EXPECT_FLOAT_EQ(full.lineWidth[0], 8.0f) << "a full box's last line holds the whole rest";
}

TEST_F(TextLayoutTest, SixtyFiveForcedBreaksStopAfterSixtyFourLines)
{
    std::string text;
    for (int i = 0; i < 65; ++i)
        text += "A\xc2\x85";
    text += "A";
    TextLayout layout;
    layout.LayoutWrapped(text.c_str(), s, 5, 1000);
    EXPECT_EQ(layout.lineCount, kMaxLayoutLines);
}

TEST_F(TextLayoutTest, EllipsisStopsAtTheLineEndAndKeepsAtLeastNothing)
{
    const char* text = "ABCDEFG";
    struct sCase
    {
        int32_t chars;
        float maxWidth;
        const char* expected;
        int32_t expectedChars;
        float expectedWidth;
    } cases[] = {
        {7, 5.0f, "A...", 4, 4.0f},
        {7, 3.0f, "...", 3, 3.0f},     // the dots fill the box exactly
        {7, 2.0f, "", 0, 0.0f},        // even the dots do not fit
        {2, 100.0f, "AB...", 5, 5.0f}, // the line ends before the text does
    };
    for (const sCase& c : cases)
    {
        const char* start = text;
        int32_t chars = c.chars;
        float width = 7;
        char buffer[64];
        EllipsisFit(s, start, chars, width, c.maxWidth, buffer, sizeof(buffer));
        EXPECT_STREQ(start, c.expected) << c.maxWidth;
        EXPECT_EQ(chars, c.expectedChars) << c.maxWidth;
        EXPECT_FLOAT_EQ(width, c.expectedWidth) << c.maxWidth;
    }
    const char* start = text;
    int32_t chars = 7;
    float width = 7;
    char tiny[6];
    EllipsisFit(s, start, chars, width, 100.0f, tiny, sizeof(tiny));
    EXPECT_STREQ(start, "AB...") << "cut to the buffer";
}

TEST_F(TextLayoutTest, DrawingShortensACopyAndLeavesTheLayout)
{
    UIBatch::Reset();
    TextLayout layout;
    layout.LayoutWrapped("AAAA AAAA AAAA", s, 5, 2);
    const TextLayout before = layout;
    DrawTextLayout({0, 0}, 0, layout);
    DrawTextLayout({0, 0}, TextFlags::kOutline | TextFlags::kBottomRight, layout);
    UIBatch::End();
    EXPECT_EQ(layout.lineStart[0], before.lineStart[0]);
    EXPECT_EQ(layout.lineChars[0], before.lineChars[0]);
    EXPECT_EQ(layout.lineWidth[0], before.lineWidth[0]);
}

TEST_F(TextLayoutTest, ButtonIconsAreQueuedUpToTheQueueAndPadModeFallsBackToKeys)
{
    UIBatch::Reset();
    std::string text;
    for (int i = 0; i < 12; ++i)
        text += "\xdc\x81"; // U+0701 is not an icon
    for (int i = 0; i < 12; ++i)
        text += "\xdd\x81"; // U+0741: button A
    DrawText({0, 0}, s, text.c_str(), 0);
    UIBatch::End();
    EXPECT_EQ(QueuedButtonIconCount(), kButtonIconQueueSize) << "the twelfth icon is dropped";
    ResetButtonIconQueue();
    EXPECT_EQ(QueuedButtonIconCount(), 0u);

    EXPECT_TRUE(IsButtonIcon(0x743)) << "keyboard C";
    SetUsePadIcons(true);
    EXPECT_FALSE(IsButtonIcon(0x743)) << "the pad table lacks C";
    EXPECT_TRUE(IsButtonIcon(0x744)) << "pad D";
    EXPECT_EQ(ButtonIconIndex(0x762), 2) << "pad b, the right bumper";
    SetUsePadIcons(false);
}

// A run without a pad reads none of the pad's icons; the first page a pad drives shows them all the same.
TEST_F(TextLayoutTest, PadIconsAreThereOnceAPadDrivesAPage)
{
    const std::filesystem::path bin = std::filesystem::path(KORVAN_BINARY_DIR) / "bin";
    if (!std::filesystem::exists(bin / "pcdata"))
        GTEST_SKIP() << "no game data built in " << bin / "pcdata";
    sMountSettings settings;
    settings.mFolders.mCommandLine = (bin / "korvan").string();
    settings.mFolders.mHome = MakeScratchFolder("pad_icons").string();
    settings.mFolders.mData = (bin / "pcdata").string();
    ASSERT_TRUE(MountFileSystems(settings));
    LoadButtonIcons();
    const int8_t a = 0x741 - TextChars::kButtonFirst, d = 0x744 - TextChars::kButtonFirst;
    const Texture* key = ButtonIconTexture(a);
    ASSERT_NE(key, nullptr) << "keyboard A";
    SetUsePadIcons(true);
    const Texture* pad = ButtonIconTexture(d);
    ASSERT_NE(pad, nullptr) << "pad D";
    EXPECT_NE(pad->DeviceTexture(), nullptr);
    EXPECT_NE(ButtonIconTexture(a), key) << "the pad's own A, not the key's";
    SetUsePadIcons(false);
    EXPECT_EQ(ButtonIconTexture(a), key);
    ReleaseButtonIcons();
    EXPECT_EQ(ButtonIconTexture(a), nullptr);
}

TEST_F(TextLayoutTest, TextRewritesStayInsideTheirBuffers)
{
    char digits[8] = "0123";
    // Digits moved up by 341 take two bytes each: only three fit in seven bytes plus the terminator.
    OffsetCodePointsInPlace(digits, 341, sizeof(digits));
    EXPECT_EQ(Utf8Length(digits), 3);
    EXPECT_EQ(Utf8DecodeCharChecked(digits), '0' + 341);

    char lines[8] = "A\nB\nC";
    EXPECT_EQ(NewlinesToForcedBreaks(lines, 7), 1) << "the second break would not fit";
    EXPECT_STREQ(lines, "A\xc2\x85"
                        "B\nC");

    char out[8];
    EXPECT_EQ(MakeSpacesNoBreak("A B C D", out, sizeof(out)), 2);
    EXPECT_STREQ(out, "A\xc2\xa0"
                      "B\xc2\xa0"
                      "C")
        << "cut where the next space does not fit";
    EXPECT_TRUE(IsForcedBreak("\xc2\x85"));
    EXPECT_TRUE(IsBreakChar("\xc2\x82"));
    EXPECT_FALSE(IsBreakChar("\xc2\xa0")) << "a no-break space never breaks";
}
} // namespace
