#include "../physics_scene.h"
#include "physics/vehicle/generic_bike.h"
#include "physics/vehicle/option_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace
{

/// The generic bike in the world: its tyres meet the track's triangles before every detection.
class cGenericBikeEntry : public BodyPhysObj
{
public:
    cGenericBikeEntry(cBike& bike, const cCollSkinKDTree& tree)
        : BodyPhysObj(nullptr, &bike), mBike(&bike), mTree(&tree)
    {
    }
    void PreCollide() override
    {
        BodyPhysObj::PreCollide();
        CollideGenericBikeTrackTree(*mBike, *mTree);
    }

    cBike* mBike;
    const cCollSkinKDTree* mTree;
};

sBikeOptions Parsed(std::string text)
{
    sBikeOptions options;
    EXPECT_EQ(options.Parse(text.data(), 0), 0);
    return options;
}

} // namespace

TEST(OptionText, CommentsLineSkipsCaseAndTheEndMarker)
{
    const sBikeOptions o = Parsed("// a comment MASS 9\n"
                                  "mass 2.5 npSKIP WIDTH 7\n"
                                  "Width 0.9x HEIGHT junk\n"
                                  "LEANANGLACCSCALE -0.3 LEANANGLEBRAKERATE 0.4\n"
                                  "NGEARS 3 GEARRATIOS 9 1 2  3.5 11000 4000  2.5 12000 5000\n"
                                  "WHEEL 1 BRAKEFORCEMAX 21 WHEELRADIUS 0.3\n"
                                  "NLEANANGLEBINS 3 LEANANGLECURVE 0.1 0.2 0.3\n"
                                  "end LENGTH 3 END LENGTH 4");
    EXPECT_FLOAT_EQ(o.mBody.mMass, 2.5f);
    EXPECT_FLOAT_EQ(o.mWidth, 0.9f) << "a line after an NP keyword is skipped; numbers lead their tokens";
    EXPECT_FLOAT_EQ(o.mHeight, 0.0f) << "a token without a number reads as 0";
    EXPECT_FLOAT_EQ(o.mLeanAngleAccScale, -0.3f);
    EXPECT_FLOAT_EQ(o.mLeanAngleBrakeScale, 0.4f);
    EXPECT_EQ(o.mGearbox.mGearCount, 3);
    EXPECT_FLOAT_EQ(o.mGearbox.mGears[1].mRatio, 3.5f);
    EXPECT_FLOAT_EQ(o.mGearbox.mGears[1].mUpShiftRevsMin, 11000.0f);
    EXPECT_FLOAT_EQ(o.mGearbox.mGears[1].mDownShiftRevs, 4000.0f);
    EXPECT_FLOAT_EQ(o.mBrakes[1].mForceMax, 21.0f);
    EXPECT_FLOAT_EQ(o.mBrakes[0].mForceMax, 28.0f);
    EXPECT_FLOAT_EQ(o.mWheels[1].mRadius, 0.3f);
    EXPECT_EQ(o.mLeanAngleBins, 3);
    EXPECT_FLOAT_EQ(o.mLeanAngleCurve[2], 0.3f);
    EXPECT_FLOAT_EQ(o.mLength, 3.0f) << "\"end\" is no end marker; \"END\" is";

    // Without an end marker the text ends at its last token; a count above its list is limited.
    const sBikeOptions tail = Parsed("NTURNFORCEBINS 50 LENGTH 2");
    EXPECT_EQ(tail.mTurnForceBins, sBikeOptions::kMaxCurveSamples);
    EXPECT_FLOAT_EQ(tail.mLength, 2.0f);

    cBike bike;
    bike.Setup(o);
    EXPECT_EQ(bike.mGearbox.GetGearRatio(0), 0.0f) << "gear 0 is neutral whatever the text says";
}

TEST(GenericBike, TheBikeOfAnOptionTextStandsDrivesAndBrakesOnATrackMesh)
{
    PhysicsScene::sGroundWorld world(400.0f, 20);
    const auto& tree = *world.ground;
    cBike bike;
    std::string text = "MASS 1 WHEELBASE 1 ACCRATE 4 END";
    sBikeOptions options;
    options.Parse(text.data(), 0);
    bike.Setup(options);
    // Wheels hang 0.2 below the mounts and have a radius of 0.25: the centre stands about 0.6 up.
    bike.Reset(Vector3(0.0f, 0.62f, -150.0f), Matrix33::Identity);
    cGenericBikeEntry entry(bike, tree);
    ASSERT_TRUE(RegisterPhysObj(&entry, false, false));

    for (int tick = 0; tick < 120; ++tick)
    {
        PhysicsTick(PhysicsScene::kTick);
        bike.UpdateControls(PhysicsScene::kTick);
    }
    EXPECT_EQ(bike.mWheelsOnGround, 2);
    EXPECT_EQ(bike.mCrashed, 0);
    const float restHeight = bike.mPosition.y;
    EXPECT_GT(restHeight, 0.3f);
    EXPECT_LT(restHeight, 0.7f);
    EXPECT_LT(std::fabs(bike.mPosition.z + 150.0f), 0.05f) << "standing still, it does not creep";

    bike.mThrottleTarget = 1.0f;
    for (int tick = 0; tick < 240; ++tick)
    {
        PhysicsTick(PhysicsScene::kTick);
        bike.UpdateControls(PhysicsScene::kTick);
        ASSERT_TRUE(std::isfinite(bike.mPosition.x) && std::isfinite(bike.mPosition.z));
    }
    const float fast = bike.mGroundVelocity.z;
    EXPECT_GT(fast, 5.0f) << "four seconds of throttle";
    EXPECT_GT(bike.mGearbox.mGear, 0);
    EXPECT_EQ(bike.mCrashed, 0);
    EXPECT_GT(bike.mRotation.Row(1).y, 0.9f) << "still upright";

    bike.mThrottleTarget = 0.0f;
    bike.mBrakeTarget = 1.0f;
    for (int tick = 0; tick < 120; ++tick)
    {
        PhysicsTick(PhysicsScene::kTick);
        bike.UpdateControls(PhysicsScene::kTick);
    }
    EXPECT_LT(bike.mGroundVelocity.z, fast * 0.5f) << "the brakes slow it";
    UnregisterPhysObj(&entry);
}
