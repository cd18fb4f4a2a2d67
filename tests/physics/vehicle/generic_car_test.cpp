#include "../physics_scene.h"
#include "physics/vehicle/generic_car.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace
{

/// The generic car in the world: its tyres meet the track's triangles before every detection.
class cGenericCarEntry : public BodyPhysObj
{
public:
    cGenericCarEntry(cCar& car, const cCollSkinKDTree& tree) : BodyPhysObj(nullptr, &car), mCar(&car), mTree(&tree) {}
    void PreCollide() override
    {
        BodyPhysObj::PreCollide();
        CollideGenericCarTrackTree(*mCar, *mTree);
    }

    cCar* mCar;
    const cCollSkinKDTree* mTree;
};

} // namespace

TEST(GenericCar, TheOptionTextSetsWheelsGripPairsAndCurves)
{
    std::string text = "NWHEELS 6 WHEEL 5 WHEELRADIUS 0.5 CorneringForceMax 20 4 NSIDEFORCEBINS 2 SIDEFORCECURVE 1 "
                       "0.5 AIRRESISTYAW 0.3 INAIRGRAVSCALE 2 END WHEEL 4 WHEELRADIUS 9";
    sCarOptions options;
    EXPECT_EQ(options.Parse(text.data(), 0), 0);
    EXPECT_EQ(options.mWheelCount, 6);
    EXPECT_FLOAT_EQ(options.mWheels[5].mRadius, 0.5f);
    EXPECT_FLOAT_EQ(options.mWheels[4].mRadius, 0.35f) << "nothing after END is read";
    EXPECT_FLOAT_EQ(options.mCorneringForceMax.mFullGrip, 20.0f);
    EXPECT_FLOAT_EQ(options.mCorneringForceMax.mNoGrip, 4.0f);
    EXPECT_EQ(options.mSideForceBins, 2);
    EXPECT_FLOAT_EQ(options.mSideForceCurve[1], 0.5f);
    EXPECT_FLOAT_EQ(options.mBody.mAngResistance.y, 0.3f);
    EXPECT_FLOAT_EQ(options.mAirGravityScale, 2.0f);

    cCar car;
    car.Setup(options);
    ASSERT_EQ(car.WheelCount(), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(car.Wheel(i).mDriven, i > 1 ? 1 : 0) << "wheel " << i;
    EXPECT_FLOAT_EQ(car.mCorneringForceMax.mCurrent, 20.0f);
    car.mGrip = 0.0f;
    car.UpdateGripSettings();
    EXPECT_FLOAT_EQ(car.mCorneringForceMax.mCurrent, 4.0f);
    car.ResetOptions();
    EXPECT_EQ(car.WheelCount(), 4);
    EXPECT_FLOAT_EQ(car.mGearbox.GetGearRatio(0), -3.0f) << "the default gear 0 is a reverse gear";
}

TEST(GenericCar, TheCarOfTheDefaultTextStandsOnItsWheelsDrivesAndTurns)
{
    PhysicsScene::sGroundWorld world(400.0f, 20);
    cCar car;
    std::string text = "MASS 1 END";
    sCarOptions options;
    options.Parse(text.data(), 0);
    car.Setup(options);
    car.Reset(Vector3(0.0f, 0.8f, -150.0f), Matrix33::Identity);
    cGenericCarEntry entry(car, *world.ground);
    ASSERT_TRUE(RegisterPhysObj(&entry, false, false));
    for (int tick = 0; tick < 120; ++tick)
        PhysicsTick(PhysicsScene::kTick);
    EXPECT_EQ(car.mWheelsOnGround, 4);
    EXPECT_GT(car.mRotation.Row(1).y, 0.99f);
    const float restHeight = car.mPosition.y;
    EXPECT_GT(restHeight, 0.2f);
    EXPECT_LT(restHeight, 1.0f);

    car.mThrottle = 1.0f;
    for (int tick = 0; tick < 180; ++tick)
    {
        PhysicsTick(PhysicsScene::kTick);
        car.UpdateControls(PhysicsScene::kTick);
        ASSERT_TRUE(std::isfinite(car.mPosition.x) && std::isfinite(car.mPosition.z));
    }
    EXPECT_GT(car.mGroundVelocity.z, 3.0f) << "three seconds of throttle";
    EXPECT_GT(car.mPosition.z, -148.0f);

    // Steering is a yaw torque: the car turns toward the side it is steered to.
    car.mSteer = 1.0f;
    for (int tick = 0; tick < 30; ++tick)
        PhysicsTick(PhysicsScene::kTick);
    EXPECT_GT(std::fabs(car.mAngularVelocity.y), 0.05f);
    EXPECT_GT(car.mRotation.Row(1).y, 0.9f) << "still on its wheels";
    UnregisterPhysObj(&entry);
}
