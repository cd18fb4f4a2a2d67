#include "image_test_support.h"

#include "render/image/dxt_blocks.h"
#include "render/image/filter.h"
#include "render/image/image_dxtn.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

using Bytes = std::vector<uint8_t>;

namespace
{

std::unique_ptr<Image_DXTn> MakeDxt(int type, int w, int h, const Bytes& blocks = {})
{
    auto image = std::make_unique<Image_DXTn>(type);
    EXPECT_TRUE(image->Create(w, h, 0, nullptr));
    if (!blocks.empty())
    {
        EXPECT_EQ(size_t(image->BlocksSize()), blocks.size());
        std::memcpy(image->Blocks(), blocks.data(), blocks.size());
        image->Decompress();
    }
    return image;
}

/// A 4x4 DXT image filled with one colour and compressed.
std::unique_ptr<Image_DXTn> Solid(int type, int r, int g, int b, const std::vector<int>& alphas)
{
    auto image = MakeDxt(type, 4, 4);
    for (int p = 0; p < 16; ++p)
        image->SetPixelRGBA(p % 4, p / 4, r, g, b, alphas[size_t(p) % alphas.size()]);
    image->Compress();
    return image;
}

Bytes Blocks(Image_DXTn& image)
{
    return Bytes(image.Blocks(), image.Blocks() + image.BlocksSize());
}

uint32_t Rgba(int r, int g, int b, int a)
{
    return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16 | uint32_t(a) << 24;
}

} // namespace

TEST(DxtDecoding, Dxt1ColourModes)
{
    // Four colours: 0xFFFF and 0x0000, indices 0, 1, 2, 3 along every row.
    auto four = MakeDxt(1, 4, 4, {0xFF, 0xFF, 0x00, 0x00, 0xE4, 0xE4, 0xE4, 0xE4});
    EXPECT_EQ(four->GetPixel(0, 0), Rgba(255, 255, 255, 255));
    EXPECT_EQ(four->GetPixel(1, 1), Rgba(0, 0, 0, 255));
    EXPECT_EQ(four->GetPixel(2, 2), Rgba(170, 170, 170, 255));
    EXPECT_EQ(four->GetPixel(3, 3), Rgba(85, 85, 85, 255));
    // Three colours: blue 0x001F below red 0xF800; the midpoint is the plain average, index 3 transparent.
    auto three = MakeDxt(1, 4, 4, {0x1F, 0x00, 0x00, 0xF8, 0xE4, 0xE4, 0xE4, 0xE4});
    EXPECT_EQ(three->GetPixel(0, 0), Rgba(0, 0, 255, 255));
    EXPECT_EQ(three->GetPixel(1, 0), Rgba(255, 0, 0, 255));
    EXPECT_EQ(three->GetPixel(2, 0), Rgba(127, 0, 127, 255));
    EXPECT_EQ(three->GetPixel(3, 0), Rgba(0, 0, 0, 0));
    // Fields expand by f x 255 / max rounded down: red 16 is 131, green 32 is 129.
    auto mid = MakeDxt(1, 4, 4, {0x00, 0x84, 0x00, 0x00, 0, 0, 0, 0});
    EXPECT_EQ(mid->GetPixel(0, 0), Rgba(131, 129, 0, 255));
}

