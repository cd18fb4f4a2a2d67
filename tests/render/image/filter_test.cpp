#include "image_test_support.h"

#include "render/image/filter.h"
#include "render/image/filter_bartlett.h"
#include "render/image/filter_clamped.h"
#include "render/image/filter_continuous.h"
#include "render/image/filter_dxtn.h"
#include "render/image/image_dxtn.h"

#include <gtest/gtest.h>

#include <cstring>

using Row = std::vector<int>;

TEST(Filters, NearestCopyDoublesAndHalves)
{
    auto small = RedImage(2, 2, {1, 2, 3, 4});
    auto big = MakeRgba32(4, 4);
    gFilterNone.Apply(*big, 0, 0, 4, 4, *small, 0, 0, 2, 2);
    EXPECT_EQ(Reds(*big), (Row{1, 1, 2, 2, 1, 1, 2, 2, 3, 3, 4, 4, 3, 3, 4, 4}));

    auto grid = RedImage(4, 4, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15});
    auto half = MakeRgba32(2, 2);
    gFilterNone.Apply(*half, 0, 0, 2, 2, *grid, 0, 0, 4, 4);
    EXPECT_EQ(Reds(*half), (Row{0, 2, 8, 10}));

    // A rectangle reaching past the destination writes only what lies inside it.
    auto tiny = MakeRgba32(1, 1);
    gFilterNone.Apply(*tiny, -3, -3, 8, 8, *grid, 0, 0, 4, 4);
    EXPECT_EQ(Reds(*tiny), (Row{5})); // output (3, 3) samples source (1, 1)
}

TEST(Filters, NearestCopyConvertsFormats)
{
    auto source = MakeRgba32(1, 1);
    source->SetPixelRGBA(0, 0, 17, 34, 51, 255);
    Image_RGBA_16 dest(8, 4, 0, 12, 15, 15, 15, 15);
    ASSERT_TRUE(dest.Create(1, 1, 0, nullptr));
    gFilterNone.Apply(dest, 0, 0, 1, 1, *source, 0, 0, 1, 1);
    EXPECT_EQ(dest.GetPixel(0, 0), 0xF123u);
}

TEST(Filters, BoxIsATentThatSkipsOrWrapsBeyondTheEdge)
{
    auto row = RedImage(4, 1, {10, 20, 30, 40});
    auto out = MakeRgba32(2, 1);
    gFilterBox.Apply(*out, 0, 0, 2, 1, *row, 0, 0, 4, 1);
    EXPECT_EQ(Reds(*out), (Row{13, 30})); // (10 x 256 + 20 x 128) / 384, (20 x 128 + 30 x 256 + 40 x 128) / 512
    row->SetWrap(true);
    gFilterBox.Apply(*out, 0, 0, 2, 1, *row, 0, 0, 4, 1);
    EXPECT_EQ(Reds(*out), (Row{20, 30}));
    // Magnifying keeps only the centre tap.
    auto wide = MakeRgba32(8, 1);
    gFilterBox.Apply(*wide, 0, 0, 8, 1, *row, 0, 0, 4, 1);
    EXPECT_EQ(Reds(*wide), (Row{10, 10, 20, 20, 30, 30, 40, 40}));
}

TEST(Filters, GaussKernelFallsOffWithSharpness)
{
    EXPECT_EQ(gFilterGauss.Kernel(0, 0, 4, 4), 256);
    EXPECT_EQ(gFilterGauss.Kernel(4, 0, 4, 4), 1);  // 256 e^-5 = 1.72
    EXPECT_EQ(gFilterGauss.Kernel(2, 0, 4, 4), 73); // 256 e^-1.25 = 73.3
    // A 4:2 reduction of a wrapping row weighs the taps -2 to 2 as 1, 73, 256, 73, 1.
    auto row = RedImage(4, 1, {0, 100, 0, 0});
    row->SetWrapX(true);
    auto out = MakeRgba32(2, 1);
    gFilterGauss.Apply(*out, 0, 0, 2, 1, *row, 0, 0, 4, 1);
    // Output 0: taps -2..2 = 0, 0, 0, 100, 0 weighs 100 x 73 / (2 + 146 + 256) = 18.
    EXPECT_EQ(Reds(*out)[0], 7300 / 404);
}

