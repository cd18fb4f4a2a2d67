// Font files: hand-made bytes read in their file order, the writer's output read back, damaged and missing
// files refused, zone lookup and the fallbacks to the replacement glyph.

#include "test_font.h"

#include "storage/files/handles.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
using namespace FontTest;

struct sBytes
{
    std::vector<uint8_t> data;
    sBytes& U32(uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            data.push_back(uint8_t(v >> (8 * i)));
        return *this;
    }
    sBytes& U16(uint16_t v)
    {
        data.push_back(uint8_t(v));
        data.push_back(uint8_t(v >> 8));
        return *this;
    }
    sBytes& U8(uint8_t v)
    {
        data.push_back(v);
        return *this;
    }
    sBytes& F32(float f)
    {
        uint32_t v;
        std::memcpy(&v, &f, 4);
        return U32(v);
    }
};

/// A 4 x 2 RGBA32 page and two glyphs, written byte by byte.
sBytes HandMadeFont()
{
    sBytes b;
    b.U32(0).U16(0).U8(10 /* RGBA32 */).U8(1).U16(4).U16(2);
    for (int i = 0; i < 8; ++i)
        b.U32(0xFFFFFFFF);
    b.U32(2);
    // File order: uLeft, uRight, vTop, vBottom, then the pads left, right, top, bottom.
    for (float f : {0.0f, 0.5f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f})
        b.F32(f);
    for (float f : {0.25f, 0.75f, 0.125f, 0.875f, 0.01f, 0.02f, 0.03f, 0.04f})
        b.F32(f);
    return b;
}

TEST(FontFiles, HandMadeBytesReadInFileOrderAndWriterMatchesThem)
{
    WriteFile("hand.font", HandMadeFont().data);
    Loader loader("ftest|hand.font");
    Font font;
    std::string reason;
    ASSERT_TRUE(ReadFontStream(loader, font, true, &reason)) << reason;
    EXPECT_EQ(font.textureWidth, 4u);
    EXPECT_EQ(font.textureHeight, 2u);
    ASSERT_EQ(font.glyphCount, 2u);
    const FontGlyph& g = font.glyphs[1];
    EXPECT_EQ(g.uLeft, 0.25f);
    EXPECT_EQ(g.uRight, 0.75f);
    EXPECT_EQ(g.vTop, 0.125f);
    EXPECT_EQ(g.vBottom, 0.875f);
    EXPECT_EQ(g.padLeft, 0.01f);
    EXPECT_EQ(g.padRight, 0.02f);
    EXPECT_EQ(g.padTop, 0.03f);
    EXPECT_EQ(g.padBottom, 0.04f);

    sFontPage page;
    page.width = 4;
    page.height = 2;
    page.argb.assign(8, 0xFFFFFFFF);
    page.glyphs = font.glyphs;
    EXPECT_EQ(WriteFontFile(page), HandMadeFont().data);
}

TEST(FontFiles, ZonesRecomputeOffsetsAndIgnoreATrailingPart)
{
    sBytes b;
    b.U32(32).U32(126).U32(1).U32(999);
    b.U32(0x400).U32(0x44F).U32(200).U32(7);
    b.U32(1).U32(2); // 8 bytes of a third record
    WriteFile("two.zones", b.data);
    Loader loader("ftest|two.zones");
    std::vector<FontZone> zones;
    ASSERT_TRUE(ReadZonesStream(loader, zones));
    ASSERT_EQ(zones.size(), 2u);
    EXPECT_EQ(zones[0].offset, 1 - 32);
    EXPECT_EQ(zones[1].offset, 200 - 0x400);
    WriteFile("again.zones", WriteZonesFile(zones));
    Loader again("ftest|again.zones");
    std::vector<FontZone> read;
    ASSERT_TRUE(ReadZonesStream(again, read));
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[1].first, 0x400);
    EXPECT_EQ(read[1].last, 0x44F);
    EXPECT_EQ(read[1].firstGlyph, 200);
    EXPECT_EQ(read[1].offset, zones[1].offset);
}

TEST(FontFiles, WriterOutputLoadsAsAFontSet)
{
    ASSERT_TRUE(UseCellFont());
    const MenuFont& current = CurrentFont();
    ASSERT_TRUE(current.Valid());
    EXPECT_EQ(current.font->glyphCount, 99u);
    EXPECT_EQ(current.zoneCount, 2);
    EXPECT_EQ(current.font->textureWidth, 128u);
}

