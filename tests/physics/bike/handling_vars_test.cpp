#include "physics/bike/handling_vars.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace
{

int CountVariablesUnder(std::string_view prefix)
{
    int count = 0;
    for (uint32_t i = 0; i < TweakVar::VariableCount(); ++i)
    {
        const TweakVariable* v = TweakVar::VariableAt(i);
        if (v != nullptr && std::string_view(v->Name()).starts_with(prefix))
            ++count;
    }
    return count;
}

} // namespace

TEST(HandlingVars, EveryVariableIsRegisteredOnceUnderItsPath)
{
    EXPECT_EQ(CountVariablesUnder("/bike/BaseHandling/"), 285);
    EXPECT_EQ(FindTweakVariable("/bike/BaseHandling/wheels/1/Offset"), &gPhysBikeTweakVars.mBackWheel.mOffset);
    EXPECT_EQ(FindTweakVariable("/bike/BaseHandling/brakes/0/BinData"), &gPhysBikeTweakVars.mFrontBrake.mBinData);
    EXPECT_EQ(FindTweakVariable("/bike/BaseHandling/TyreChoice/TyreChoiceModifier"),
              &gPhysBikeTweakVars.mTyreChoice.mTyreChoiceModifier);
    // The two "lean" groups that differ only in case are distinct variables.
    EXPECT_NE(FindTweakVariable("/bike/BaseHandling/lean/rate/SteerBias"), nullptr);
    EXPECT_NE(FindTweakVariable("/bike/BaseHandling/lean/Rate/TorqueMax"), nullptr);
}

TEST(HandlingVars, DefaultsKindsAndRangesFollowTheList)
{
    const sPhysBikeTweakVars& h = gPhysBikeTweakVars;
    EXPECT_EQ(h.mBody.mMass.Value(), 0.0f); // the bike cannot be built from the built-in defaults
    EXPECT_EQ(h.mBody.mRiderAirResistanceMid.Value(), 0.4f);
    EXPECT_EQ(h.mBody.mMinDeactivateCollisions.Max(), 5);
    EXPECT_EQ(h.mGearbox.mNGears.Value(), 0);
    EXPECT_EQ(h.mWheels.mSpinDriveScale.Value(), 1.78f);
    EXPECT_EQ(h.mBrakingWobble.mBrakemin.Value(), -5.0f);
    EXPECT_EQ(h.mSlipStream.mPeakSpeed.Value(), 175.0f);
    EXPECT_EQ(h.mGeneric.mBrakesBackForceMultiplier.Value(), 1.0f);
    EXPECT_EQ(h.mFrontBrake.mBinData.Capacity(), 30);
    EXPECT_EQ(h.mInput.mSteerInputCurve.Capacity(), 16);
    EXPECT_EQ(h.mPower.mLeanForwardScale.Capacity(), 5);
    EXPECT_EQ(h.mBody.mResistance.Count(), 0);
    // The wheel mounts reach behind the model origin, which lies at the front contact patch.
    EXPECT_EQ(h.mBackWheel.mOffset.Min(), -2.0f);
    EXPECT_EQ(h.mBackWheel.mOffset.Max(), 2.0f);
}

TEST(HandlingVars, ValuesSetByPathAreClampedToTheRange)
{
    TweakVariable* v = FindTweakVariable("/bike/BaseHandling/lean/angle/Max");
    ASSERT_NE(v, nullptr);
    v->SetFromText("120.0");
    EXPECT_EQ(gPhysBikeTweakVars.mLeanAngle.mMax.Value(), 90.0f);
    v->SetFromText("0.0");
}