TEST(DxtDecoding, AlphaHalves)
{
    // DXT3: nibbles 0..15 left to right, top to bottom; white four-colour half.
    auto dxt3 = MakeDxt(3, 4, 4, {0x10, 0x32, 0x54, 0x76, 0x98, 0xBA, 0xDC, 0xFE, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0});
    for (int p = 0; p < 16; ++p)
        EXPECT_EQ(dxt3->GetPixel(p % 4, p / 4) >> 24, uint32_t(p * 17));
    // DXT5, eight values: a0 200 > a1 100; index 2 of pixel 0 is (6 x 200 + 100) / 7 = 185, index 7 of
    // pixel 1 is (200 + 600) / 7 = 114, index 1 of pixel 2 is 100.
    auto eight = MakeDxt(5, 4, 4, {200, 100, 0x3A, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(eight->GetPixel(0, 0) >> 24, 185u);
    EXPECT_EQ(eight->GetPixel(1, 0) >> 24, 114u);
    EXPECT_EQ(eight->GetPixel(2, 0) >> 24, 200u) << "bits 6-8 are 0 here: entry 0";
    // Six values: a0 50 <= a1 150; indices 6 and 7 are 0 and 255, index 2 is (4 x 50 + 150) / 5 = 70.
    auto six = MakeDxt(5, 4, 4, {50, 150, 0xBE, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(six->GetPixel(0, 0) >> 24, 0u);
    EXPECT_EQ(six->GetPixel(1, 0) >> 24, 255u);
    EXPECT_EQ(six->GetPixel(2, 0) >> 24, 70u);
    int table[8];
    Dxt::AlphaTable(50, 150, table);
    EXPECT_EQ(table[2], 70);
}

TEST(DxtEncoding, EndpointsComeFromTheBlocksOwnColours)
{
    auto solid = Solid(1, 200, 100, 50, {255});
    EXPECT_EQ(Blocks(*solid), (Bytes{0x26, 0xCB, 0x25, 0xCB, 0, 0, 0, 0}));
    auto black = Solid(1, 0, 0, 0, {255});
    EXPECT_EQ(Blocks(*black), (Bytes{0x01, 0x00, 0x00, 0x00, 0, 0, 0, 0}));

    // One pixel of alpha 100 puts a DXT1 block in the three-colour mode, that pixel on index 3.
    auto transparent =
        Solid(1, 200, 100, 50, {255, 255, 255, 255, 255, 100, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255});
    const Bytes t = Blocks(*transparent);
    EXPECT_LT(t[0] | t[1] << 8, t[2] | t[3] << 8);
    EXPECT_EQ(t[5], 0x0C) << "pixel (1, 1) is index 3";
    transparent->Decompress();
    EXPECT_EQ(transparent->GetPixel(1, 1) >> 24, 0u);
    EXPECT_EQ(transparent->GetPixel(0, 1) >> 24, 255u);
    // The same block in DXT5 is four-colour.
    auto dxt5 = Solid(5, 200, 100, 50, {255, 255, 255, 255, 255, 100});
    const Bytes f = Blocks(*dxt5);
    EXPECT_GT(f[8] | f[9] << 8, f[10] | f[11] << 8);
}

TEST(DxtEncoding, InterpolatedAlphaEndpointsAndIndices)
{
    struct sCase
    {
        std::vector<int> mAlphas;
        Bytes mHalf; ///< The 8 bytes of the alpha half
    };
    const sCase cases[] = {
        // Opaque: endpoints 0 and 1 (six values), every index 7.
        {{255}, {0, 1, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
        // All 128: 129 and 128 (eight values), entry 7 is 128.
        {{128}, {129, 128, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
        // 0 and 200 alternating: 200 and 201 (six values); 0 is index 6, 200 index 0.
        {{0, 200}, {200, 201, 0x86, 0x61, 0x18, 0x86, 0x61, 0x18}},
    };
    for (const sCase& c : cases)
    {
        auto image = Solid(5, 10, 20, 30, c.mAlphas);
        const Bytes b = Blocks(*image);
        EXPECT_EQ(Bytes(b.begin(), b.begin() + 8), c.mHalf) << c.mAlphas[0];
    }
    // DXT3 keeps the high nibble.
    auto dxt3 = Solid(3, 10, 20, 30, {0x7F, 0x80});
    EXPECT_EQ(Blocks(*dxt3)[0], 0x87);
}

TEST(DxtEncoding, PremultipliedFormsAndPadding)
{
    auto dxt2 = MakeDxt(2, 4, 4);
    dxt2->SetPixelRGBA(0, 0, 200, 100, 50, 128);
    EXPECT_FALSE(dxt2->BlocksReady());
    EXPECT_EQ(dxt2->GetPixel(0, 0), Rgba(199, 99, 49, 128));
    int32_t size = 0;
    dxt2->GetCanvas(&size); // compresses
    EXPECT_TRUE(dxt2->BlocksReady());
    EXPECT_EQ(size, 16);

    auto odd = MakeDxt(1, 6, 6);
    EXPECT_EQ(odd->BlocksSize(), 4 * 8);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x)
            odd->SetPixelRGBA(x, y, x * 40, y * 40, 0, 255);
    odd->Compress();
    for (int y = 0; y < 8; ++y)
    {
        EXPECT_EQ(odd->GetPixel(6, y), odd->GetPixel(5, y < 6 ? y : 5));
        EXPECT_EQ(odd->GetPixel(7, y), odd->GetPixel(5, y < 6 ? y : 5));
    }
    for (int x = 0; x < 8; ++x)
        EXPECT_EQ(odd->GetPixel(x, 7), odd->GetPixel(x, 5));
}

namespace
{

/// Largest and mean absolute channel difference between the image as set and as decoded again.
struct sError
{
    int mMax = 0;
    double mMean = 0;
};

sError RoundTrip(int type, int w, int h, uint32_t (*pixel)(int x, int y), bool alpha)
{
    auto source = MakeRgba32(w, h);
    auto image = MakeDxt(type, w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            source->SetPixel(x, y, pixel(x, y));
    gFilterNone.Apply(*image, 0, 0, w, h, *source, 0, 0, w, h);
    image->Compress();
    image->Decompress();
    sError e;
    int64_t sum = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            uint8_t want[4], got[4];
            source->GetRGBA(want, source->GetPixel(x, y));
            image->GetRGBA(got, image->GetPixel(x, y));
            for (int c = 0; c < (alpha ? 4 : 3); ++c)
            {
                const int d = std::abs(want[c] - got[c]);
                e.mMax = std::max(e.mMax, d);
                sum += d;
            }
        }
    e.mMean = double(sum) / (w * h * (alpha ? 4 : 3));
    return e;
}

uint32_t Gradient(int x, int y)
{
    return 0xFF000000u | uint32_t(x * 4) << 16 | uint32_t(y * 4) << 8 | uint32_t((x + y) * 2);
}
uint32_t HardEdge(int x, int y)
{
    return (x + y / 2) % 6 < 3 ? 0xFFFFFFFFu : 0xFF000000u;
}
uint32_t AlphaRamp(int x, int y)
{
    return uint32_t(x * 4) << 24 | 0x00806040u | uint32_t(y) << 16;
}
uint32_t Cutout(int x, int y)
{
    return ((x / 3 + y / 5) % 2 ? 0xFF000000u : 0x00000000u) | 0x3060C0u;
}

} // namespace

TEST(DxtEncoding, CompressThenDecompressStaysClose)
{
    // Smooth gradients: within two steps of 5:6:5 precision at worst, well under one on average.
    const sError gradient1 = RoundTrip(1, 64, 64, Gradient, false);
    EXPECT_LE(gradient1.mMax, 16);
    EXPECT_LT(gradient1.mMean, 4.0);
    const sError gradient5 = RoundTrip(5, 64, 64, Gradient, false);
    EXPECT_LE(gradient5.mMax, 16);
    // Black and white edges need only the two endpoints: exact.
    EXPECT_EQ(RoundTrip(1, 64, 64, HardEdge, false).mMax, 0);
    EXPECT_EQ(RoundTrip(5, 64, 64, HardEdge, true).mMax, 0);
    // Alpha ramps in DXT5, within half a step of the eight-value table; DXT3 within a nibble.
    EXPECT_LE(RoundTrip(5, 64, 64, AlphaRamp, true).mMax, 16);
    EXPECT_LE(RoundTrip(3, 64, 64, AlphaRamp, true).mMax, 17);
}

TEST(DxtEncoding, Dxt1CutoutsKeepTheirHoles)
{
    auto image = MakeDxt(1, 32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            image->SetPixel(x, y, Cutout(x, y));
    image->Compress();
    image->Decompress();
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
        {
            const uint32_t got = image->GetPixel(x, y);
            EXPECT_EQ(got >> 24, Cutout(x, y) >> 24) << x << "," << y;
            if ((Cutout(x, y) >> 24) == 0)
            {
                EXPECT_EQ(got, 0u) << "transparent black";
            }
        }
}

TEST(DxtImages, ImpossibleSizesAndMissingBlocksAreRefused)
{
    Image_DXTn image(5);
    EXPECT_FALSE(image.Create(-4, 4, 0, nullptr));
    EXPECT_FALSE(image.Create(1 << 20, 4, 0, nullptr));
    EXPECT_FALSE(image.Create(8, 8, 16, nullptr)) << "a row of 2 blocks needs 32 bytes";
    EXPECT_EQ(image.GetCanvas(nullptr), nullptr);
    image.Decompress();
    image.Compress();
    EXPECT_EQ(image.GetPixelWrapped(2, 2), 0u);

    uint8_t locked[64] = {};
    ASSERT_TRUE(image.Create(8, 8, 32, locked));
    EXPECT_FALSE(image.BlocksAllocated());
    image.SetPixelRGBA(0, 0, 255, 255, 255, 255);
    EXPECT_EQ(image.GetCanvas(nullptr), locked);
    EXPECT_EQ(locked[8], 0xFF) << "white endpoint of the first block's colour half";
}