TEST(FontFiles, MissingEmptyAndDamagedFontsAreRefused)
{
    const std::vector<uint8_t> goodFont = WriteFontFile(CellPage());
    const std::vector<uint8_t> goodZones = WriteZonesFile(CellZones());
    std::vector<uint8_t> truncated = goodFont;
    truncated.resize(truncated.size() - 16);
    std::vector<uint8_t> hugeCount = HandMadeFont().data;
    const size_t countAt = 4 + 8 + 32;
    hugeCount[countAt + 3] = 0x7F;
    const std::vector<uint8_t> hand = HandMadeFont().data;
    std::vector<uint8_t> noGlyphs(hand.begin(), hand.begin() + countAt);
    noGlyphs.insert(noGlyphs.end(), {0, 0, 0, 0});
    // A replacement glyph (code point 127) beyond the glyph table.
    const std::vector<uint8_t> shortZones = WriteZonesFile({{32, 127, 1000, 0}});
    struct sCase
    {
        const char* name;
        std::vector<uint8_t> font, zones;
        bool writeFont, writeZones;
    } cases[] = {
        {"nofont", {}, goodZones, false, true},          {"nozones", goodFont, {}, true, false},
        {"emptyfont", {}, goodZones, true, true},        {"emptyzones", goodFont, {}, true, true},
        {"truncated", truncated, goodZones, true, true}, {"hugecount", hugeCount, goodZones, true, true},
        {"noglyphs", noGlyphs, goodZones, true, true},   {"noreplacement", goodFont, shortZones, true, true},
    };
    for (const sCase& c : cases)
    {
        std::filesystem::remove(Folder() / (std::string(c.name) + ".font"));
        std::filesystem::remove(Folder() / (std::string(c.name) + ".zones"));
        if (c.writeFont)
            WriteFile(std::string(c.name) + ".font", c.font);
        if (c.writeZones)
            WriteFile(std::string(c.name) + ".zones", c.zones);
        MenuFont font;
        EXPECT_FALSE(font.Load((std::string("ftest|") + c.name).c_str())) << c.name;
        EXPECT_FALSE(font.Valid()) << c.name;
        EXPECT_EQ(font.font, nullptr) << c.name;
    }
}

TEST(FontFiles, ZoneLookupAndReplacementFallbacks)
{
    ASSERT_TRUE(UseCellFont());
    float scale = 0;
    EXPECT_EQ(FindGlyphIndex('A', &scale), 'A' - 31);
    EXPECT_EQ(scale, 1.0f);
    EXPECT_EQ(FindGlyphIndex(10, &scale), 10 - 31) << "below the first zone still maps through its offset";
    EXPECT_EQ(FindGlyphIndex(0x401, &scale), 98);
    EXPECT_EQ(scale, kExtraZoneScale);
    EXPECT_EQ(FindGlyphIndex(0x300, &scale), kNoGlyph);

    const FontGlyph* replacement = &CurrentFont().font->glyphs[127 - 31];
    EXPECT_EQ(GetGlyphForDrawing(0x300, nullptr), replacement) << "outside every zone";
    EXPECT_EQ(GetGlyphForDrawing(10, nullptr), replacement) << "index below 1";
    EXPECT_EQ(GetGlyphForDrawing('i', nullptr), replacement) << "a cell under 6.5 texels";
    EXPECT_EQ(GetGlyphForDrawing('A', nullptr), &CurrentFont().font->glyphs['A' - 31]);

    const TextStyle s = CellStyle();
    EXPECT_FLOAT_EQ(s.GlyphWidth('i'), 0.5f) << "a narrow cell is measured with its own width";
    EXPECT_FLOAT_EQ(s.GlyphWidth(0x300), 1.0f) << "measured as the replacement";
    EXPECT_FLOAT_EQ(s.GlyphWidth(0x400), kExtraZoneScale);
    EXPECT_FLOAT_EQ(s.GlyphWidth(0x82), 0.0f);
}

TEST(FontFiles, WithoutAFontEverythingMeasuresZeroAndDrawsNothing)
{
    SelectFont(MenuFont());
    const TextStyle s = CellStyle();
    EXPECT_EQ(s.GlyphWidth('A'), 0.0f);
    EXPECT_EQ(s.LineHeight(), 0.0f);
    EXPECT_EQ(MeasureTextWidth(s, "ABC"), 0.0f);
    EXPECT_EQ(GetGlyphForDrawing('A', nullptr), nullptr);
}
} // namespace
