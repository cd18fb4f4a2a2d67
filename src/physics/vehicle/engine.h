#pragma once
// The engine of a vehicle: a torque curve over revs and revs that follow a target. Revs are revolutions
// per minute.
#include "core/maths/bin_curve.h"

#include <cstdint>

class cVehicle;

struct sEngineSetup
{
    static constexpr int kMaxSamples = 20;

    /// Torque max 4, revs 1000 to 7000, rev rate 5, friction 0.01 and a ten-sample hump.
    void SetDefaults();

    float mTorqueMax = 0.0f;
    float mMinRevs = 0.0f;
    float mMaxRevs = 0.0f;
    float mRevRate = 0.0f; ///< Fraction of the gap to the target closed per second
    float mFriction = 0.0f;
    int32_t mSampleCount = 0;
    float mSamples[kMaxSamples] = {};
};

class cEngine
{
public:
    void Setup(const sEngineSetup& setup);
    void Reset() { mRevs = mTargetRevs = mMinRevs; }
    void Update(float dt) { mRevs = mRevs + (mTargetRevs - mRevs) * mRevRate * dt; }
    /// Never below the idle revs.
    void SetTargetRevs(float revs) { mTargetRevs = revs > mMinRevs ? revs : mMinRevs; }

    float GetRevsFraction() const { return MaxRevs() != 0.0f ? mRevs / MaxRevs() : 0.0f; }
    float GetMaxTorque() const { return mTorqueCurve.Scale(); }
    float MaxRevs() const { return mTorqueCurve.Range(); }
    void SetOwner(cVehicle* owner) { mOwner = owner; }

    Tallix::cBinCurve1D mTorqueCurve; ///< Over 0..max revs (the range), scaled by the torque max
    float mMinRevs = 0.0f;
    float mRevs = 0.0f;
    float mTargetRevs = 0.0f;
    float mRevRate = 0.0f;
    float mFriction = 0.0f; ///< Read by the vehicles' force code
    cVehicle* mOwner = nullptr;
};
