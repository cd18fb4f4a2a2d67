#include "core/maths/bin_curve.h"
#include "core/maths/data_curve.h"
#include "core/maths/random.h"

#include <gtest/gtest.h>

TEST(RandomTest, RandomNextKnownValues)
{
    std::uint64_t state = 0;
    EXPECT_EQ(RandomNext(&state), 0u);
    EXPECT_EQ(state, 1u);
    EXPECT_EQ(RandomNext(&state), 262236772u);
    EXPECT_EQ(state, 6364136223846793006ull);
    EXPECT_EQ(RandomState, 925475u);
}

TEST(RandomTest, ThirtyBitStepMatchesTheExactProduct)
{
    cRandom r(0, 31415821);
    EXPECT_EQ(r.NextInt(), 1u);
    EXPECT_EQ(r.NextInt(), 31415822u);
    cRandom game;
    std::uint64_t expected = game.mSeed;
    for (int i = 0; i < 1000; ++i)
    {
        expected = (expected * 31415821u + 1) % (1u << 30);
        ASSERT_EQ(game.NextInt(), expected);
    }
    EXPECT_EQ(MulMod30(123456789, 31415821), (123456789ull * 31415821ull) % (1u << 30));
}

TEST(RandomTest, FloatsStayBelowTheirRange)
{
    // multiplier 1: the seed only counts up, so the seed reaches 2³⁰ − 1 after one step from 2³⁰ − 2.
    cRandom r((1u << 30) - 2, 1);
    EXPECT_LT(r.NextFloat(1.0f), 1.0f);
    r.mSeed = (1u << 30) - 2;
    EXPECT_LT(r.NextSigned(1.0f), 1.0f);
    r.mSeed = (1u << 30) - 1;
    EXPECT_EQ(r.NextSigned(1.0f), -1.0f); // new seed 0
    EXPECT_GT(r.NextSigned(1.0f), -1.0f); // new seed 1
    r.mSeed = (1u << 29) - 1;
    EXPECT_EQ(r.NextFloat(2.0f), 1.0f);
}

TEST(RandomTest, ExponentialHasMeanOne)
{
    cRandom r;
    double sum = 0;
    constexpr int kDraws = 20000;
    for (int i = 0; i < kDraws; ++i)
    {
        const float e = r.NextExponential();
        ASSERT_GE(e, 0.0f);
        sum += e;
    }
    EXPECT_NEAR(sum / kDraws, 1.0, 0.03);
}

TEST(RandomTest, RandomRangeStaysInRangeAndRepeatsFromASeed)
{
    SeedRandom15(42);
    int first[8];
    for (int& v : first)
    {
        v = RandomRange(11);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 11);
    }
    SeedRandom15(42);
    for (int v : first)
        EXPECT_EQ(RandomRange(11), v);
    for (int i = 0; i < 1000; ++i)
    {
        const int v = Random15();
        ASSERT_GE(v, 0);
        ASSERT_LE(v, 32767);
    }
}

TEST(BinCurveTest, InterpolatesAndHoldsOutsideTheRange)
{
    const float samples[] = {0, 10, 20};
    Tallix::cBinCurve1D curve(3, samples);
    curve.SetRange(2.0f, 1.0f);
    struct Case
    {
        float x, expected;
    };
    for (const Case& c : {Case{0.5f, 5}, Case{-1, 0}, Case{5, 20}, Case{2, 20}, Case{1.5f, 15}, Case{1e30f, 20}})
        EXPECT_FLOAT_EQ(curve.Evaluate(c.x), c.expected) << c.x;
    curve.SetRange(2.0f, 0.5f);
    EXPECT_FLOAT_EQ(curve.Evaluate(1.5f), 7.5f);

    Tallix::cBinCurve1D copy(curve);
    EXPECT_FLOAT_EQ(copy.Evaluate(1.5f), 7.5f);
}

TEST(BinCurveTest, SmallCurvesAndCountChanges)
{
    Tallix::cBinCurve1D empty;
    EXPECT_EQ(empty.Evaluate(1.0f), 0.0f);

    const float one = 4.0f;
    Tallix::cBinCurve1D single(1, &one);
    single.SetRange(3.0f, 2.0f);
    for (float x : {-1.0f, 0.0f, 10.0f})
        EXPECT_EQ(single.Evaluate(x), 8.0f);

    const float samples[] = {0, 10, 20, 30};
    Tallix::cBinCurve1D curve(3, samples);
    curve.SetRange(2.0f, 1.0f);
    curve.SetValues(4, samples);
    EXPECT_EQ(curve.Range(), 0.0f);
    EXPECT_EQ(curve.Scale(), 0.0f);
    curve.SetRange(3.0f, 1.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(2.5f), 25.0f);
}

TEST(BinCurveTest, FixedCapacityRefusesMoreSamples)
{
    Tallix::cBinCurve1D curve(2);
    const float samples[] = {1, 2, 3};
    curve.SetValues(3, samples);
    EXPECT_EQ(curve.Count(), 0);
    curve.SetValues(2, samples);
    curve.SetRange(1.0f, 1.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(0.5f), 1.5f);
}

TEST(DataCurveTest, EvaluatesAtTheEndsAndBetween)
{
    DataCurve curve(8);
    const float values[] = {1, 3, 7};
    curve.SetCurve(3, values, 4.0f, 2.0f);
    struct Case
    {
        float x, expected;
    };
    for (const Case& c : {Case{-1, 2}, Case{0, 2}, Case{1, 4}, Case{3, 10}, Case{4, 14}, Case{9, 14}})
        EXPECT_FLOAT_EQ(curve.Evaluate(c.x), c.expected) << c.x;

    DataCurve small(2);
    small.Assign(curve);
    EXPECT_EQ(small.mCount, 2);
    EXPECT_EQ(small.mCapacity, 2);
    EXPECT_FLOAT_EQ(small.Evaluate(1.0f), 4.0f);

    DataCurve empty(0);
    EXPECT_EQ(empty.Evaluate(1.0f), 0.0f);
}

TEST(DataCurveTest, DescriptorDefaults)
{
    const Tallix::sCurveDescriptor d;
    EXPECT_EQ(d.mValueMax, 1.0f);
    EXPECT_EQ(d.mMaxMax, 3.4028235e38f);
    EXPECT_EQ(d.mScaleMin, -3.4028235e38f);
    EXPECT_EQ(d.mMinCount, 2);
    EXPECT_STREQ(d.mCurveName.Text(), "Curve");
    EXPECT_STREQ(d.mAbscissaName.Text(), "Abscissa");
    EXPECT_STREQ(d.mOrdinateName.Text(), "Ordinate");
}