TEST(Filters, BartlettHalvesWithItsSmallKernel)
{
    // 4x4 to 2x2: one two-way step, kernel 1 2 1 / 2 4 2 / 1 2 1 over 16, clamped edges.
    auto grid = RedImage(4, 4, {0, 16, 32, 48, 0, 16, 32, 48, 0, 16, 32, 48, 0, 16, 32, 48});
    auto out = MakeRgba32(2, 2);
    gFilterBartlett.Apply(*out, 0, 0, 2, 2, *grid, 0, 0, 4, 4);
    // Column -1 clamps to 0: (0 + 2 x 0 + 16) / 4 = 4; (16 + 2 x 32 + 48) / 4 = 32.
    EXPECT_EQ(Reds(*out), (Row{4, 32, 4, 32}));
    // 8x1 to 2x1: one horizontal halving into a temporary, then the last horizontal step.
    auto row = RedImage(8, 1, {0, 0, 0, 0, 80, 80, 80, 80});
    auto two = MakeRgba32(2, 1);
    gFilterBartlett.Apply(*two, 0, 0, 2, 1, *row, 0, 0, 8, 1);
    // Halving gives 0, 0, (0 + 2 x 80 + 80) / 4 = 60, 80; then 0 and (0 + 2 x 60 + 80) / 4 = 50.
    EXPECT_EQ(Reds(*two), (Row{0, 50}));
}

