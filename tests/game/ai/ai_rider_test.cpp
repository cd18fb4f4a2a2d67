// The rider's rules one at a time, on a short field of real bikes.
#include "ai_race_scene.h"

#include "game/ai/ai_line.h"
#include "game/ai/ai_traffic.h"
#include "game/ai/ai_tuning.h"
#include "game/ai/ai_work.h"
#include "game/settings/game_settings.h"

#include <gtest/gtest.h>

#include <cmath>

namespace AITest
{
namespace
{

class AIRider : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(LoadHandlingOnce(error)) << error;
        LoadAIParams("no_such_track");
    }
};

template <typename T>
void Store(TypedTweakVariable<T>& variable, T value)
{
    *variable.ValuePtr() = value;
}

/// Puts a bike at rest at a node and lateral position and lets its tracker find it.
void Place(cAIRaceScene& scene, int bike, int node, float lateral)
{
    cRaceBike& b = scene.RaceBike(bike);
    b.mPose.mPosition = NodeLateralPoint(scene.Spline(), node, lateral);
    const_cast<KvBike&>(scene.Body(bike)).mPosition = b.mPose.mPosition;
    b.mTracker.Update(b.mPose.mPosition);
}

} // namespace

TEST_F(AIRider, LeavesItsInputAloneUntilItsStartFrame)
{
    cAIRaceScene scene(BuildTrack(Oval(300.0f, 50.0f)), 1, 1);
    scene.Rider(0).mStartFrame = 200;
    Input& input = scene.RaceBike(0).mControls.mInput;
    input.mAccelerate = 77;
    input.mSteer = 5;
    while (scene.Frame() < 200)
        scene.Step();
    EXPECT_EQ(input.mAccelerate, 77);
    EXPECT_EQ(input.mSteer, 5);
    scene.Step();
    EXPECT_NE(input.mAccelerate, 77);
}

TEST_F(AIRider, PressesGearButtonsOnlyWithManualGears)
{
    for (bool manual : {false, true})
    {
        *CompetitorBlock(0).mManualGears.ValuePtr() = manual;
        cAIRaceScene scene(BuildTrack(Oval(300.0f, 50.0f)), 1, 1);
        int presses = 0;
        for (int i = 0; i < 900; ++i)
        {
            scene.Step();
            presses += scene.RaceBike(0).mControls.mInput.mPressed != 0 ? 1 : 0;
        }
        EXPECT_EQ(presses > 0, manual);
        EXPECT_GT(scene.RaceBike(0).mProgress.mDistance, 0) << "manual " << manual;
    }
    *CompetitorBlock(0).mManualGears.ValuePtr() = false;
}

TEST_F(AIRider, AnOverrideSlotAppliesOnlyInItsDirection)
{
    cAIRaceScene scene(BuildTrack(Oval(300.0f, 50.0f)), 1, 1);
    cAIRider& rider = scene.Rider(0);
    Place(scene, 0, 10, 0.0f);
    rider.mSpeedMult = 1.0f;
    sAIOverrideSlot& slot = gAILine.mOverrides[0];
    Store(slot.mPoint, 20);
    Store(slot.mRange, 1000);
    Store(slot.mSpeed, 0.0f);
    float target[2];
    for (bool reversed : {false, true})
    {
        slot.mReversed.Set(reversed);
        BuildAILookahead(rider);
        ComputeAITargetSpeed(rider);
        target[reversed] = gAIWork.mTargetSpeed;
    }
    // Stopping at the override's node from two nodes ahead allows about 25 m/s; the straight allows far more.
    EXPECT_LT(target[0], 30.0f);
    EXPECT_GT(target[1], 60.0f);

    LoadAIParams("no_such_track");
    EXPECT_EQ(slot.mPoint.Value(), -1);
    EXPECT_FALSE(slot.mReversed.Value());
}

TEST_F(AIRider, FarOffTheTrackTheLaneSearchStaysOnIt)
{
    cAIRaceScene scene(BuildTrack(Oval(300.0f, 50.0f)), 2, 1);
    cAIRider& rider = scene.Rider(0);
    for (float lateral : {3.0f, -3.0f})
    {
        Place(scene, 0, 20, lateral);
        Place(scene, 1, 22, lateral);
        rider.mLineOffset = 0.0f;
        rider.mState = eAIState::Normal;
        gAIWork.mBrakingDistance = 20.0f;
        gAIWork.mSpeed = 10.0f;
        BuildAILookahead(rider);
        ScanAIObstacles(rider);
        ASSERT_EQ(gAIWork.mReachCount, 1);
        ChooseAILane(rider);
        EXPECT_TRUE(std::isfinite(rider.mLineOffset));
        EXPECT_LE(std::fabs(rider.mLineOffset), 2.0f);
    }
}

