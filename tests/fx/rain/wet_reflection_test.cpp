#include "fx/rain/wet_reflection.h"

#include "physics/track_tree.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

TEST(ReflectionSwitch, RunsOnlyInTheRainWithReflectionsDrawn)
{
    BoolTweakVariable& draw = ReflectionTweaks().mDraw;
    const struct
    {
        bool mDraw, mRainy, mOn;
    } cases[] = {{true, true, true}, {true, false, false}, {false, true, false}, {false, false, false}};
    for (const auto& c : cases)
    {
        draw.Set(c.mDraw);
        EXPECT_EQ(UpdateReflectionSwitch(c.mRainy), c.mOn) << c.mDraw << c.mRainy;
        EXPECT_EQ(ReflectionsOn(), c.mOn);
    }
    draw.Set(true);
    UpdateReflectionSwitch(false);
}

TEST(ReflectionQuad, ALevelCameraPutsTheHorizonAtTheOffset)
{
    sReflectionView view;
    view.mAspect = 4.0f / 3.0f;
    const sReflectionQuad quad = ReflectionQuad(view, {}, false, 0.01f, 0.0f);
    EXPECT_FLOAT_EQ(quad.mHorizonOffset, 0.01f);
    EXPECT_FLOAT_EQ(quad.mRoll, 0.0f);
    // Unrotated: the first corner, (-1/aspect, 1), raised by twice the offset, on the screen.
    EXPECT_FLOAT_EQ(quad.mCorners[0], 0.0f);
    EXPECT_FLOAT_EQ(quad.mCorners[1], (1.0f + 0.02f) * 0.5f + 0.5f);
    EXPECT_FLOAT_EQ(quad.mCorners[2], 1.0f);
    EXPECT_FLOAT_EQ(quad.mCorners[5], (-1.0f + 0.02f) * 0.5f + 0.5f);
    EXPECT_FLOAT_EQ(quad.mIntensity, 1.0f);
}

TEST(ReflectionQuad, FollowsPitchAndRollOfTheCamera)
{
    sReflectionView view;
    view.mFov = 1.2f;
    // Looking 0.2 rad down: the horizon moves by tan(pitch) / tan(fov / 2).
    view.mForward = Vector3(0.0f, -std::sin(0.2f), std::cos(0.2f));
    view.mUp = Vector3(0.0f, std::cos(0.2f), std::sin(0.2f));
    sReflectionQuad quad = ReflectionQuad(view, {}, false, 0.01f, 0.0f);
    EXPECT_NEAR(quad.mHorizonOffset, std::tan(-0.2f) / std::tan(0.6f) + 0.01f, 1e-5f);
    // Rolled 0.1 rad: the roll is found and, with the mirrored-track cheat, turned the other way.
    view.mForward = Vector3(0.0f, 0.0f, 1.0f);
    view.mUp = Vector3(-std::sin(0.1f), std::cos(0.1f), 0.0f);
    quad = ReflectionQuad(view, {}, false, 0.01f, 0.5f);
    const float roll = quad.mRoll;
    EXPECT_NEAR(std::fabs(roll), 0.1f, 1e-5f);
    EXPECT_NEAR(quad.mHorizonOffset, 0.01f - 0.1f * 0.5f, 1e-5f);
    EXPECT_NEAR(ReflectionQuad(view, {}, true, 0.01f, 0.5f).mRoll, -roll, 1e-6f);
}

TEST(ReflectionQuad, IntensityFollowsTheBikesFadeAndSides)
{
    const struct
    {
        Vector3 mDirection;
        float mLeft, mRight, mFade, mIntensity;
    } cases[] = {
        {{0, 0, 1}, 255.0f, 255.0f, 255.0f, 0.0f}, // faded out
        {{0, 0, 1}, 255.0f, 255.0f, 127.5f, 0.5f}, // half faded
        {{0, 0, 1}, 51.0f, 255.0f, 0.0f, 0.2f},    // riding away from the camera: its left side counts
        {{0, 0, -1}, 51.0f, 255.0f, 0.0f, 1.0f},   // coming at the camera: only the right side counts
        {{0, 0, -1}, 255.0f, 0.0f, 0.0f, 0.0f},
    };
    for (const auto& c : cases)
    {
        sReflectionBike bike;
        bike.mDirection = c.mDirection;
        bike.mLeft = c.mLeft;
        bike.mRight = c.mRight;
        bike.mFade = c.mFade;
        EXPECT_NEAR(ReflectionQuad({}, bike, false, 0.01f, 0.0f).mIntensity, c.mIntensity, 1e-5f)
            << c.mLeft << " " << c.mRight << " " << c.mFade;
    }
}

TEST(ReflectionGround, IsTheTrackUnderTheBikeWithinReach)
{
    std::string error;
    // The fallback track: a flat triangle at a height of 70 m.
    const std::unique_ptr<cCollSkinKDTree> track = LoadTrackCollision(nullptr, 0.0f, error);
    ASSERT_TRUE(track) << error;
    const std::optional<float> ground = GroundUnderBike(track.get(), Vector3(10.0f, 70.5f, 20.0f));
    ASSERT_TRUE(ground);
    EXPECT_NEAR(*ground, 70.0f, 1e-4f);
    // More than 19 m above the track, or without a track, there is nothing to mirror in.
    EXPECT_FALSE(GroundUnderBike(track.get(), Vector3(10.0f, 90.0f, 20.0f)));
    EXPECT_FALSE(GroundUnderBike(nullptr, Vector3(10.0f, 70.5f, 20.0f)));
    EXPECT_TRUE(GroundNear(track.get(), Vector3(0.0f, 65.0f, 0.0f)));
    EXPECT_FALSE(GroundNear(track.get(), Vector3(0.0f, 50.0f, 0.0f)));
}

} // namespace
