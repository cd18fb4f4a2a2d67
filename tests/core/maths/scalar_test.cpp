#include "core/maths/scalar.h"
#include "core/maths/sine_table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

TEST(ScalarTest, ClampTestsTheMinimumFirst)
{
    struct Case
    {
        float value, minimum, maximum, expected;
    };
    const Case cases[] = {{-1, 0, 1, 0}, {2, 0, 1, 1}, {0.5f, 0, 1, 0.5f}, {-1, 2, 1, 2}, {1.5f, 2, 1, 2}};
    for (const Case& c : cases)
    {
        float v = c.value;
        EXPECT_EQ(&ClampFloat(v, c.minimum, c.maximum), &v);
        EXPECT_EQ(v, c.expected) << c.value << " in [" << c.minimum << ", " << c.maximum << "]";
    }
    float nan = std::nanf("");
    EXPECT_TRUE(std::isnan(ClampFloat(nan, 0, 1)));
    int i = 7;
    EXPECT_EQ(ClampInt(i, 0, 5), 5);
}

TEST(ScalarTest, WrapSignedSquareAndHalfLife)
{
    constexpr float kTwoPi = 6.2831855f;
    EXPECT_FLOAT_EQ(WrapIntoRange(-1.0f, 0.0f, kTwoPi), kTwoPi - 1.0f);
    EXPECT_EQ(WrapIntoRange(kTwoPi, 0.0f, kTwoPi), 0.0f);
    EXPECT_NEAR(WrapIntoRange(3 * kTwoPi + 1.0f, 0.0f, kTwoPi), 1.0f, 1e-5f);
    EXPECT_EQ(WrapIntoRange(2.0f, 0.0f, kTwoPi), 2.0f);
    EXPECT_EQ(SignedSquare(-3.0f), -9.0f);
    EXPECT_EQ(SignedSquare(2.0f), 4.0f);
    EXPECT_FLOAT_EQ(HalfLifeFactor(2.0f, 4.0f), 0.25f);
    EXPECT_EQ(FloatLerp(2.0f, 4.0f, 0.25f), 2.5f);
}

TEST(ScalarTest, FastSinCosIsExactAtTheEnds)
{
    float s, c;
    FastSinCos(0.0f, s, c);
    EXPECT_NEAR(s, 0.0f, 1e-7f);
    EXPECT_NEAR(c, 1.0f, 1e-7f);
    FastSinCos(std::numbers::pi_v<float> / 2, s, c);
    EXPECT_NEAR(s, 1.0f, 1e-6f);
    EXPECT_NEAR(c, 0.0f, 1e-6f);
    EXPECT_NEAR(FastSin(std::numbers::pi_v<float> / 4), 0.7126f, 1e-4f);
    EXPECT_NEAR(FastCos(std::numbers::pi_v<float> / 4), 0.7126f, 1e-4f);
}

TEST(ScalarTest, SineTableIsOddAndWrapsEveryTurn)
{
    BuildSineTable();
    EXPECT_EQ(TableSin(0.0f), 0.0f);
    EXPECT_EQ(TableCos(0.0f), 1.0f);
    for (float x : {0.1f, 1.0f, 2.5f, 4.0f, 6.0f, 20.0f})
    {
        EXPECT_EQ(TableSin(-x), -TableSin(x));
        EXPECT_NEAR(TableSin(x), std::sin(x), 1e-5f) << x;
        EXPECT_NEAR(TableCos(x), std::cos(x), 1e-5f) << x;
    }
    BuildSineTable(); // a rebuild frees the previous table
    EXPECT_NEAR(TableSin(1.0f), std::sin(1.0f), 1e-5f);
    FreeSineTable();
}