TEST_F(AIRider, ZeroSettingsThatDivideLeaveTheControlsDefined)
{
    Store(gAIGroups.mMaxStartTime, 0);
    Store(gAILine.mStrengthSens, 0.0f);
    Store(gAITraffic.mFollowAvoid, 0.0f);
    Store(gAIGroups.mCatchupDist, 0.0f);
    Store(gAIGroups.mSpeedMaxDist, 0.0f);
    cAIRaceScene scene(BuildTrack(Oval(300.0f, 50.0f)), 4, 1);
    for (int b = 0; b < scene.BikeCount(); ++b)
        EXPECT_EQ(scene.Rider(b).mStartFrame, 1);
    for (int i = 0; i < 900; ++i)
        scene.Step();
    for (int b = 0; b < scene.BikeCount(); ++b)
    {
        const cAIRider& r = scene.Rider(b);
        EXPECT_TRUE(std::isfinite(r.mThrottle) && std::isfinite(r.mSteer) && std::isfinite(r.mLineOffset));
        EXPECT_TRUE(std::isfinite(r.mSpeedMult) && std::isfinite(r.mAccelMult));
    }
    Store(gAIGroups.mMaxStartTime, 15);
    Store(gAILine.mStrengthSens, 2.3f);
    Store(gAITraffic.mFollowAvoid, 0.1f);
    Store(gAIGroups.mCatchupDist, 150.0f);
    Store(gAIGroups.mSpeedMaxDist, 2048.0f);
}

// The riders read the curve through a table of the spline's nodes: a rebuilt curve must reach them at once.
TEST_F(AIRider, ARebuiltSpeedCurveReachesTheRidersAtOnce)
{
    cAIRaceScene scene(BuildTrack(Oval(300.0f, 50.0f)), 1, 1);
    cAIRider& rider = scene.Rider(0);
    Place(scene, 0, 10, 0.0f);
    rider.mSpeedMult = 1.0f;
    BuildAILookahead(rider);
    ComputeAITargetSpeed(rider);
    const float before = gAIWork.mTargetSpeed;
    const float slow[] = {20.0f, 20.0f};
    gAILine.mCurvatureToSpeed.SetValues(2, slow);
    BuildAISpeedCurve();
    ComputeAITargetSpeed(rider);
    EXPECT_LT(gAIWork.mTargetSpeed, 0.5f * before);
}

TEST(AISpeedCurve, WithoutTrackParametersTheDefaultCurveHolds)
{
    // Before a track's parameters are applied the list is empty; the riders must not read a curve of zeros.
    gAILine.mCurvatureToSpeed.SetValues(0, nullptr);
    BuildAISpeedCurve();
    EXPECT_GT(AICurveSpeed(0.0f), 150.0f);
    EXPECT_GT(AICurveSpeed(0.0f), AICurveSpeed(0.2f));
    EXPECT_GT(AICurveSpeed(0.4f), 20.0f);
}

TEST(AITraffic, LapFractionsTakeTheShorterWayRound)
{
    struct
    {
        uint16_t mFrom, mTo;
        float mDelta;
    } const cases[] = {
        {0, 6553, 0.1f}, {6553, 0, -0.1f}, {65000, 500, 1036.0f / 65535.0f}, {500, 65000, -1036.0f / 65535.0f}};
    for (const auto& c : cases)
        EXPECT_NEAR(AILapFractionDelta(c.mFrom, c.mTo), c.mDelta, 1e-4f) << c.mFrom << " to " << c.mTo;
}

TEST_F(AIRider, GroupsFollowTheirSettings)
{
    EXPECT_FLOAT_EQ(AIGroupCurve(0.0f), 0.0f);
    EXPECT_FLOAT_EQ(AIGroupCurve(1.0f), 1.0f);
    EXPECT_LT(AIGroupCurve(0.3f), AIGroupCurve(0.6f));

    Store(gAIGroups.mMinGroups, 4);
    Store(gAIGroups.mMaxGroups, 4);
    cAIRaceScene scene(BuildTrack(Oval(300.0f, 50.0f)), 6, 1);
    // The scene gives every other slot its own wanted place; slot 2 asks for none.
    *CompetitorBlock(2).mWantedFinishPos.ValuePtr() = -1;
    scene.Groups().Build();
    EXPECT_EQ(scene.Groups().GroupCount(), 4);
    EXPECT_EQ(scene.Rider(2).mGroup, 3);
    EXPECT_EQ(scene.Rider(0).mGroup, 0);

    float dry[4];
    for (int g = 0; g < 4; ++g)
        dry[g] = scene.Groups().Group(g).mSpeedMult;
    gGameSettings.mWeather.Set(static_cast<int>(eWeather::Rainy));
    scene.Groups().Build();
    for (int g = 0; g < 4; ++g)
        EXPECT_NEAR(scene.Groups().Group(g).mSpeedMult, dry[g] * 0.9f, 1e-5f);
    EXPECT_GT(dry[0], dry[3]);
    gGameSettings.mWeather.Set(static_cast<int>(eWeather::Sunny));
    Store(gAIGroups.mMinGroups, 5);
    Store(gAIGroups.mMaxGroups, 15);
}

} // namespace AITest
