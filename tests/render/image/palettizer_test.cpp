#include "image_test_support.h"

#include "render/image/image_pal.h"
#include "render/image/palette.h"
#include "render/image/palettizer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace
{

std::unique_ptr<Image_RGBA_32> Colours(const std::vector<PaletteColour>& colours)
{
    auto image = MakeRgba32(int(colours.size()), 1);
    for (size_t i = 0; i < colours.size(); ++i)
        image->SetPixelBytes(int(i), 0, colours[i].data());
    return image;
}

} // namespace

TEST(Palettizer, OneColourFillsOneEntryAndSortMovesIt)
{
    Palettizer builder;
    builder.AddImage(*Colours({{90, 10, 20, 255}, {90, 10, 20, 255}}));
    Palette* palette = builder.BuildPalette(16, 7);
    ASSERT_EQ(palette->Count(), 16);
    EXPECT_EQ(palette->Entry(1), (PaletteColour{90, 10, 20, 255}));
    for (int i = 0; i < 16; ++i)
    {
        if (i != 1)
        {
            EXPECT_EQ(palette->Entry(i), (PaletteColour{0, 0, 0, 0})) << i;
        }
    }
    EXPECT_EQ(PalettizerFlags(), 7);
}

TEST(Palettizer, TreeSplitsOnTheWidestChannelTiesToAlpha)
{
    cColourTree tree;
    const uint8_t a[4] = {10, 10, 10, 255}, b[4] = {10, 10, 10, 100}, c[4] = {50, 10, 10, 255};
    tree.Add(a);
    tree.Add(a);
    tree.Add(b);
    const auto& root = tree.Root();
    ASSERT_FALSE(root.IsLeaf());
    EXPECT_EQ(root.mCount, 3);
    EXPECT_EQ(root.mChild[0]->mMax[3], (255 + 100) / 2);
    EXPECT_EQ(root.mChild[1]->mMin[3], (255 + 100) / 2 + 1);
    EXPECT_EQ(root.mChild[1]->mCount, 2) << "the old colour keeps its count";
    EXPECT_EQ(root.mChild[0]->mCount, 1);
    tree.Add(c);
    const auto leaves = tree.Leaves();
    ASSERT_EQ(leaves.size(), 3u);
    EXPECT_EQ(leaves[0]->mColour[3], 100) << "depth first, first child first";
}

TEST(Palettizer, TransparentAndVisibleColoursAreKeptApart)
{
    const uint8_t mean[4] = {100, 100, 100, 128}, clear[4] = {100, 100, 100, 0}, opaque[4] = {100, 100, 100, 255};
    EXPECT_EQ(PalettizerDistance(mean, clear, 7), 1e16f);
    EXPECT_EQ(PalettizerDistance(mean, clear, 4), 0.0f);
    EXPECT_EQ(PalettizerDistance(mean, opaque, 7), 1e16f);
    EXPECT_EQ(PalettizerDistance(mean, opaque, 0), 127.0f);
    const uint8_t grey[4] = {110, 100, 100, 255}, white[4] = {100, 100, 100, 255};
    // Red 10 apart: XYZ differences 4.12453, 2.12671, 0.19334; sum of squares x 16.
    EXPECT_NEAR(PalettizerDistance(grey, white, 0), 16.0f * (17.0117f + 4.52290f + 0.03738f), 0.01f);

    Palettizer builder;
    builder.AddImage(*Colours({{200, 0, 0, 0}, {200, 0, 0, 255}, {0, 0, 200, 255}, {0, 0, 200, 255}}));
    Palette* palette = builder.BuildPalette(3, 7);
    std::set<PaletteColour> entries;
    for (int i = 0; i < palette->Count(); ++i)
        entries.insert(palette->Entry(i));
    EXPECT_EQ(entries, (std::set<PaletteColour>{{200, 0, 0, 0}, {200, 0, 0, 255}, {0, 0, 200, 255}}));
}

TEST(Palettizer, MoreEntriesThanColoursLeavesTheRestBlank)
{
    Palettizer builder;
    builder.AddImage(*Colours({{10, 0, 0, 255}, {20, 0, 0, 255}, {30, 0, 0, 255}}));
    Palette* palette = builder.BuildPalette(8, 7);
    int blank = 0;
    for (int i = 0; i < 8; ++i)
        blank += palette->Entry(i) == PaletteColour{0, 0, 0, 0};
    EXPECT_EQ(blank, 5);
    // A later build reuses the colours; new images are ignored until Reset.
    builder.AddImage(*Colours({{99, 99, 99, 255}}));
    Palette* again = builder.BuildPalette(2, 7);
    for (int i = 0; i < 2; ++i)
        EXPECT_NE(again->Entry(i)[1], 99);
    builder.Reset();
    EXPECT_EQ(builder.GetPalette(), nullptr);
}
