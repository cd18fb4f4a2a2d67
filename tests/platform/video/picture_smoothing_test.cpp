// Smooth shades from the decoder's flat blocks, shown large: the steps between blocks are spread, real
// edges and slopes are kept, and the rounding to bytes keeps the shade's fractions on average.
#include "platform/video/picture_smoothing.h"
#include "platform/video/video_player.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <vector>

using namespace Video;

namespace
{

constexpr int kWidth = 64, kHeight = 48;

std::vector<int32_t> Plane(const std::function<int32_t(int, int)>& value)
{
    std::vector<int32_t> plane(size_t(kWidth) * kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            plane[size_t(y) * kWidth + x] = value(x, y);
    return plane;
}

int LargestNeighbourStep(const std::vector<int32_t>& plane)
{
    int largest = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
        {
            const int32_t v = plane[size_t(y) * kWidth + x];
            if (x > 0)
                largest = std::max(largest, std::abs(v - plane[size_t(y) * kWidth + x - 1]));
            if (y > 0)
                largest = std::max(largest, std::abs(v - plane[size_t(y - 1) * kWidth + x]));
        }
    return largest;
}

TEST(PictureSmoothing, FlatBlocksOneLevelApartBecomeASlopeWhileEdgesAndSlopesStay)
{
    // Flat 8 x 8 blocks climbing a level to the right and a level downwards.
    std::vector<int32_t> stairs = Plane([](int x, int y) { return (100 + x / 8 + y / 8) * kPlaneFraction; });
    ASSERT_EQ(LargestNeighbourStep(stairs), kPlaneFraction);
    SmoothFlatBlockEdges(stairs, kWidth, kHeight);
    EXPECT_LE(LargestNeighbourStep(stairs), kPlaneFraction / 4) << "a level spread over a block's width";

    struct sCase
    {
        const char* mWhat;
        std::function<int32_t(int, int)> mValue;
    } const kept[] = {
        {"an edge in the picture", [](int x, int) { return (x < 32 ? 40 : 120) * kPlaneFraction; }},
        {"a small edge on a block's edge", [](int x, int) { return (x < 24 ? 100 : 104) * kPlaneFraction; }},
        {"a steady slope", [](int x, int y) { return 1000 + 5 * x + 3 * y; }},
        {"a block with detail", [](int x, int y) { return (100 + ((x + y) % 2) * 8 + x / 8) * kPlaneFraction; }},
    };
    for (const sCase& c : kept)
    {
        const std::vector<int32_t> before = Plane(c.mValue);
        std::vector<int32_t> after = before;
        SmoothFlatBlockEdges(after, kWidth, kHeight);
        EXPECT_EQ(after, before) << c.mWhat;
    }
}

TEST(PictureSmoothing, TheDitherKeepsWholeLevelsAndAveragesFractions)
{
    for (int32_t level : {0, 17, 255})
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                EXPECT_EQ(DitheredLevel(level * 4096, x, y), level);
    for (int32_t sixteenths : {1, 5, 8, 15})
    {
        int sum = 0;
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                sum += DitheredLevel(100 * 4096 + sixteenths * 256, x, y);
        EXPECT_EQ(sum, 100 * 16 + sixteenths) << "the fraction's share of the 4 x 4 pixels is one level up";
    }
    EXPECT_EQ(DitheredLevel(-5000, 0, 0), 0);
    EXPECT_EQ(DitheredLevel(300 * 4096, 3, 3), 255);
}

// A smooth shade written as a film and played back: the rows climb evenly instead of in steps a block high.
TEST(PictureSmoothing, AFilmOfASmoothShadeShowsNoStepsAtItsBlocksEdges)
{
    constexpr int kW = 128, kH = 96, kFilmFrames = 2;
    sVideoSource source;
    source.mWidth = kW;
    source.mHeight = kH;
    for (int i = 0; i < kFilmFrames; ++i)
    {
        std::vector<uint8_t> frame(size_t(kW) * kH * 4, 255);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
            {
                uint8_t* p = &frame[(size_t(y) * kW + x) * 4];
                p[0] = uint8_t(130 - y * 60 / kH);
                p[1] = uint8_t(140 - y * 60 / kH);
                p[2] = uint8_t(160 - y * 60 / kH);
            }
        source.mFrames.push_back(std::move(frame));
    }
    std::string error;
    const std::vector<uint8_t> bytes = WriteVideo(source, error);
    ASSERT_FALSE(bytes.empty()) << error;
    cPlayer player(nullptr);
    ASSERT_TRUE(player.OpenFromMemory(bytes, "shade.vid", error)) << error;
    std::vector<uint8_t> picture(size_t(kW) * kH * 4);
    ASSERT_TRUE(player.DecodeFrame(picture.data(), size_t(kW) * 4));
    // Each row's mean level (the dither averages out along a row); the shade falls 0.6 of a level a row.
    std::vector<double> rows(kH);
    for (int y = 0; y < kH; ++y)
    {
        double sum = 0.0;
        for (int x = 0; x < kW; ++x)
            for (int c = 0; c < 3; ++c)
                sum += picture[(size_t(y) * kW + x) * 4 + c];
        rows[size_t(y)] = sum / (kW * 3);
    }
    double largest = 0.0;
    for (int y = 1; y < kH; ++y)
        largest = std::max(largest, std::abs(rows[size_t(y)] - rows[size_t(y - 1)]));
    EXPECT_LT(largest, 1.5) << "no step of several levels between two rows";
}

} // namespace
