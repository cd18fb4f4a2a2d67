// The 2D primitives' geometry without a device: clipping with texture coordinates, slanted corners, colour
// arithmetic and the theme skins read live from their settings.

#include "frontend/draw/colour.h"
#include "frontend/draw/menu_space.h"
#include "frontend/draw/shapes.h"
#include "frontend/draw/theme.h"
#include "frontend/draw/ui_batch.h"

#include "tweak/tweak.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
TEST(Draw2D, ClipsQuadsAndMovesTextureCoordinatesInProportion)
{
    struct sCase
    {
        MenuPoint tl, br, clipTl, clipBr;
        bool kept;
        MenuPoint outTl, outBr, uvTl, uvBr;
    } cases[] = {
        // A quarter cut off the left and half off the bottom.
        {{0.2f, 0.2f},
         {0.6f, 0.4f},
         {0.3f, 0.0f},
         {1.0f, 0.3f},
         true,
         {0.3f, 0.2f},
         {0.6f, 0.3f},
         {0.25f, 0},
         {1, 0.5f}},
        // Wholly right of the clip.
        {{0.7f, 0.2f}, {0.8f, 0.4f}, {0.1f, 0.1f}, {0.5f, 0.5f}, false, {}, {}, {}, {}},
        // Clip sides on the screen's own edges do not cut.
        {{-0.1f, -0.1f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {1.0f, 0.75f}, true, {-0.1f, -0.1f}, {0.5f, 0.5f}, {0, 0}, {1, 1}},
    };
    for (const sCase& c : cases)
    {
        MenuPoint tl = c.tl, br = c.br, uv0{0, 0}, uv1{1, 1};
        ASSERT_EQ(ClipQuadUV(tl, br, uv0, uv1, c.clipTl, c.clipBr), c.kept);
        if (!c.kept)
            continue;
        EXPECT_FLOAT_EQ(tl.x, c.outTl.x);
        EXPECT_FLOAT_EQ(tl.y, c.outTl.y);
        EXPECT_FLOAT_EQ(br.x, c.outBr.x);
        EXPECT_FLOAT_EQ(br.y, c.outBr.y);
        EXPECT_NEAR(uv0.x, c.uvTl.x, 1e-5f);
        EXPECT_NEAR(uv0.y, c.uvTl.y, 1e-5f);
        EXPECT_NEAR(uv1.x, c.uvBr.x, 1e-5f);
        EXPECT_NEAR(uv1.y, c.uvBr.y, 1e-5f);
    }
}

TEST(Draw2D, SlantFlagsMoveOnlyTheTopCorners)
{
    using namespace SlantFlags;
    const float k = 0.1f * kSlantPerHeight;
    struct sCase
    {
        uint32_t flags;
        float left, right;
    } cases[] = {
        {0, 0, 0},
        {kLeftFull, k, 0},
        {kLeftHalf, k / 2, 0},
        {kLeftHalf | kLeftKeep, 0, 0},
        {kLeftFull | kLeftKeep, k, 0},
        {kRightFull, 0, k},
        {kRightHalf, 0, k / 2},
        {kRightFull | kRightHalf, 0, k},
        {kRightKeep | kRightFull, 0, 0},
    };
    for (const sCase& c : cases)
    {
        float tl, tr;
        SlantTopCorners(1.0f, 2.0f, 0.1f, c.flags, tl, tr);
        EXPECT_FLOAT_EQ(tl, 1.0f + c.left) << c.flags;
        EXPECT_FLOAT_EQ(tr, 2.0f + c.right) << c.flags;
    }
}

TEST(Draw2D, ColourArithmeticTruncatesAndClamps)
{
    Colour c;
    EXPECT_EQ(c, ColourWhite);
    c.SetGrey(0.5f, 2.0f);
    EXPECT_EQ(c, Colour(127, 127, 127, 255));
    c.SetFaded(ColourSelectYellow, 0.5f);
    EXPECT_EQ(c, Colour(255, 255, 0, 89));
    c.SetFaded(ColourRed, -1.0f);
    EXPECT_EQ(c.a, 0);
    c.Lerp(ColourBlack, ColourWhite, 0.5f);
    EXPECT_EQ(c.r, 127);
    c = ColourGrey80;
    c.Scale(0.5f);
    EXPECT_EQ(c, Colour(102, 102, 102, 255));
}

TEST(Draw2D, ThemesAndSkinsFollowTheirSettings)
{
    InitThemeSkins();
    EXPECT_EQ(GetFrontEndTheme(), FrontEndThemes::kKv);
    EXPECT_EQ(GetThemeSkinColour(), Colour(10, 49, 90, 255));
    SetFrontEndThemeByType(1, true);
    EXPECT_EQ(GetFrontEndTheme(), FrontEndThemes::kExtreme);
    EXPECT_EQ(GetRememberedFrontEndTheme(), FrontEndThemes::kExtreme);
    TweakVariable* green = FindTweakVariable("ui/skin/extreme_g");
    ASSERT_NE(green, nullptr);
    green->SetFromText("200");
    EXPECT_EQ(GetThemeSkinColour(), Colour(101, 200, 1, 255)) << "read again on every call";
    green->SetFromText("1");
    SetFrontEndTheme(7, false, false);
    EXPECT_EQ(GetThemeSkinColour(), ColourWhite);
    SetFrontEndTheme(FrontEndThemes::kKv, false, false);

    SetSkinFade(0.1f);
    UpdateSkinFade();
    UpdateSkinFade();
    EXPECT_EQ(SkinFade(), 0.0f) << "stops at 0";
    Colour grey;
    GetSkinFadeGrey(grey, 1.0f);
    EXPECT_EQ(grey, Colour(128, 128, 128, 255));
    EXPECT_EQ(ThemeForGameType(5), FrontEndThemes::kNeutral);
}

TEST(Draw2D, SafeAreaKeepsItsMargins)
{
    MenuPoint tl, br;
    SafeAreaRect(false, tl, br);
    EXPECT_FLOAT_EQ(tl.x, kTitleSafeMargin);
    EXPECT_FLOAT_EQ(br.y, 0.75f - kTitleSafeMargin * 0.75f);
    ScreenRect(false, tl, br);
    EXPECT_FLOAT_EQ(br.x, 1.0f);
}
} // namespace

