// The drawn rider's choices: the posture it eases towards for what its bike does, and where a crash throws
// it: through the air, onto the ground, sliding to rest on its back.

#include "race/rider_draw/rider_crash_motion.h"
#include "race/rider_draw/rider_postures.h"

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

TEST(RiderCrashMotion, ThrownRiderTumblesLandsAndSlidesToRestOnItsBack)
{
    const cFlatGround ground(2.0f);
    const Vector3 pelvis(0.0f, 1.0f, -0.26f);
    cRiderCrashMotion crash;
    crash.Start(BikeAt(Vector3(0.0f, 2.0f, 0.0f)), Vector3(0.0f, 0.0f, 30.0f), pelvis);
    ASSERT_EQ(crash.Phase(), eRiderCrashPhase::Thrown);
    EXPECT_NEAR(crash.Pelvis().y, 3.0f, 1e-5f) << "thrown from the seat";

    float highest = 0.0f;
    bool slid = false;
    int steps = 0;
    for (; steps < 60 * 20 && crash.Phase() != eRiderCrashPhase::AtRest; ++steps)
    {
        crash.Step(1.0f / 60.0f, ground);
        highest = std::max(highest, crash.Pelvis().y);
        slid = slid || crash.Phase() == eRiderCrashPhase::Sliding;
        EXPECT_GE(crash.Pelvis().y, 2.0f + cRiderCrashMotion::kLyingHeight - 1e-3f) << "step " << steps;
    }
    EXPECT_TRUE(slid);
    ASSERT_EQ(crash.Phase(), eRiderCrashPhase::AtRest) << "still moving after " << steps << " steps";
    EXPECT_GT(highest, 3.0f) << "kicked up off the seat";
    // 30 units a second less what the rider keeps, slowed by friction: well down the road, not beside it.
    const Vector3 rest = crash.Pelvis();
    EXPECT_GT(rest.z, 20.0f);
    EXPECT_LT(rest.z, 100.0f);
    EXPECT_NEAR(rest.x, 0.0f, 1e-3f);
    EXPECT_NEAR(rest.y, 2.0f + cRiderCrashMotion::kLyingHeight, 1e-4f);

    // Lying on the back, feet first: the head points back up the slide, the chest at the sky, and the frame
    // carries the pelvis's rest point to where the pelvis lies.
    const Matrix43 frame = crash.Frame();
    EXPECT_LT(frame.Row(1).z, -0.95f);
    EXPECT_GT(frame.Row(2).y, 0.95f);
    Vector3 placed;
    Matrix43TransformPoint(placed, pelvis, frame);
    EXPECT_NEAR(Vector3Length(placed - rest), 0.0f, 1e-4f);

    // At rest it stays; back on the bike it is over.
    crash.Step(1.0f / 60.0f, ground);
    EXPECT_EQ(crash.Pelvis(), rest);
    crash.Stop();
    EXPECT_FALSE(crash.Active());
}

TEST(RiderCrashMotion, ACrashAtAStandstillStillEndsAtRestAndNoGroundMeansFalling)
{
    const cFlatGround ground(0.0f);
    cRiderCrashMotion crash;
    crash.Start(BikeAt(Vector3()), Vector3(), Vector3(0.0f, 1.0f, -0.26f));
    for (int i = 0; i < 600 && crash.Phase() != eRiderCrashPhase::AtRest; ++i)
        crash.Step(1.0f / 60.0f, ground);
    EXPECT_EQ(crash.Phase(), eRiderCrashPhase::AtRest);

    // Off the edge of the ground there is nothing to land on: the rider keeps falling.
    const cFlatGround cliff(0.0f, 1.0f);
    crash.Start(BikeAt(Vector3()), Vector3(20.0f, 0.0f, 0.0f), Vector3(0.0f, 1.0f, -0.26f));
    for (int i = 0; i < 120; ++i)
        crash.Step(1.0f / 60.0f, cliff);
    EXPECT_EQ(crash.Phase(), eRiderCrashPhase::Thrown);
    EXPECT_LT(crash.Pelvis().y, -10.0f);
}

TEST(RiderCrashMotion, AWallStopsTheRiderOnItsSide)
{
    // Thrown towards a wall 6 units ahead, across the road at 30 units a second.
    const cFlatGround ground(0.0f, 1e9f, 6.0f);
    cRiderCrashMotion crash;
    crash.Start(BikeAt(Vector3()), Vector3(8.0f, 0.0f, 30.0f), Vector3(0.0f, 1.0f, -0.26f));
    for (int i = 0; i < 60 * 20 && crash.Phase() != eRiderCrashPhase::AtRest; ++i)
    {
        crash.Step(1.0f / 60.0f, ground);
        ASSERT_LT(crash.Pelvis().z, 6.0f) << "step " << i;
    }
    EXPECT_EQ(crash.Phase(), eRiderCrashPhase::AtRest);
    EXPECT_GT(crash.Pelvis().x, 1.0f) << "it kept some of its way along the wall";
}

} // namespace
