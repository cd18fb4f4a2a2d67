#include "physics/bike/bike_body_tuning.h"
#include "physics/bike/bike_readback_tuning.h"
#include "physics/bike/bike_shape_tuning.h"
#include "physics/bike/bike_telemetry_tuning.h"

#include <gtest/gtest.h>

#include <string>

TEST(BikeTuning, DeclarationsKeepTheirListedDefaults)
{
    EXPECT_EQ(gBikeBodyTuning.mCofmZ.Value(), -0.699999f); // not -0.7
    EXPECT_EQ(gBikeShapeTuning.mCollNumSpheres.Value(), 6);
    EXPECT_EQ(gBikeShapeTuning.mSpheres[5].mZ.Value(), -1.4545f);
    for (int i = 6; i < kBikeCollSphereCount; ++i)
        EXPECT_EQ(gBikeShapeTuning.mSpheres[i].mR.Value(), 0.0f);
    EXPECT_EQ(gBikeReadBackTuning.mWexelOutoflineLeanangleMult.Count(), 0);
    EXPECT_EQ(gBikeTelemetryTuning.mSpeedTime[15].mSpeed.Value(), 160.0f);
}

TEST(BikeTuning, GroupsAreFoundByTheirPaths)
{
    EXPECT_EQ(FindTweakVariable("bike/code/coll/sphere/3/r"), &gBikeShapeTuning.mSpheres[3].mR);
    EXPECT_EQ(FindTweakVariable("bike/code/telemetry/gearspeed/6"), &gBikeTelemetryTuning.mGearSpeed[5].mSpeed);
    EXPECT_EQ(FindTweakVariable("bike/code/telemetry/speedtime/time/0"), &gBikeTelemetryTuning.mSpeedTime[0].mTime);
    // Tuning files reach only the paths that begin with "/".
    EXPECT_NE(FindTweakVariable("/bike/code/coll/width"), nullptr);
}
