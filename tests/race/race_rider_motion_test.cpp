// The race rider's choices: the posture it eases towards for what its bike does, and where a crash throws
// it: through the air, onto the ground, sliding to rest on its back, held up by what its spheres meet.

#include "race/race_rider_crash.h"
#include "race/race_rider_postures.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

TEST(RiderPosture, FollowsLeanSpeedAndBraking)
{
    struct sCase
    {
        const char* mWhat;
        sRiderPostureInput mInput;
        int32_t mColumn;
        eRiderPostureRow mRow;
    };
    const sCase cases[] = {
        {"standing", {0.0f, 0.0f, 0.0f}, kLeanCentre, eRiderPostureRow::Seated},
        {"full lean left", {kMaxHangOffLean, 40.0f, 0.0f}, kLeanColumns - 1, eRiderPostureRow::Seated},
        {"beyond full lean right", {-3.0f * kMaxHangOffLean, 40.0f, 0.0f}, 0, eRiderPostureRow::Seated},
        {"half lean right", {-kMaxHangOffLean / 2.0f, 40.0f, 0.0f}, kLeanCentre - 3, eRiderPostureRow::Seated},
        {"fast straight", {2.0f, 130.0f, 0.0f}, kLeanCentre, eRiderPostureRow::FullTuck},
        {"quick straight", {-2.0f, 80.0f, 0.0f}, kLeanCentre, eRiderPostureRow::HalfTuck},
        {"fast but leaning", {30.0f, 130.0f, 0.0f}, kLeanCentre + 3, eRiderPostureRow::Seated},
        {"braking at speed", {0.0f, 130.0f, 0.8f}, kLeanCentre, eRiderPostureRow::Braking},
        {"trail braking into a bend", {20.0f, 60.0f, 0.5f}, kLeanCentre + 2, eRiderPostureRow::Braking},
        {"a touch of brake", {0.0f, 130.0f, 0.1f}, kLeanCentre, eRiderPostureRow::FullTuck},
    };
    for (const sCase& c : cases)
    {
        const sRiderPostureTarget t = RiderPostureTarget(c.mInput);
        EXPECT_EQ(t.mColumn, c.mColumn) << c.mWhat;
        EXPECT_EQ(t.mRow, c.mRow) << c.mWhat;
        EXPECT_LT(RidingFrame(t.mColumn, t.mRow), kLeanColumns * kPostureRows) << c.mWhat;
    }
}

/// Flat ground at a height; none beyond a cliff edge at x > edge; a wall across z = wall when given.
class cFlatGround : public IRiderGround
{
public:
    cFlatGround(float height, float edge = 1e9f, float wall = 1e9f) : mHeight(height), mEdge(edge), mWall(wall) {}
    bool GroundHeight(const Vector3& point, float& height) const override
    {
        if (point.x > mEdge)
            return false;
        height = mHeight;
        return true;
    }
    bool LineHit(const Vector3& from, const Vector3& to, float& fraction, Vector3& normal) const override
    {
        if (from.z > mWall || to.z <= mWall)
            return false;
        fraction = (mWall - from.z) / (to.z - from.z);
        normal = Vector3(0.0f, 0.0f, -1.0f);
        return true;
    }

private:
    float mHeight;
    float mEdge;
    float mWall;
};

Matrix43 BikeAt(const Vector3& position)
{
    Matrix43 m; // facing +z, upright
    m.mTranslation = position;
    return m;
}

TEST(RiderCrashMotion, ThrownRiderFliesThenSlidesToRestOnTheGroundFacingItsWay)
{
    const cFlatGround ground(2.0f);
    cRiderCrashMotion crash;
    // The bike leaned over, going along +z and drifting to +x.
    Matrix43 bike;
    bike.SetRotationZ(0.6f);
    bike.mTranslation = Vector3(0.0f, 2.0f, 0.0f);
    crash.Start(bike, Vector3(3.0f, 0.0f, 30.0f));
    ASSERT_EQ(crash.Phase(), eRiderCrashPhase::Thrown);

    int steps = 0, flying = 0;
    for (; steps < 60 * 20 && crash.Phase() != eRiderCrashPhase::AtRest; ++steps)
    {
        crash.Step(1.0f / 60.0f, ground);
        flying += crash.Phase() == eRiderCrashPhase::Thrown ? 1 : 0;
        ASSERT_NEAR(crash.Position().y, 2.0f, 1e-5f) << "on the ground, step " << steps;
    }
    ASSERT_EQ(crash.Phase(), eRiderCrashPhase::AtRest) << "still moving after " << steps << " steps";
    EXPECT_NEAR(float(flying) / 60.0f, cRiderCrashMotion::kFlightSeconds, 2.0f / 60.0f);
    // Most of 30 units a second, lost to the air and then to friction: well down the road.
    const Vector3 rest = crash.Position();
    EXPECT_GT(rest.z, 40.0f);
    EXPECT_LT(rest.z, 80.0f);
    EXPECT_NEAR(rest.x / rest.z, 0.1f, 1e-3f) << "along the way the bike went";

    // Upright and facing its way, whatever the bike's lean: the clips lay the body down.
    const Matrix43 frame = crash.Frame();
    EXPECT_EQ(frame.Row(1), Vector3(0.0f, 1.0f, 0.0f));
    EXPECT_NEAR(frame.Row(2).x, 3.0f / std::sqrt(909.0f), 1e-3f);
    EXPECT_NEAR(frame.Row(2).z, 30.0f / std::sqrt(909.0f), 1e-3f);
    EXPECT_NEAR(Vector3Dot(frame.Row(0), frame.Row(2)), 0.0f, 1e-5f);
    EXPECT_EQ(frame.mTranslation, rest);

    // At rest it stays; back on the bike it is over.
    crash.Step(1.0f / 60.0f, ground);
    EXPECT_EQ(crash.Position(), rest);
    crash.Stop();
    EXPECT_FALSE(crash.Active());
}