TEST(Filters, ClampedKeepsSolidBordersExact)
{
    auto source = MakeRgba32(8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            source->SetPixelRGBA(x, y, y == 0 ? 255 : x * 30, 0, y == 0 ? 0 : y * 30, 255);
    auto dest = MakeRgba32(4, 4);
    gFilterClamped.Apply(*dest, 0, 0, 0, 0, *source, 0, 0, 0, 0);
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(dest->GetPixel(x, 0), 0xFFFF0000u) << x;
    // Wrapping vertically, the top row blends with what lies above it.
    source->SetWrapY(true);
    gFilterClamped.Apply(*dest, 0, 0, 0, 0, *source, 0, 0, 0, 0);
    EXPECT_NE(dest->GetPixel(1, 0), 0xFFFF0000u);
}

namespace
{

/// A DXT image of 4x4 whose one block is given.
std::unique_ptr<Image_DXTn> OneBlock(int type, std::initializer_list<uint8_t> block)
{
    auto image = std::make_unique<Image_DXTn>(type);
    EXPECT_TRUE(image->Create(4, 4, 0, nullptr));
    if (block.size() > 0)
        if (block.size() != 0)
            std::memcpy(image->Blocks(), block.begin(), block.size());
    return image;
}

std::vector<uint8_t> BlockBytes(Image_DXTn& image)
{
    return std::vector<uint8_t>(image.Blocks(), image.Blocks() + image.BlocksSize());
}

} // namespace

TEST(Filters, Dxt1BlocksTranscodeWithoutDecoding)
{
    using Bytes = std::vector<uint8_t>;
    // Three-colour block, all indices 3 (transparent).
    auto threeColour = OneBlock(1, {0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
    auto dxt5 = std::make_unique<Image_DXTn>(5);
    ASSERT_TRUE(dxt5->Create(4, 4, 0, nullptr));
    gFilterDXTn.Apply(*dxt5, 0, 0, 4, 4, *threeColour, 0, 0, 4, 4);
    // Alpha 255 / 0, every 3-bit index 1; colours exchanged, indices 2.
    EXPECT_EQ(BlockBytes(*dxt5),
              (Bytes{255, 0, 0x49, 0x92, 0x24, 0x49, 0x92, 0x24, 0xFF, 0xFF, 0x00, 0x00, 0xAA, 0xAA, 0xAA, 0xAA}));

    // Three-colour block with indices 0, 1, 2, 3 in every row: only the index-3 pixels become transparent.
    auto mixed = OneBlock(1, {0x00, 0x10, 0x00, 0x20, 0xE4, 0xE4, 0xE4, 0xE4});
    auto dxt3 = std::make_unique<Image_DXTn>(3);
    ASSERT_TRUE(dxt3->Create(4, 4, 0, nullptr));
    gFilterDXTn.Apply(*dxt3, 0, 0, 4, 4, *mixed, 0, 0, 4, 4);
    EXPECT_EQ(BlockBytes(*dxt3),
              (Bytes{0xFF, 0x0F, 0xFF, 0x0F, 0xFF, 0x0F, 0xFF, 0x0F, 0x00, 0x20, 0x00, 0x10, 0xB1, 0xB1, 0xB1, 0xB1}));
    // Decoded, the transcoded block shows what the DXT1 block showed, with the midpoint moved a sixth.
    threeColour.reset();
    mixed->Decompress();
    dxt3->Decompress();
    for (int x = 0; x < 4; ++x)
    {
        const uint32_t was = mixed->GetPixel(x, 0), now = dxt3->GetPixel(x, 0);
        EXPECT_EQ(was >> 24, now >> 24) << x;
        if (x < 2)
        {
            EXPECT_EQ(was, now) << x;
        }
    }

    // Four-colour blocks keep their colours and become opaque; DXT1 to DXT1 copies.
    auto opaque = OneBlock(1, {0x00, 0x20, 0x00, 0x10, 0x1B, 0x1B, 0x1B, 0x1B});
    gFilterDXTn.Apply(*dxt3, 0, 0, 4, 4, *opaque, 0, 0, 4, 4);
    EXPECT_EQ(BlockBytes(*dxt3),
              (Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x20, 0x00, 0x10, 0x1B, 0x1B, 0x1B, 0x1B}));
    auto copy = OneBlock(1, {});
    gFilterDXTn.Apply(*copy, 0, 0, 4, 4, *opaque, 0, 0, 4, 4);
    EXPECT_EQ(BlockBytes(*copy), BlockBytes(*opaque));

    // A DXT5 source changes nothing.
    const Bytes before = BlockBytes(*dxt3);
    gFilterDXTn.Apply(*dxt3, 0, 0, 4, 4, *dxt5, 0, 0, 4, 4);
    EXPECT_EQ(BlockBytes(*dxt3), before);
}

TEST(Filters, Dxt1TranscodingStaysInsideSmallerImages)
{
    auto source = std::make_unique<Image_DXTn>(1);
    ASSERT_TRUE(source->Create(64, 64, 0, nullptr));
    auto dest = std::make_unique<Image_DXTn>(5);
    ASSERT_TRUE(dest->Create(8, 4, 0, nullptr));
    gFilterDXTn.Apply(*dest, 0, 0, 64, 64, *source, 0, 0, 64, 64); // asan: no write past the 32 bytes
    gFilterDXTn.Apply(*dest, 100, 0, 4, 4, *source, 40, 0, 4, 4);
    EXPECT_EQ(dest->BlocksSize(), 32);
}

TEST(Filters, BlitCreatesMirrorsAndCopiesThroughTheDefaultFilter)
{
    auto row = RedImage(4, 1, {10, 80, 150, 220});
    Image_RGBA_32 copy(16, 8, 0, 24, 255, 255, 255, 255);
    copy.Blit(0, 0, 0, 0, *row);
    ASSERT_EQ(copy.GetWidth(), 4);
    // The default Gauss filter weighs the neighbours 1 against 256 at the same size.
    const Row plain = Reds(copy);
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(plain[size_t(i)], Reds(*row)[size_t(i)], 1);
    Image_RGBA_32 mirrored(16, 8, 0, 24, 255, 255, 255, 255);
    mirrored.Blit(0, 0, -4, 1, *row);
    ASSERT_EQ(mirrored.GetWidth(), 1) << "a negative size counts as 1";
    auto wide = MakeRgba32(4, 1);
    wide->Blit(3, 0, -4, 0, *row);
    const Row reversed = Reds(*wide);
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(reversed[size_t(i)], plain[size_t(3 - i)], 1);
}
