#include "render/image/hsv_colour.h"
#include "render/image/image_pal.h"
#include "render/image/palette.h"

#include <gtest/gtest.h>

namespace
{

/// A palette image over a palette it holds the only reference to.
struct sPaletteImage
{
    Image_PAL_8 mImage;
    Palette* mPalette = new Palette();
    explicit sPaletteImage(std::initializer_list<PaletteColour> entries)
    {
        int i = 0;
        for (const PaletteColour& e : entries)
            mPalette->Entry(i++) = e;
        EXPECT_TRUE(mImage.Create(4, 1, 0, nullptr));
        mImage.SetPalette(mPalette);
        for (int x = 0; x < 4; ++x)
            mImage.SetPixel(x, 0, uint32_t(x % mPalette->Count()));
    }
    /// The colours the image shows, as the red bytes of its pixels.
    std::vector<int> Reds()
    {
        std::vector<int> reds;
        for (int x = 0; x < 4; ++x)
            reds.push_back(mImage.GetR(mImage.GetPixel(x, 0)));
        return reds;
    }
};

} // namespace

TEST(Palette, NearestEntryHonoursTheAlphaFlags)
{
    sPaletteImage p({{50, 50, 50, 255}, {50, 50, 50, 0}, {0, 0, 0, 0}, {60, 50, 50, 250}});
    Palette& palette = *p.mPalette;
    EXPECT_EQ(palette.FindNearest(50, 50, 50, 0), 1) << "first fully transparent entry";
    EXPECT_EQ(palette.FindNearest(60, 50, 50, 255), 0) << "opaque queries skip translucent entries";
    EXPECT_EQ(palette.FindNearest(60, 50, 50, 128), 3);
    palette.SetFlags(0);
    EXPECT_EQ(palette.FindNearest(60, 50, 50, 255), 3);
    EXPECT_EQ(palette.FindNearest(50, 50, 50, 0), 1) << "exact match";

    sPaletteImage translucent({{50, 50, 50, 100}, {10, 10, 10, 100}});
    EXPECT_EQ(translucent.mPalette->FindNearest(10, 10, 10, 255), 0) << "no entry qualifies";
    Palette* empty = new Palette();
    EXPECT_EQ(empty->FindNearest(1, 2, 3, 4), 0);
    empty->AddRef();
    empty->Release();
}

TEST(Palette, EditingEntriesKeepsThePicturesOfItsUsers)
{
    sPaletteImage p({{10, 0, 0, 255}, {20, 0, 0, 255}, {30, 0, 0, 255}, {40, 0, 0, 255}});
    Palette& palette = *p.mPalette;
    palette.SetEntry(1, {99, 0, 0, 255});
    EXPECT_EQ(palette.Count(), 5);
    EXPECT_EQ(p.Reds(), (std::vector<int>{10, 20, 30, 40})) << "pixel 1 followed its old colour";
    EXPECT_EQ(palette.Entry(1)[0], 99);

    palette.RemoveEntry(0); // the last entry (20) moves into slot 0; pixels of 10 go to the nearest colour
    EXPECT_EQ(palette.Count(), 4);
    EXPECT_EQ(p.Reds(), (std::vector<int>{20, 20, 30, 40}));
    palette.RemoveEntry(7); // refused
    EXPECT_EQ(palette.Count(), 4);
}

TEST(Palette, SortPermutesEntriesAndPixelsTogether)
{
    sPaletteImage p({{40, 0, 0, 255}, {10, 0, 0, 255}, {30, 0, 0, 255}, {20, 0, 0, 255}});
    const std::vector<int> before = p.Reds();
    p.mPalette->Sort();
    EXPECT_TRUE(p.mPalette->Reordered());
    EXPECT_EQ(p.Reds(), before);
    // order = 1, 3, 2, 0 (exchange sort on red); entry k moved to order[k].
    const int expected[4] = {20, 40, 30, 10};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(p.mPalette->Entry(i)[0], expected[i]);
    EXPECT_FALSE(p.mPalette->Reordered()) << "entry access clears the flag";
}

TEST(HsvColour, ConvertsBothWays)
{
    const uint8_t cases[][4] = {{255, 0, 0, 9}, {0, 255, 0, 255}, {0, 0, 255, 0}, {200, 100, 50, 77}, {0, 0, 0, 1}};
    for (const auto& c : cases)
    {
        const HSVColour hsv = HSVColour::FromRGBA(c);
        uint8_t back[4];
        hsv.ToRGBA(back);
        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR(back[k], c[k], 1);
    }
    const uint8_t blue[4] = {0, 0, 255, 0};
    EXPECT_FLOAT_EQ(HSVColour::FromRGBA(blue).mHue, 240.0f);
    const uint8_t magenta[4] = {255, 0, 128, 0};
    EXPECT_GT(HSVColour::FromRGBA(magenta).mHue, 300.0f);
}