TEST(RiderCrashMotion, AStandstillCrashRestsWhereItIsAndNoGroundKeepsTheHeight)
{
    cRiderCrashMotion crash;
    crash.Start(BikeAt(Vector3(1.0f, 0.0f, 1.0f)), Vector3());
    const cFlatGround ground(0.0f);
    for (int i = 0; i < 600 && crash.Phase() != eRiderCrashPhase::AtRest; ++i)
        crash.Step(1.0f / 60.0f, ground);
    EXPECT_EQ(crash.Phase(), eRiderCrashPhase::AtRest);
    EXPECT_EQ(crash.Position(), Vector3(1.0f, 0.0f, 1.0f));
    EXPECT_EQ(crash.Frame().Row(2), Vector3(0.0f, 0.0f, 1.0f)) << "facing the bike's way";

    // Beyond the ground's edge the height stays as it was.
    const cFlatGround cliff(0.5f, 2.0f);
    crash.Start(BikeAt(Vector3(0.0f, 0.5f, 0.0f)), Vector3(20.0f, 0.0f, 0.0f));
    for (int i = 0; i < 60; ++i)
        crash.Step(1.0f / 60.0f, cliff);
    EXPECT_GT(crash.Position().x, 10.0f);
    EXPECT_EQ(crash.Position().y, 0.5f);
}

TEST(RiderCrashMotion, AWallStopsTheRiderAndItSlidesAlongIt)
{
    // Thrown towards a wall 6 units ahead, across the road at 30 units a second.
    const cFlatGround ground(0.0f, 1e9f, 6.0f);
    cRiderCrashMotion crash;
    crash.Start(BikeAt(Vector3()), Vector3(8.0f, 0.0f, 30.0f));
    for (int i = 0; i < 60 * 20 && crash.Phase() != eRiderCrashPhase::AtRest; ++i)
    {
        crash.Step(1.0f / 60.0f, ground);
        ASSERT_LT(crash.Position().z, 6.0f) << "step " << i;
    }
    EXPECT_EQ(crash.Phase(), eRiderCrashPhase::AtRest);
    EXPECT_GT(crash.Position().x, 2.0f) << "it kept some of its way along the wall";
    EXPECT_GT(crash.Frame().Row(2).x, 0.9f) << "and turned to face it";
}

TEST(RiderCrashMotion, TheSpheresLiftAFramePressedIntoTheGroundAndASlidingOneFallsBackOntoIt)
{
    const cFlatGround ground(1.0f);
    cRiderCrashMotion crash;
    crash.Start(BikeAt(Vector3(0.0f, 1.0f, 0.0f)), Vector3(0.0f, 0.0f, 20.0f));
    sRiderSupport pressed;
    pressed.mSpheres = pressed.mTouching = true;
    pressed.mLift = 0.25f;
    crash.Step(1.0f / 60.0f, ground, pressed);
    EXPECT_NEAR(crash.Position().y, 1.25f, 1e-5f) << "raised by what pressed in";

    // Flying, nothing touching: back down to the ground under it, never below.
    sRiderSupport free;
    free.mSpheres = true;
    for (int i = 0; i < 40; ++i)
        crash.Step(1.0f / 60.0f, ground, free);
    EXPECT_EQ(crash.Phase(), eRiderCrashPhase::Thrown);
    EXPECT_NEAR(crash.Position().y, 1.0f, 1e-5f);

    // Sliding with nothing under the body, the frame falls until the spheres touch, and stays there.
    while (crash.Phase() == eRiderCrashPhase::Thrown)
        crash.Step(1.0f / 60.0f, ground, free);
    for (int i = 0; i < 6; ++i)
        crash.Step(1.0f / 60.0f, ground, free);
    const float fallen = crash.Position().y;
    EXPECT_LT(fallen, 0.99f);
    sRiderSupport resting;
    resting.mSpheres = resting.mTouching = true;
    for (int i = 0; i < 10; ++i)
        crash.Step(1.0f / 60.0f, ground, resting);
    EXPECT_FLOAT_EQ(crash.Position().y, fallen);
    // However long it falls, not further than the deepest sink below the ground.
    for (int i = 0; i < 120 && crash.Phase() == eRiderCrashPhase::Sliding; ++i)
        crash.Step(1.0f / 60.0f, ground, free);
    EXPECT_GE(crash.Position().y, 1.0f - cRiderCrashMotion::kMostSink - 1e-5f);

    // A face the spheres press into pushes the rider out and takes the speed into it.
    crash.Start(BikeAt(Vector3(0.0f, 1.0f, 0.0f)), Vector3(0.0f, 0.0f, 20.0f));
    sRiderSupport wall;
    wall.mSpheres = true;
    wall.mWallPush = Vector3(0.0f, 0.0f, -0.2f);
    crash.Step(1.0f / 60.0f, ground, wall);
    EXPECT_NEAR(crash.Position().z, -0.2f, 1e-5f);
    EXPECT_NEAR(crash.Velocity().z, 0.0f, 1e-4f);
}

} // namespace
