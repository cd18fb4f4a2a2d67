#pragma once
// A brake whose force follows a curve over the speed above its minimum speed.
#include "core/maths/bin_curve.h"

#include <cstdint>

struct sBrakeSetup
{
    static constexpr int kMaxSamples = 30;

    float mForceMax = 0.0f;
    float mMinSpeed = 0.0f;
    float mMaxSpeed = 0.0f;
    int32_t mSampleCount = 0;
    float mSamples[kMaxSamples] = {};
};

class cBrake
{
public:
    void Setup(const sBrakeSetup& setup);
    /// The force at a speed; the curve starts at the minimum speed.
    float Force(float speed) const { return mForceCurve.Evaluate(speed - mMinSpeed); }

    float mMinSpeed = 0.0f;
    Tallix::cBinCurve1D mForceCurve; ///< Over min..max speed (range max - min), scaled by the force max
    sBrakeSetup mSetup;
};
