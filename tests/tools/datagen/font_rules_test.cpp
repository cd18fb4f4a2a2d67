// The fonts the builder renders, checked against the rules the game's text code relies on, and one line of
// text drawn with a built font through the real font files on Mesa's software renderer, read back.

#include "../../render/legacy/transform_shaders.h"
#include "../../render/render_test_support.h"
#include "../../render/video_environment.h"

#include "fonts/font_raster.h"
#include "frontend/draw/shapes.h"
#include "frontend/draw/ui_batch.h"
#include "frontend/text/font.h"
#include "frontend/text/font_writer.h"
#include "frontend/text/text_layout.h"

#include "render/legacy/legacy_render_states.h"
#include "render/legacy/legacy_settings.h"
#include "render/legacy/legacy_shaders.h"
#include "render/legacy/legacy_texture.h"
#include "render/legacy/legacy_texture_stages.h"
#include "render/legacy/legacy_transforms.h"
#include "render/legacy/primitive_batch.h"
#include "storage/files/folder/folder_factory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

namespace
{
bool IsPowerOfTwo(uint32_t v)
{
    return v && (v & (v - 1)) == 0;
}

float CellTexelsWide(const sFontPage& page, const FontGlyph& g)
{
    return float(page.width) * (g.uRight - g.uLeft);
}

TEST(FontRules, EveryGameFontFollowsTheRulesOfTheTextCode)
{
    for (const sFontRecipe& recipe : GameFontRecipes())
    {
        sBuiltFont font;
        std::string reason;
        ASSERT_TRUE(RenderFont(recipe, font, reason)) << recipe.name << ": " << reason;
        const sFontPage& page = font.page;
        EXPECT_TRUE(IsPowerOfTwo(page.width) && IsPowerOfTwo(page.height)) << recipe.name;
        const FontGlyph& line = page.glyphs[0];
        const float lineTexels = float(page.height) * (line.vBottom - line.vTop + line.padBottom + line.padTop);
        EXPECT_NEAR(lineTexels, 44.0f, 1.5f) << recipe.name << ": the line cell";
        ASSERT_FALSE(font.zones.empty());
        EXPECT_EQ(font.zones[0].first, 32) << recipe.name;
        EXPECT_EQ(font.zones[0].last, 426) << recipe.name;
        const int32_t replacement = 127 + font.zones[0].offset;
        ASSERT_LT(size_t(replacement), page.glyphs.size());
        for (size_t i = 1; i < page.glyphs.size(); ++i)
            EXPECT_GE(CellTexelsWide(page, page.glyphs[i]), 6.5f) << recipe.name << " glyph " << i;
        bool white = true;
        for (uint32_t texel : page.argb)
            white &= (texel & 0xFFFFFF) == 0xFFFFFF;
        EXPECT_TRUE(white) << recipe.name << ": glyphs are white with alpha";
        // The texel cut off right and bottom of every cell is left clear.
        for (size_t i = 0; i < page.glyphs.size(); i += 7)
        {
            const FontGlyph& g = page.glyphs[i];
            const uint32_t right = uint32_t(std::lround(g.uRight * float(page.width))) - 1;
            const uint32_t top = uint32_t(std::lround(g.vTop * float(page.height)));
            const uint32_t bottom = uint32_t(std::lround(g.vBottom * float(page.height))) - 1;
            for (uint32_t y = top; y <= bottom; ++y)
                EXPECT_EQ(page.argb[size_t(y) * page.width + right] >> 24, 0u) << recipe.name << " glyph " << i;
        }
    }
}

/// Alpha coverage summed over a glyph's cell.
uint64_t Coverage(const sBuiltFont& font, int32_t codePoint)
{
    const FontGlyph& g = font.page.glyphs[size_t(codePoint + font.zones[0].offset)];
    const uint32_t x0 = uint32_t(std::lround(g.uLeft * float(font.page.width)));
    const uint32_t x1 = uint32_t(std::lround(g.uRight * float(font.page.width)));
    const uint32_t y0 = uint32_t(std::lround(g.vTop * float(font.page.height)));
    const uint32_t y1 = uint32_t(std::lround(g.vBottom * float(font.page.height)));
    uint64_t sum = 0;
    for (uint32_t y = y0; y < y1; ++y)
        for (uint32_t x = x0; x < x1; ++x)
            sum += font.page.argb[size_t(y) * font.page.width + x] >> 24;
    return sum;
}

// The race clocks and the small speedometer shift their digits by 341 in whichever font is current, so every
// font carries the segment digits there, in place of its face's own glyphs.
TEST(FontRules, EveryFontCarriesSegmentDigitsAndColonAt341)
{
    for (const sFontRecipe& recipe : GameFontRecipes())
    {
        sFontRecipe plain = recipe;
        plain.overrides.clear();
        sBuiltFont withSegments, without;
        std::string reason;
        ASSERT_TRUE(RenderFont(recipe, withSegments, reason)) << recipe.name << ": " << reason;
        ASSERT_TRUE(RenderFont(plain, without, reason)) << recipe.name << ": " << reason;
        for (int32_t c = '0'; c <= ':'; ++c)
        {
            EXPECT_GT(Coverage(withSegments, c + 341), 0u) << recipe.name << " " << char(c);
            EXPECT_NE(Coverage(withSegments, c + 341), Coverage(without, c + 341))
                << recipe.name << " " << char(c) << ": the face's own glyph";
        }
        // All segments lit: an eight covers more than a one.
        EXPECT_GT(Coverage(withSegments, '8' + 341), Coverage(withSegments, '1' + 341)) << recipe.name;
        EXPECT_GT(Coverage(withSegments, 127), 0u) << recipe.name << ": the replacement glyph is drawn";
        EXPECT_EQ(Coverage(withSegments, ' '), 0u) << recipe.name;
    }
}

void WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

TEST(FontPixels, ALineOfBuiltTextIsCrisp)
{
    constexpr uint32_t kWidth = 512, kHeight = 384;
    RenderTest::cRendererScope renderer(true, kWidth, kHeight);
    RENDER_REQUIRE_GL(renderer);
    Gfx::IDevice& device = renderer.Gfx();
    RenderTest::cTransformShaders shaders(device);
    SetLegacyShaders(&shaders);
    LegacyDeviceSettings().mPixelShader.Set(false);
    CheckTextureLoadFormats();
    InitPrimitiveBatch();

    // The font goes through its files: built, written, and read back as the game reads it.
    sFontRecipe recipe = GameFontRecipes()[0];
    sBuiltFont built;
    std::string reason;
    ASSERT_TRUE(RenderFont(recipe, built, reason)) << reason;
    const std::filesystem::path folder = std::filesystem::path(KORVAN_BINARY_DIR) / "font_pixel_files";
    std::filesystem::create_directories(folder);
    WriteBytes(folder / "menu.font", WriteFontFile(built.page));
    WriteBytes(folder / "menu.zones", WriteZonesFile(built.zones));
    static WinFileFactory factory("fpix", 4096);
    factory.SetFolder(folder.string() + "/");
    VesRegisterFactory(&factory);
    MenuFont font;
    ASSERT_TRUE(font.Load("fpix|menu"));
    SelectFont(font);
    SetTextScale(1.0f);

    ASSERT_TRUE(RenderTest::BeginLegacy2DFrame(device, 0xFFFFFFFF));
    UIBatch::Reset();
    UIBatch::Begin2DNarrow();
    // One texel to one pixel: 512 pixels across the menu space's unit width.
    TextStyle big = TextStyle::Init(1.0f / 512.0f / kFontSizeScale, ColourBlack);
    big.letterSpacing = 0.0f;
    DrawText({0.02f, 0.02f}, big, "KORVAN 1:23.45 Ready?", 0);
    // The menus' own size, about half a texel to a pixel.
    const TextStyle small = TextStyle::Init(28.0f, ColourBlack);
    DrawText({0.02f, 0.2f}, small,
             "Lap 3 of 12 \xe2\x80\x93 \xe2\x80\x9c"
             "Qualifying\xe2\x80\x9d \xe2\x82\xac"
             "5",
             TextFlags::kShadow);
    const TextStyle red = TextStyle::Init(28.0f, ColourRed);
    DrawTextInBox({0.02f, 0.3f}, {0.6f, 0.5f}, red, "A wrapped caption that is too long for one line of its box",
                  TextFlags::kWrap);
    DrawRoundBox({0.7f, 0.3f}, {0.95f, 0.45f}, ColourBlue, 0);
    DrawThickLine({0.7f, 0.55f}, {0.95f, 0.7f}, 0.004f, ColourGreen, 0);
    DrawScrollArrow({0.8f, 0.05f}, ArrowDirection::kUp, 0.0f);
    UIBatch::End();
    const RenderTest::sPixels pixels = RenderTest::ReadBack(device);
    device.EndScene();
    RenderTest::SavePicture(pixels, "font_line.png");
    SetLegacyShaders(nullptr);
    LegacyDeviceSettings().mPixelShader.Set(true);

    // The big line: dark pixels where the glyphs are, and few greys between ink and paper.
    uint32_t ink = 0, grey = 0;
    for (uint32_t y = 10; y < 60; ++y)
        for (uint32_t x = 0; x < kWidth; ++x)
        {
            const uint32_t g = pixels.At(x, y) & 0xFF;
            ink += g < 64;
            grey += g >= 64 && g < 192;
        }
    EXPECT_GT(ink, 1500u) << "the text is drawn";
    EXPECT_LT(grey, ink) << "edges stay sharp: more ink than blur";
    uint32_t redInk = 0;
    for (uint32_t y = 115; y < 190; ++y)
        for (uint32_t x = 0; x < kWidth; ++x)
        {
            const uint32_t c = pixels.At(x, y);
            redInk += ((c >> 16) & 0xFF) > 200 && (c & 0xFF) < 80;
        }
    EXPECT_GT(redInk, 300u) << "the wrapped caption is drawn in its colour";
    EXPECT_EQ(pixels.At(420, 192) & 0xFFFFFF, 0x0000FFu) << "untextured shapes after text";
    FreePrimitiveBatch();
}
} // namespace
