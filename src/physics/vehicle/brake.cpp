#include "physics/vehicle/brake.h"

#include <algorithm>

void cBrake::Setup(const sBrakeSetup& setup)
{
    mSetup = setup;
    mMinSpeed = setup.mMinSpeed;
    mForceCurve.SetValues(std::clamp(setup.mSampleCount, 0, sBrakeSetup::kMaxSamples), setup.mSamples);
    mForceCurve.SetRange(setup.mMaxSpeed - setup.mMinSpeed, setup.mForceMax);
}