namespace
{
TEST(Shapes, SlantedEdgeStepsAndClamps)
{
    SetSlantOrigin({0.5f, 0.1f});
    EXPECT_FLOAT_EQ(SlantStepTo(0.2f, 0.0f, 1.0f), 0.5f);
    EXPECT_FLOAT_EQ(SlantPoint().x, 0.5f - 0.1f * kSlantPerHeight);
    SlantStepTo(5.0f, 0.2f, 1.0f);
    EXPECT_FLOAT_EQ(SlantPoint().x, 0.2f) << "clamped";
    SlantAt(0.3f, 0.0f, 1.0f);
    EXPECT_FLOAT_EQ(SlantPoint().x, 0.5f - 0.2f * kSlantPerHeight) << "measured from the origin";
    EXPECT_FLOAT_EQ(SlantOffset({0, 0.1f}, {0, 0.3f}), 0.2f * kSlantPerHeight);
}

TEST(Shapes, PaletteFindsItsOwnCellsAndBlackInTheGreyRamp)
{
    int32_t row = -1, column = -1;
    PaletteNearest(Colour(0, 0, 0, 255), row, column);
    EXPECT_EQ(row, 0);
    EXPECT_EQ(column, 15);
    for (int32_t j = 0; j < 15; ++j)
        EXPECT_NE(PaletteColour(0, j), Colour(0, 0, 0, 255)) << j;
    const int32_t cells[][2] = {{3, 4}, {9, 0}, {6, 14}, {5, 15}};
    for (const auto& c : cells)
    {
        PaletteNearest(PaletteColour(c[0], c[1]), row, column);
        EXPECT_EQ(PaletteColour(row, column), PaletteColour(c[0], c[1]));
    }
}
} // namespace

namespace
{
TEST(Shapes, TrackMapsAndBarsRefuseWhatTheyCannotDraw)
{
    // Without a batch these only must not read outside their tables or divide by zero.
    std::vector<MenuPoint> points(2000), normals(2000, MenuPoint{0, 1});
    for (size_t i = 0; i < points.size(); ++i)
        points[i] = {float(i) * 0.001f, 0.0f};
    TrackOutline outline{points.data(), normals.data(), int32_t(points.size()), 1.0f};
    UIBatch::Reset();
    UIBatch::Get().locked = true; // a locked batch draws nothing, so no device is needed
    DrawTrackMapWhole(outline, {0, 0}, 1.0f, 0.5f, 0);
    DrawTrackMap(outline, {0, 0}, 1.0f, 1990, 5, 0.0f, ColourWhite, ColourBlack, TrackMapFlags::kMirror);
    DrawTrackMap(outline, {0, 0}, 1.0f, -1, 5000, 0.0f, ColourWhite, ColourBlack, 0);
    DrawBarDivisions({0, 0}, 5, {0.1f, 0.02f}, 0, 0, ColourWhite, false, nullptr);
    DrawBarDivisions({0, 0}, 5, {0.01f, 0.02f}, 0, 5, ColourWhite, true, nullptr);
    UIBatch::Reset();
    SUCCEED();
}
} // namespace
