#include "core/maths/half_float.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>

TEST(HalfFloat, EdgesOfTheFormat)
{
    struct Case
    {
        float value;
        uint16_t half;
    };
    const float inf = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        {0.0f, 0x0000},
        {-0.0f, 0x8000},
        {1.0f, 0x3C00},
        {-2.0f, 0xC000},
        {0.5f, 0x3800},
        {65504.0f, 0x7BFF},
        {-65504.0f, 0xFBFF},
        {inf, 0x7C00},
        {-inf, 0xFC00},
        {1e6f, 0x7C00},
        {65520.0f, 0x7C00},
        {65519.99f, 0x7BFF},
        {0x1p-14f, 0x0400},
        {0x1p-15f, 0x0200},
        {0x1p-24f, 0x0001},
        {-0x1p-24f, 0x8001},
        {0x1p-25f, 0x0000},
        {0x1.0001p-25f, 0x0001},
        {0x1.8p-24f, 0x0002},
        {0x1.ffcp-15f, 0x0400},
        {1.0f + 0x1p-11f, 0x3C00},
        {1.0f + 0x1.8p-10f, 0x3C02},
        {1e-10f, 0x0000},
        {-1e-10f, 0x8000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FloatToHalf(c.value), c.half) << std::hexfloat << c.value;
    EXPECT_EQ(FloatToHalf(std::nanf("")) & 0x7C00, 0x7C00);
    EXPECT_NE(FloatToHalf(std::nanf("")) & 0x03FF, 0) << "a NaN stays a NaN, not infinity";
    EXPECT_TRUE(std::isnan(HalfToFloat(0x7E00)));
    EXPECT_EQ(HalfToFloat(0x7C00), inf);
    EXPECT_EQ(HalfToFloat(0x0001), 0x1p-24f);
    EXPECT_EQ(HalfToFloat(0x03FF), 0x1.ff8p-15f);
    EXPECT_TRUE(std::signbit(HalfToFloat(0x8000)));
}

TEST(HalfFloat, EveryHalfRoundTripsAndEveryMidpointRoundsToEven)
{
    for (uint32_t h = 0; h < 0x7C00; ++h)
    {
        for (const uint16_t signed_ : {uint16_t(h), uint16_t(h | 0x8000)})
            ASSERT_EQ(FloatToHalf(HalfToFloat(signed_)), signed_) << std::hex << signed_;
        if (h + 1 == 0x7C00)
            continue;
        // Halfway to the next half is exact in a float; a hair either side decides.
        const float low = HalfToFloat(uint16_t(h)), high = HalfToFloat(uint16_t(h + 1));
        const float middle = (low + high) / 2.0f;
        const uint16_t even = (h & 1) ? uint16_t(h + 1) : uint16_t(h);
        ASSERT_EQ(FloatToHalf(middle), even) << std::hex << h;
        ASSERT_EQ(FloatToHalf(std::nextafter(middle, 0.0f)), h) << std::hex << h;
        ASSERT_EQ(FloatToHalf(std::nextafter(middle, high)), h + 1) << std::hex << h;
    }
}

TEST(HalfFloat, ArraysConvertAsFarAsBothReach)
{
    const std::array<float, 3> in = {0.25f, -3.0f, 7.0f};
    std::array<uint16_t, 2> halves = {};
    FloatsToHalves(in, halves);
    EXPECT_EQ(halves[0], 0x3400);
    EXPECT_EQ(halves[1], 0xC200);
    std::array<float, 4> back = {9, 9, 9, 9};
    HalvesToFloats(halves, back);
    EXPECT_EQ(back[0], 0.25f);
    EXPECT_EQ(back[1], -3.0f);
    EXPECT_EQ(back[2], 9.0f) << "nothing written past the halves";
}
