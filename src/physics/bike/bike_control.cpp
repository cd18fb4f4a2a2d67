#include "physics/bike/bike_control.h"

#include "physics/bike/bike_control_tuning.h"
#include "physics/bike/coll_skin_kv_bike.h"
#include "physics/bike/kv_bike.h"

#include <algorithm>

namespace
{

/// A signed byte as -1..1, with -128 read as -127.
float SignedUnit(int8_t value)
{
    return static_cast<float>(std::max<int>(value, -127)) / 127.0f;
}

/// Limits the throttle and raises the brake as the speed d passes a limit (d above 0) or nears it.
void Limit(float d, float sens, float overScale, float& throttle, float& brake)
{
    if (d > 0.0f)
    {
        const float x = (sens > 0.0f ? std::min(1.0f, d / sens) : 1.0f) * overScale;
        throttle = 0.0f;
        brake = std::min(1.0f, std::max(brake, x));
    }
    else
    {
        const float x = sens > 0.0f ? std::min(1.0f, -d / sens) : 1.0f;
        throttle = std::min(throttle, x);
    }
}

} // namespace

void cBikeControl::ApplyControls(sBikeControlInput& in, KvBike& body, BikePhysObj& entry)
{
    const sBikeControlTuning& t = gBikeControlTuning;
    entry.mCollidesWithBikes = (in.mGhosted || in.mWrongWay || in.mNoCollision) ? 0 : 1;

    // Traction control: the cap falls while the back wheel spins and returns otherwise.
    const int32_t rate = t.mTractionControlRate.Value();
    if (body.mBackWheel.mSpinAmount > 0.0f)
    {
        mTractionCap -= rate;
        if (mTractionCap > in.mThrottle)
            mTractionCap = (mTractionCap + in.mThrottle) / 2 - rate;
        mTractionCap = std::max(mTractionCap, t.mTractionControlMin.Value());
    }
    else
    {
        mTractionCap = std::min(mTractionCap + t.mTractionControlReturn.Value(), 255);
    }

    float brake = static_cast<float>(in.mBrake) / 255.0f;
    const float frontBrake = static_cast<float>(in.mFrontBrake) / 255.0f;
    const float backBrake = static_cast<float>(in.mBackBrake) / 255.0f;
    const float steer = SignedUnit(in.mSteer);
    float lean = static_cast<float>(std::max<int>(in.mLean, -127));
    if (t.mAutoLeanBasedOnAcceleration.Value())
    {
        // The neutral position moves toward the throttle; full lean either way stays full.
        const float a =
            std::clamp((static_cast<float>(in.mThrottle) - static_cast<float>(in.mBrake)) / 255.0f, -1.0f, 1.0f);
        const float l = std::clamp(lean / 127.0f, -1.0f, 1.0f);
        lean = (a + l * (l < 0.0f ? 1.0f + a : 1.0f - a)) * 127.0f;
    }
    const float riderPos = lean / 127.0f;
    float throttle = std::min(static_cast<float>(in.mThrottle) / 255.0f, static_cast<float>(mTractionCap) / 255.0f);

    const float sens = t.mPitlaneSpeedLimitSens.Value();
    if (in.mInPitLane)
        Limit(in.mSpeed - t.mPitlaneSpeedLimit.Value(), sens, 1.0f, throttle, brake);
    if (in.mSlowdownLimit != -1)
    {
        if (in.mSlowdownLimit == 0)
            in.mSlowdownLimit = static_cast<int32_t>(t.mDefaultSlowdownTopspeed.Value());
        // Over the limit this brakes fully almost at once: the factor 255 saturates it.
        Limit(in.mSpeed * 1.609f - static_cast<float>(in.mSlowdownLimit), sens, 255.0f, throttle, brake);
    }

    body.mThrottleTarget = throttle;
    body.mBrakeTarget = brake;
    body.mSteerTarget = -steer; // the body steers against the stick
    body.mRiderPosTarget = riderPos;
    body.mFrontBrakeTarget = frontBrake;
    body.mBackBrakeTarget = backBrake;

    if (in.mRaceFrame >= 0)
    {
        if (in.mManualGears)
            ShiftGearsFromInput(in, body);
        const float v = Vector3Dot(body.mVelocity, body.mGroundForward);
        cGearbox& gearbox = body.mGearbox;
        // A fresh full press of the brake at a standstill engages reverse; any throttle leaves it.
        if (v < 0.1f && in.mBrake > 128 && in.mPreviousBrake <= 128 && gearbox.mMode != eGearboxMode::Reverse)
            gearbox.SetMode(eGearboxMode::Reverse);
        else if (v > -0.1f && in.mThrottle > 0 && gearbox.mMode == eGearboxMode::Reverse)
            gearbox.SetMode(eGearboxMode::Driving);
    }
    body.UpdateControls(1.0f / 60.0f);
}

void cBikeControl::ShiftGearsFromInput(const sBikeControlInput& in, KvBike& body) const
{
    cGearbox& gearbox = body.mGearbox;
    if (gearbox.mMode == eGearboxMode::Reverse)
        return;
    if ((in.mPressed & kControlGearUp) != 0 || (in.mRaceFrame >= 0 && gearbox.mMode == eGearboxMode::ClutchOpen))
    {
        if (gearbox.mMode != eGearboxMode::Driving)
            gearbox.SetMode(eGearboxMode::Driving);
        else
            gearbox.ShiftUp();
    }
    if ((in.mPressed & kControlGearDown) != 0 && gearbox.mMode == eGearboxMode::Driving && gearbox.mGear > 1 &&
        gearbox.mTargetGear > 0)
        gearbox.RequestGear(gearbox.mTargetGear - 1);
}
