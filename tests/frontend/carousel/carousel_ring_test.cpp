#include "frontend/carousel/carousel_ring.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace
{

constexpr float kPi = std::numbers::pi_v<float>;

TEST(CarouselRing, IndicesWrapAndDistancesTakeTheShortWayRound)
{
    struct sCase
    {
        int32_t a, b, count, distance;
    };
    const sCase cases[] = {
        {7, 0, 8, 1}, {0, 7, 8, 1}, {2, 4, 8, 2}, {4, 2, 8, -2}, {3, 3, 8, 0}, {-1, 0, 8, 1}, {5, 2, 0, 0},
    };
    for (const sCase& c : cases)
        EXPECT_EQ(CarouselDistance(c.a, c.b, c.count), c.distance) << c.a << " to " << c.b << " of " << c.count;

    EXPECT_EQ(WrapCarouselIndex(-1, 8), 7);
    EXPECT_EQ(WrapCarouselIndex(17, 8), 1);
    EXPECT_EQ(WrapCarouselIndex(-17, 8), 7);
    EXPECT_EQ(WrapCarouselIndex(5, 0), 0);
}

TEST(CarouselRing, AngleDifferencesTakeTheShorterTurn)
{
    EXPECT_NEAR(CarouselAngleDifference(0.1f, 0.4f), 0.3f, 1e-6f);
    EXPECT_NEAR(CarouselAngleDifference(0.1f, 2.0f * kPi - 0.1f), -0.2f, 1e-5f);
    EXPECT_NEAR(CarouselAngleDifference(2.0f * kPi - 0.1f, 0.1f), 0.2f, 1e-5f);
    EXPECT_EQ(CarouselAngleDifference(0.0f, NAN), 0.0f);
}

TEST(CarouselRing, PositionEasesAtTheLimitThenSlowsWithoutOvershooting)
{
    // 1 / (0.106 * 60) = 0.157 a frame would be the unclamped first step.
    float position = 0.0f;
    position = StepCarouselPosition(position, 1.0f, 0.106f, 0.05f);
    EXPECT_NEAR(position, 0.05f, 1e-6f);
    float last = position;
    for (int32_t frame = 0; frame < 600; ++frame)
    {
        position = StepCarouselPosition(position, 1.0f, 0.106f, 0.05f);
        ASSERT_LE(position, 1.0f);
        ASSERT_GE(position, last);
        last = position;
    }
    EXPECT_NEAR(position, 1.0f, 1e-4f);
    // Backwards the same way, and a duration of 0 arrives at once.
    EXPECT_NEAR(StepCarouselPosition(3.0f, 2.0f, 0.106f, 0.05f), 2.95f, 1e-6f);
    EXPECT_EQ(StepCarouselPosition(3.0f, -4.0f, 0.0f, 0.05f), -4.0f);
    EXPECT_TRUE(std::isfinite(StepCarouselPosition(0.0f, 1.0f, 0.001f, 0.05f)));
}

TEST(CarouselRing, FrontIndexCountsTheNextItemWithinTheTolerance)
{
    EXPECT_EQ(CarouselFrontIndex(-0.3f, 0.8f), 0);
    EXPECT_EQ(CarouselFrontIndex(-0.9f, 0.8f), -1);
    EXPECT_EQ(CarouselFrontIndex(0.1f, 0.8f), 0);
    EXPECT_EQ(CarouselFrontIndex(0.25f, 0.8f), 1);
    EXPECT_EQ(CarouselFrontIndex(2.0f, 0.0f), 2);
}

TEST(CarouselRing, AngleFadeRampsInAndOutAndStepsOnZeroWidth)
{
    EXPECT_EQ(CarouselAngleFade(-0.3f, -0.2f, -0.058f, 0.255f, 1.482f), 0.0f);
    EXPECT_NEAR(CarouselAngleFade(-0.129f, -0.2f, -0.058f, 0.255f, 1.482f), 0.5f, 1e-3f);
    EXPECT_EQ(CarouselAngleFade(0.0f, -0.2f, -0.058f, 0.255f, 1.482f), 1.0f);
    EXPECT_NEAR(CarouselAngleFade(0.8685f, -0.2f, -0.058f, 0.255f, 1.482f), 0.5f, 1e-3f);
    EXPECT_EQ(CarouselAngleFade(2.0f, -0.2f, -0.058f, 0.255f, 1.482f), 0.0f);
    EXPECT_EQ(CarouselAngleFade(0.5f, 0.5f, 0.5f, 1.0f, 1.0f), 1.0f);
    EXPECT_EQ(CarouselAngleFade(1.0f, 0.5f, 0.5f, 1.0f, 1.0f), 0.0f);
}

TEST(CarouselRing, StandsSitOnTheRingAndTheFrontBikeTurnsToTheViewer)
{
    sCarouselRing ring;
    for (int32_t i = -3; i < 12; ++i)
    {
        const Vector3 p = ring.StandPoint(i, 0.4f);
        const float dx = p.x - ring.mCentre.x, dz = p.z - ring.mCentre.z;
        EXPECT_NEAR(std::sqrt(dx * dx + dz * dz), ring.mBikeRadius, 1e-4f);
        EXPECT_EQ(p.y, ring.mCentre.y);
    }
    // A whole turn of the ring brings every stand back.
    const Vector3 a = ring.StandPoint(1, 0.0f), b = ring.StandPoint(1 + ring.mStands, float(ring.mStands));
    EXPECT_NEAR(a.x, b.x, 1e-3f);
    EXPECT_NEAR(a.z, b.z, 1e-3f);
    EXPECT_EQ(ring.StandAngle(3, 3.0f), ring.mRotationOffset);
    EXPECT_NEAR(ring.BikeYaw(2, 2.0f), ring.mYawSelected, 1e-6f);
    EXPECT_NEAR(ring.BikeYaw(4, 2.0f), ring.mYawFarOut, 1e-6f);
}

} // namespace
