// The handling model of the racing bike: the lean the rider steers for, the roll torque, the wheels'
// longitudinal and lateral forces, drag and slipstream, wheel spin and lock, wheelies and stoppies, the
// effective top speed, and when the bike must crash. Forces are accelerations (the body's mass is 1).
#include "physics/bike/bike_force_tuning.h"
#include "physics/bike/handling_vars.h"
#include "physics/bike/kv_bike.h"
#include "physics/world.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace
{

constexpr float kMph = 2.2374146f;              ///< mph per m/s
constexpr float kMetresPerSecond = 0.44694445f; ///< m/s per mph
constexpr float kDegrees = 57.295776f;
constexpr float kKmh = 3.6f;
constexpr float kRadiansPerSecondToRpm = 9.549296f;
/// Forces that must vanish at rest fade out below 0.3 mph.
constexpr float kStandstill = 0.13408335f;
constexpr float kStandstillFade = 7.458048f;
/// A wheel that left the ground less than this long ago still drives and brakes.
constexpr float kAirGrace = 0.1f;

float Clamp01(float x)
{
    return std::clamp(x, 0.0f, 1.0f);
}

float Fade(float v)
{
    const float a = std::fabs(v);
    return a < kStandstill ? a * kStandstillFade : 1.0f;
}

/// a / b, or 0 when b is 0: a zero divisor switches the effect off.
float Ratio(float a, float b)
{
    return b != 0.0f ? a / b : 0.0f;
}

} // namespace

/// The working values of one call.
struct KvBike::sForceStep
{
    float v = 0.0f;    ///< Forward ground speed, m/s (negative backwards)
    float mph = 0.0f;  ///< v in mph
    float vlat = 0.0f; ///< Lateral ground speed
    float eff = 0.0f;  ///< Effective throttle
    float acc = 0.0f;  ///< mActualAcc
    float lean = 0.0f;
    float steerLean = 0.0f;
    float leanMax = 0.0f;
    float rpm = 0.0f;
    float frontLong = 0.0f, backLong = 0.0f, frontSide = 0.0f, backSide = 0.0f;
    float frontLever = 0.0f, backLever = 0.0f;
    float r = 0.0f; ///< Lean ratio of the turning step
    float bodyDrag = 0.0f, riderDrag = 0.0f, rollingDrag = 0.0f, lateralDrag = 0.0f;
    float slipstreamGain = 0.0f; ///< km/h
    bool crashRequested = false;
    eGearboxMode mode = eGearboxMode::Driving;
    int gear = 0;
    float ratio = 0.0f;
};

void KvBike::ApplyGravity(float h)
{
    if (IsAsleep())
        return;
    const Vector3& gravity = PhysicsGravity();
    if (mContactCount > 0)
    {
        mForce += gravity * (mGravScale * mMass);
        mAngResistance = mCrashed != 0 ? Vector3(0, 0, 0) : Vector3(0.8f, 0.0f, 0.0f);
        ComputeForces(h);
    }
    else
    {
        mForce += gravity * (mAirGravScale * mMass);
        mAngResistance = mCrashed != 0 ? Vector3(0, 0, 0) : Vector3(1.0f, 1.0f, 1.0f);
    }
    const float limit = mRacer->mSpeedLimit;
    if (limit >= 0.0f && Vector3Length(mVelocity) * kKmh > limit)
        cVehicle::AddForceAtPoint(mVelocity * -mMass, Vector3(0.0f, -1.0f, 0.0f));
}

void KvBike::SteerForLean(sForceStep& s)
{
    const float lf = std::clamp(mLean * mSteerBias / 60.0f, -0.9f, 0.9f);
    s.steerLean = lf + mSteer * (mSteer >= 0.0f ? 1.0f - lf : 1.0f + lf);
    s.leanMax = s.mode == eGearboxMode::Reverse ? 0.0f : mLeanAngleCurve.Evaluate(s.mph);
    if (mBackWheel.mSpinning != 0)
        s.leanMax = std::max(s.leanMax, mBackWheel.mSpinAmount * mLeanMax * 0.5f);

    float target = s.leanMax * s.steerLean;
    if (mSurfaceGrip < 1.0f)
        target *= 1.0f + (1.0f - mSurfaceGrip) * mLeanFrictionScale;
    if (mFrontContactCount == 0)
        target *= Clamp01(1.0f - (1.0f - Vector3Dot(mRotation.Row(2), mGroundForward)) * 5.0f);
    if (mBackWheel.mSpinning == 0)
    {
        if (s.acc < 0.0f)
        {
            target += mBrakeLeanCurve.Evaluate(s.mph) * -s.acc * s.leanMax * s.steerLean;
        }
        else if (s.acc > 0.0f)
        {
            if (s.acc > mAccLeanBase)
            {
                target += mAccLeanCurve.Evaluate(s.mph) * (s.acc - mAccLeanBase) * s.leanMax * s.steerLean;
                mAccLeanBase += mAccLeanRate;
            }
            else
            {
                mAccLeanBase = s.acc;
            }
        }
    }
    target = std::clamp(target, -mLeanMax, mLeanMax);
    if (mFrontWheel.mLocked != 0)
    {
        target += (s.lean - target) * mFrontWheel.mLockAmount * mFrontLockedLeanAbilityLoss;
        if (std::fabs(s.lean) > mFrontLockedMaxLean)
        {
            RequestCrash(eCrashReason::Limits, "physics\\kvbike_forces", 296);
            s.crashRequested = true;
        }
    }
    mTargetLean = target;
}

void KvBike::Fall(sForceStep& s)
{
    const sBikeForceTuning& t = gBikeForceTuning;
    if (s.mode == eGearboxMode::Reverse)
    {
        mFallState = 0;
        return;
    }
    const float rimMph = mBackWheel.mSpin * mBackWheel.mRadius * kMph;
    const float a = std::max(Vector3Length(mVelocity), rimMph);
    const float absLean = std::fabs(s.lean);
    if (absLean > mCrashAngleCurve.Evaluate(a))
    {
        const float blend = std::min(1.0f, (absLean - mCrashAngleCurve.Evaluate(rimMph)) * 0.2f);
        float f;
        if (s.lean >= 0.0f)
        {
            f = std::min(mSteer, 0.0f) * t.mFallSteerrecover.Value() + s.lean + t.mFallDroprate.Value();
            mFallState = 1;
        }
        else
        {
            f = std::max(mSteer, 0.0f) * t.mFallSteerrecover.Value() + s.lean - t.mFallDroprate.Value();
            mFallState = -1;
        }
        const float stop = t.mFallStopangle.Value();
        mTargetLean = std::clamp((1.0f - blend) * mTargetLean + blend * f, -stop, stop);
        if (absLean > t.mFallCrashangle.Value())
        {
            RequestCrash(eCrashReason::Limits, "physics\\kvbike_forces", 333);
            s.crashRequested = true;
        }
    }
    else
    {
        mFallState = 0;
    }
    if (mBackWheel.mSpinning != 0 && std::fabs(s.mph) < 10.0f &&
        absLean > t.mWexelDonutleancrashbase.Value() - (1.0f - mWheelGrip[1]) * t.mWexelDonutleancrashfactor.Value())
    {
        RequestCrash(eCrashReason::Limits, "physics\\kvbike_forces", 346);
        s.crashRequested = true;
    }
}

void KvBike::LeanTorque(sForceStep& s)
{
    const float lean = s.lean, target = mTargetLean;
    const bool leaningIn = (lean > 0.0f) != (lean > target);
    float m = mLeanAngleDiffCurve.Evaluate(std::fabs(target - lean));
    if (target > lean)
        m = -m;
    m *= (leaningIn ? mLeanRateCurve : mLeanRateUpCurve).Evaluate(s.mph);
    if (lean != 0.0f && target / lean > 1.0f && mLeanCapSoftness != 0.0f)
        m *= Clamp01((mLeanCap - std::fabs(lean)) / mLeanCapSoftness);
    if (leaningIn)
    {
        if (s.acc < 0.0f)
            m *= 1.0f - s.acc * mLeanRateBrakeScale;
        else if (s.acc > 0.0f)
            m *= 1.0f + mLeanRateAccScale * s.acc;
    }
    const float p = std::fabs(Vector3Dot(mRotation.Row(2), mGroundNormal));
    if (p > 1.0f - mStuntSteerAdjust)
        m *= 1.0f - (p - (1.0f - mStuntSteerAdjust)) * mStuntSteerAdjust;
    m *= mLeanAngleScaleCurve.Evaluate(std::fabs(lean));
    float d = Vector3Dot(mAngularVelocity, mGroundForward) * mLeanRateDamping * (1.0f - 0.05f * mCorneringCap);
    if (mFrontWheel.mLocked != 0)
    {
        m *= 1.0f - mLockLeanTorqueLoss * mFrontWheel.mLockAmount;
        d *= 1.0f - mLockLeanDampingLoss * mFrontWheel.mLockAmount;
    }
    const float k = 1.0f - (1.0f - mSurfaceGrip) * mLeanRateFrictionScale;
    mTorque += mGroundForward * ((m - d) * k * k);
}

void KvBike::DriveAndBrake(sForceStep& s, float dt)
{
    const sBikeForceTuning& t = gBikeForceTuning;
    const float maxRevs = mEngine.MaxRevs();
    const float fade = Fade(s.v);
    if (s.mode == eGearboxMode::Reverse)
    {
        const float on = mBrake - std::max(mFrontBrakeInput + mBackBrakeInput, mThrottle) >= 0.5f ? 1.0f : 0.0f;
        s.backLong = -(mReverseSpeed * kMetresPerSecond + std::min(s.v, 0.0f)) * mReverseForce * on;
        if (s.v < 0.0f)
            s.frontLong = (1.0f - on) * t.mReverseBrakeforce.Value() * fade;
        return;
    }

    if (s.v < 0.0f)
        s.frontLong = 10.0f * fade;
    if (mBackWheel.mAirTime < kAirGrace)
    {
        const float a = (s.eff + 1.0f) * 0.5f;
        const float b = Ratio(t.mWexelAccRange.Value(), maxRevs) * s.rpm;
        if (s.eff > 0.0f && a > b)
        {
            const float ramp = t.mWexelAccRamp.Value();
            float r = ramp != 0.0f ? std::min(1.0f, (a - b) / ramp) : 1.0f;
            if (s.mode == eGearboxMode::Driving)
            {
                if (s.gear == 1 && s.mph < mTorqueBoostSlowMaxSpeed && mTorqueBoostSlowMaxSpeed != 0.0f)
                    r *= (mTorqueBoostSlow - 1.0f) * (1.0f - s.mph / mTorqueBoostSlowMaxSpeed) + 1.0f;
                else if (s.gear != 1 && s.rpm < mEngine.mMinRevs)
                    r *= 1.0f - 0.1f * static_cast<float>(s.gear);
                if (s.gear >= 1 && s.gear <= 6)
                    r *= mTorqueBoost[s.gear - 1] * mTorqueBoostTopSpeed[s.gear - 1];
                if (mRacer->mGoodShift)
                    r += t.mGoodshiftGoodshiftBoost.Value();
            }
            s.backLong =
                mEngine.mTorqueCurve.Evaluate(mEngine.mRevs) * mGearbox.mClutch * mGearbox.mFinalRatio * s.ratio * r;
            if (mRiderPos < 0.0f)
                s.backLong *= 1.0f + mAccModifier * mRiderPos;
        }
        else
        {
            float e = (Ratio(s.rpm, maxRevs) - mThrottle) * mGearbox.mClutch * std::fabs(s.ratio) * mEngine.mFriction;
            if (std::fabs(s.mph) < mEngineLowSpeedFrictionMaxVel)
                e += (1.0f - std::fabs(s.mph) / mEngineLowSpeedFrictionMaxVel) * mEngineLowSpeedFriction;
            e = std::max(e, 0.0f);
            if (s.v > 0.0f)
                e = -e;
            s.backLong = e * fade;
        }
    }

    const float level = t.mBaseHandlingBrakesBrakeFadeoutLevel.Value();
    auto brake = [&](KvBikeWheel& wheel, const cBrake& unit, float input, float modifier) {
        float f = 0.0f;
        if (wheel.mAirTime < kAirGrace)
            f = unit.Force(std::fabs(s.mph)) * input * modifier * fade;
        else
            wheel.mSpin *= 1.0f - input;
        if (std::fabs(s.v) < level && level != 0.0f)
            f = (std::fabs(s.v) / level + 1.0f) * f * 0.5f;
        return f;
    };
    const float riderModifier = mRiderPos > 0.0f ? 1.0f + mBrakeModifier * mRiderPos : 1.0f;
    // A wet tyre holds only its share of the brakes' force, so a straight stop in rain is longer than a
    // dry one by the grip that rain takes away; in the dry the factor is exactly 1.
    const float wet = RainyGripFactor(*mRacer);
    mFrontBrakeForce = brake(mFrontWheel, mFrontBrakeUnit, mFrontBrakeInput, riderModifier * wet);
    mBackBrakeForce = brake(mBackWheel, mBackBrakeUnit, mBackBrakeInput, wet);
    s.frontLong += s.v > 0.0f ? -mFrontBrakeForce : mFrontBrakeForce;
    s.backLong += s.v > 0.0f ? -mBackBrakeForce : mBackBrakeForce;
    (void)dt;
}

void KvBike::Turn(sForceStep& s)
{
    const sBikeForceTuning& t = gBikeForceTuning;
    if (mCrashed != 0)
        return;
    if (mFallState == 0)
    {
        const float donutLimit = t.mDonutMaxspeed.Value() * kMetresPerSecond;
        if (mBackWheel.mSpinning != 0 && s.v < donutLimit)
        {
            const float c = mLeanAngleCurve.Evaluate(mDonutSpeed);
            if (c > 1e-6f && mDonutSpeed != 0.0f)
            {
                s.r = std::clamp(s.lean / c, -1.0f, 1.0f);
                float u = std::fabs(s.v) / (mDonutSpeed * kMetresPerSecond) + 0.1f;
                const float turn = (mDonutForceScale - (mDonutForceScale - 1.0f) * u) *
                                   mTurnForceCurve.Evaluate(mDonutSpeed * kMetresPerSecond) * mTurnForceMax * s.r;
                u = Clamp01(u);
                s.frontSide = turn * u;
                s.backSide = -(1.0f - u) * turn;
            }
        }
        else if (s.v < 0.0f && s.mode == eGearboxMode::Reverse)
        {
            s.frontSide = Ratio(mSteer, mReverseSpeed) * s.v * t.mReverseTurnforce.Value();
        }
        else
        {
            const float c = mLeanAngleCurve.Evaluate(s.mph);
            if (c > 1e-6f)
            {
                s.r = std::clamp(s.lean / c, -1.0f, 1.0f);
                // Cornering parts grip harder at the same lean, so the bike turns tighter; a stock bike's
                // factor is exactly 1.
                const float turn = mTurnForceCurve.Evaluate(s.mph) * mTurnForceMax * s.r *
                                   mTurnAngleScaleCurve.Evaluate(std::fabs(s.lean)) * (1.0f + mCorneringUpgrade);
                const float x = (1.0f - Clamp01(s.acc)) * mTurnNoAccScale * turn;
                s.frontSide = turn + x;
                s.backSide = -x - std::clamp(t.mWexelBraketurnfactor.Value() * mSteer, -1.0f, 1.0f) *
                                      t.mWexelBraketurnscale.Value() * mFrontBrakeInput * mTurnForceMax;
            }
        }
        const float simulate = t.mCornerdragSimulate.Value();
        const float q = simulate > 0.1f ? simulate : s.r;
        mGearbox.mUpShiftBlend = std::fabs(q);
        const float cornerDrag = mTurnForceCurve.Evaluate(std::fabs(s.mph)) * mTurnDragMax * std::fabs(q);
        s.frontLong += s.v > 0.0f ? -cornerDrag : cornerDrag;
    }
    // Slip damping also acts while the bike falls.
    const float yaw = mGroundSpin.y, roll = mGroundSpin.z;
    s.frontSide -= ((yaw * mWheelbase + s.vlat) - mFrontForcePointY * roll) * mWheelFriction;
    s.backSide -= ((s.vlat - yaw * mWheelbase) - roll * mBackForcePointY) * mWheelFriction;
}

void KvBike::SpinAndLock(sForceStep& s, float dt)
{
    const sBikeForceTuning& t = gBikeForceTuning;
    const sKvBikeRacer& p = *mRacer;
    const bool ai = p.IsAi();
    const float maxRevs = mEngine.MaxRevs();
    const float sim = p.mSimulation;
    const float backGrip = mWheelGrip[1];
    float demand = 0.0f;

    if (mFrontBrakeInput > 0.0f && s.eff > 0.5f && s.gear == 1 && s.mode == eGearboxMode::Driving &&
        mFrontWheel.mAirTime < kAirGrace && s.v < t.mDonutMaxspeed.Value())
        demand = std::min(1.0f, 2.0f * mFrontBrakeInput) * s.eff;

    if (p.mWetTyres)
    {
        auto lerp = [sim](float a, float b) { return a + (b - a) * sim; };
        float o =
            (s.eff - Ratio(mEngineRevsFromWheel, maxRevs)) -
            lerp(t.mRainyOverrevFriction.Value(), t.mRainyOverrevSimFriction.Value()) * backGrip * backGrip * backGrip;
        if (mRiderPos > 0.0f)
            o *= 1.0f + lerp(t.mRainyOverrevRiderpos.Value(), t.mRainyOverrevSimRiderpos.Value()) * mRiderPos *
                            backGrip * backGrip;
        o *= lerp(t.mRainyOverrevMag.Value(), t.mRainyOverrevSimMag.Value());
        if (s.gear == 0 || s.mode != eGearboxMode::Driving)
            o = 0.0f;
        demand = std::max(demand, o);
    }

    if (s.eff > 0.0f && !ai && s.mode == eGearboxMode::Driving && s.gear >= 1)
    {
        const float tyre = mCapabilities.mBackTyreChoice;
        float mag =
            tyre < 0.0f
                ? t.mWexelSpinMagMed.Value() + (t.mWexelSpinMagMed.Value() - t.mWexelSpinMagSoft.Value()) * tyre
                : t.mWexelSpinMagMed.Value() + (t.mWexelSpinMagHard.Value() - t.mWexelSpinMagMed.Value()) * tyre;
        if (p.mWetTyres)
            mag += t.mWexelSpinMagRainyInc.Value();
        const bool softish = tyre < 0.5f;
        if (s.gear == 1)
            mag *= 0.5f;
        else if (softish && s.gear == 5)
            mag *= 0.5f;
        else if (softish && s.gear == 6)
            mag = 0.0f;
        float w = ((s.eff + 1.0f) * 0.5f - Ratio(t.mWexelAccRange.Value(), maxRevs) * s.rpm - t.mWexelAccRamp.Value() -
                   t.mWexelSpinGrace.Value()) *
                  mag;
        w *= t.mWexelSpinDependsOnLean.Value() ? std::fabs(s.lean) - mPowerslideMinLean : 30.0f;
        float cap = sim * t.mWexelSpinMaxSimInc.Value() + t.mWexelSpinMax.Value();
        if (softish && s.gear == 5)
            cap *= 0.5f;
        else if (softish && s.gear == 6)
            cap = 0.0f;
        demand = std::max(demand, std::min(w, cap));
    }

    const bool slideWanted = mPowerslideActive != 0 || mThrottleTap > 0.5f || mBackWheel.mLockAmount > 0.0f;
    bool sliding = false;
    if (slideWanted && mThrottleTarget > 0.5f && !ai && s.v > 1e-6f && mPowerslideMinAcc < 1.0f)
    {
        const float power =
            std::max(0.0f, (mThrottleTarget - mBackBrakeTarget - mPowerslideMinAcc) / (1.0f - mPowerslideMinAcc));
        const float slide = (std::fabs(s.lean) - mPowerslideMinLean) * mPowerslideMagnitude * power;
        if (slide > demand)
        {
            demand = slide;
            sliding = true;
            mPowerslideActive = 1;
            mPowerslideTime += dt;
            const float sev = t.mFakepowerslideangleLeanContribPowerslideSev.Value();
            if (mBackWheel.mSpinAmount > 0.25f || mBackWheel.mLockAmount > 0.39f)
                mPowerslideSeverity = Clamp01(sev * std::fabs(std::clamp(s.lean / 45.0f, -1.0f, 1.0f)) +
                                              (1.0f - sev) * Ratio(s.v * kKmh, mTopSpeed));
            else
                mPowerslideSeverity = 0.0f;
        }
    }
    if (!sliding)
    {
        mPowerslideActive = 0;
        mPowerslideTime = 0.0f;
        mPowerslideSeverity = 0.0f;
    }
    if (demand < 0.1f)
        demand = 0.0f;

    KvBikeWheel& back = mBackWheel;
    if (demand > back.mSpinAmount)
        back.mSpinAmount += s.eff * back.mSpinRate * dt;
    else if (demand < back.mSpinAmount)
        back.mSpinAmount =
            back.mSpinAmount > s.eff ? s.eff : back.mSpinAmount - (1.0f - 0.9f * s.eff) * back.mSpinRate * dt;
    back.mSpinAmount = Clamp01(back.mSpinAmount);
    back.mSpinning = back.mSpinAmount != 0.0f ? 1 : 0;

    if (s.eff > 0.0f)
    {
        s.frontLong *= std::max(0.0f, 1.0f - s.eff * mSpinDriveScale * mFrontWheel.mSpinAmount);
        s.frontSide *= std::max(0.0f, 1.0f - std::fabs(s.r) * s.eff * mFrontWheel.mSpinAmount * mSpinSlideScale);
        s.backLong *= std::max(0.0f, 1.0f - back.mSpinAmount * mSpinDriveScale * s.eff);
        s.backSide *= std::max(0.0f, 1.0f - std::fabs(s.r) * back.mSpinAmount * s.eff * mSpinSlideScale);
    }

    const float absMph = std::fabs(s.mph);
    const float simCap = t.mWexelLockNosimMaxLock.Value() + (1.0f - t.mWexelLockNosimMaxLock.Value()) * sim;
    auto updateLock = [dt](KvBikeWheel& wheel, float target) {
        if (target < wheel.mLockAmount)
            wheel.mLockAmount = target;
        else if (target > wheel.mLockAmount)
            wheel.mLockAmount = std::min(wheel.mLockAmount + dt * wheel.mLockRate, target);
        wheel.mLocked = wheel.mLockAmount != 0.0f ? 1 : 0;
    };
    if (mBackBrakeInput > 0.0f || back.mLocked != 0)
    {
        float lock = (mBackBrakeInput - mBackBrakeLockCurve.Evaluate(absMph) - mBackLockGrace) * mBackLockRate;
        lock = Clamp01(std::max(lock, mCombinedLockDemand * t.mLockCombinedBackFactor.Value()));
        lock *= mLockMinSpeed != 0.0f ? Clamp01(s.mph / mLockMinSpeed - 0.1f) : 0.0f;
        if (ai)
            lock = 0.0f;
        updateLock(back, std::min(lock, simCap));
    }
    KvBikeWheel& front = mFrontWheel;
    if (mFrontBrakeInput > 0.0f || front.mLocked != 0)
    {
        float lock = (mFrontBrakeInput - mFrontBrakeLockCurve.Evaluate(absMph) - mFrontLockGrace) * mFrontLockRate;
        lock = Clamp01(std::max(lock, mCombinedLockDemand * t.mLockCombinedFrontFactor.Value()));
        if (s.mph < mLockMinSpeed)
            lock = 0.0f;
        else if (s.mph < mLockFullOnSpeed && mLockFullOnSpeed != 0.0f)
            lock *= s.mph / mLockFullOnSpeed;
        if (std::fabs(s.lean) < t.mWexelFrontLockMinLean.Value())
            lock = std::max(0.0f, front.mLockAmount - 0.05f);
        if (ai)
            lock = 0.0f;
        updateLock(front, std::min(lock, simCap));
    }

    if (front.mLocked != 0)
    {
        const float a = std::min(1.0f, front.mLockAmount);
        s.frontLong *= 1.0f - mLockDriveScale * mFrontBrakeInput * a;
        const float g = std::max(mFrontLockedMinSideForceMult,
                                 1.0f - mFrontLockSlideScale * a * mFrontBrakeInput * std::fabs(s.r) * 3.0f);
        s.frontSide *= g;
        if (g < 0.0f)
            s.frontSide = std::clamp(s.frontSide, -mFrontLockedCounterForceMax, mFrontLockedCounterForceMax);
    }
    if (back.mLocked != 0)
    {
        const float a = std::min(1.0f, back.mLockAmount);
        s.backLong *= 1.0f - mLockDriveScale * a * mBackBrakeInput;
        s.backSide *= 1.0f - std::fabs(s.r) * mBackLockSlideScale * a * mBackBrakeInput;
    }
}

void KvBike::LimitAndApply(sForceStep& s, float dt)
{
    const sBikeForceTuning& t = gBikeForceTuning;
    const sPhysBikeTweakVars& h = gPhysBikeTweakVars;
    const bool ai = mRacer->IsAi();

    // Braking wobble.
    if (s.frontLong < mBrakeWobbleMin && mBackWheel.mOnGround != 0)
    {
        mBrakeWobble = std::min(mBrakeWobbleMax, (mBrakeWobbleMin - s.frontLong) * mBrakeWobbleScale);
        const float speed2 = Vector3Dot(mVelocity, mVelocity);
        if (speed2 < t.mWexelWobbleMinVelSq.Value())
            mBrakeWobble *= speed2 / 1600.0f;
    }
    else
    {
        mBrakeWobble = 0.0f;
    }

    // Corner wobble: the visual effect follows the time held on the throttle through a corner.
    const bool wobbling = mThrottleTarget > 0.5f && mPowerslideActive != 0 && std::fabs(mSteer) > 0.5f &&
                          mFrontBrakeInput == 0.0f && mBackBrakeInput == 0.0f;
    mCornerWobbleTime = wobbling ? mCornerWobbleTime + dt : 0.0f;
    if (wobbling && !ai && s.mode == eGearboxMode::Driving && mCornerWobbleRampTime > 0.0f && mCornerWobbleTime > 0.0f)
    {
        const float ramp = mCornerWobbleTime <= mCornerWobbleRampTime ? mCornerWobbleTime / mCornerWobbleRampTime
                                                                      : mCornerWobbleRampTime / mCornerWobbleTime;
        mCornerWobble = Clamp01(std::fabs(mSteer) + mThrottleTarget) * ramp * ramp;
    }
    else
    {
        mCornerWobble = 0.0f;
    }

    // The back tyre's friction circle.
    KvBikeWheel& back = mBackWheel;
    if (!ai)
    {
        float q = 1.0f;
        if (s.crashRequested && back.mMaxPos != 0.0f)
            q = Clamp01((1.0f - mBackReactionScale) + (back.mSuspension / back.mMaxPos) * mBackReactionScale);
        const float a = Ratio(s.backLong, s.backLong > 0.0f ? mBackDriveForceMax : mBackBrakeForceMax);
        const float b = Ratio(s.backSide, mBackSlideForceMax);
        const float u = q != 0.0f && mWheelGrip[1] != 0.0f ? std::sqrt(a * a + b * b) / q / mWheelGrip[1] : 0.0f;
        if (u > 1.0f)
        {
            if (a > 0.0f)
                back.mSpinAmount += back.mSpinRate * t.mWexelBackRateSpin.Value() * dt;
            else if (a < 0.0f)
                back.mLockAmount += back.mLockRate * t.mWexelBackRateLock.Value() * dt;
            back.mSpinning = back.mSpinAmount > 0.0f ? 1 : 0;
            back.mLocked = back.mLockAmount > 0.0f ? 1 : 0;
        }
        if (back.mSpinning != 0)
        {
            // The shake comes from the low bits of the friction measure, so replays repeat it.
            const float n = static_cast<float>(std::bit_cast<uint32_t>(u) & 7u);
            s.backSide -= 2.0f * (back.mLockAmount + back.mSpinAmount) * (n - 3.5f);
        }
    }

    s.backLong = std::clamp(s.backLong, -mBackBrakeForceMax, mBackDriveForceMax);
    const float sideLimit = mWheelGrip[1] * mBackSlideForceMax;
    if (std::fabs(s.backSide) > sideLimit)
    {
        const float over = std::fabs(s.backSide) - sideLimit;
        s.backSide =
            std::copysign(over * over * t.mWexelBackSideForceClampSquareDiffBooster.Value() + sideLimit, s.backSide);
    }
    s.frontLong = std::clamp(s.frontLong, -mFrontBrakeForceMax, mFrontDriveForceMax);
    s.frontSide = std::clamp(s.frontSide, -mFrontSlideForceMax, mFrontSlideForceMax);

    // The top speed this step: the tuck loss of the rider position, the slipstream gain, and the drive
    // beyond the drag fading out as the speed nears it.
    const float speedGain = h.mSlipStream.mSpeedGain.Value();
    const float rp = mRiderPos;
    const float tuck = rp > 0.5f
                           ? (1.0f - 2.0f * (rp - 0.5f)) * mTuckLossHalfUpright
                           : (1.0f - 2.0f * rp) * (mTuckLossUpright - mTuckLossHalfUpright) + mTuckLossHalfUpright;
    mTopSpeed = (mTopSpeedCap - speedGain) * std::clamp(1.0f - 0.01f * tuck, 0.8f, 1.0f) + s.slipstreamGain;
    const float dragTotal = -(s.rollingDrag + s.riderDrag + s.bodyDrag);
    const float kmh = s.v * kKmh;
    if (s.backLong > dragTotal)
        s.backLong = (s.backLong - dragTotal) * mAccelCap * Clamp01((1.0f - Ratio(kmh, mTopSpeed)) * 10.0f) + dragTotal;
    if (kmh > mTuckedTopSpeed && mTuckedTopSpeed > 0.0f)
    {
        const float loss = t.mTuckSlipstreamDriveForceLoss.Value();
        if (rp < 0.95f && mTuckLossUpright != 0.0f)
            s.backLong *= std::clamp(
                1.0f - ((kmh / mTuckedTopSpeed - 1.0f) * 100.0f / mTuckLossUpright) * (1.0f - loss), loss, 1.0f);
        if (kmh > mTopSpeedCap - speedGain && s.slipstreamGain > 0.0f)
            s.backLong *= t.mTuckSlipstreamDriveForceLossSlipstream.Value();
    }
    if (s.backLong < 0.0f)
        s.backLong *= mBrakingCap;
    if (s.frontLong < 0.0f)
        s.frontLong *= mBrakingCap;

    const Vector3& side = mGroundSide;
    const Vector3& normal = mGroundNormal;
    const Vector3& forward = mGroundForward;
    auto ground = [&](float x, float y, float z) { return side * x + normal * y + forward * z; };
    cVehicle::AddForceAtPoint(side * s.frontSide + forward * s.frontLong, ground(0.0f, s.frontLever, mWheelbase));
    const Vector3 backPoint = ground(0.0f, s.backLever, -mWheelbase);
    cVehicle::AddForceAtPoint(side * s.backSide, backPoint);
    if (s.backLong >= 0.0f)
        cVehicle::AddForceAtPoint(forward * s.backLong, backPoint);
    else
        mForce += forward * s.backLong;
    cVehicle::AddForceAtPoint(side * s.lateralDrag, normal * (0.5f * (s.frontLever + s.backLever)));
    const Vector3& up = mRotation.Row(1);
    cVehicle::AddForceAtPoint(forward * s.rollingDrag, up * mFloorForcePointY);
    cVehicle::AddForceAtPoint(forward * s.riderDrag, up * mRiderForcePointY);
    mForce += forward * s.bodyDrag;
    mFrontWheel.mSuspensionForce += (1.0f - std::fabs(Vector3Dot(normal, mFrontWheel.mAxisWorld))) * s.frontSide;
    mBackWheel.mSuspensionForce += (1.0f - std::fabs(Vector3Dot(normal, mBackWheel.mAxisWorld))) * s.backSide;
    mLongForce = s.frontLong + s.backLong;
}

void KvBike::Wheelie(sForceStep& s)
{
    const sBikeForceTuning& t = gBikeForceTuning;
    const float maxLean = t.mWexelWheelieMaxLean.Value();
    const Vector3& side = mRotation.Row(0);
    const Vector3& up = mRotation.Row(1);
    const Vector3& forward = mRotation.Row(2);
    const float sideY = std::fabs(side.y);
    const float grip = mWheelGrip[1];
    const float forwardSpeed = Vector3Dot(mVelocity, mGroundForward);
    if (maxLean == 0.0f || sideY >= maxLean)
        return;
    const float w = 1.0f - sideY / maxLean;

    if (mBackWheel.mOnGround != 0 && mBackWheel.mSpinning == 0)
    {
        const float drag = t.mBaseHandlingStuntsWheelieDrageffect.Value();
        if (mFrontWheel.mOnGround == 0)
        {
            const float a = std::max(0.0f, std::min(1.0f, 2.0f * mThrottle) - (drag * mSurfaceDrag + mBackBrakeInput));
            mAngularMomentum -= mGroundSide * ((w + 1.0f) * a * 0.5f * t.mBaseHandlingStuntsWheelieDamping.Value() *
                                               Vector3Dot(mAngularMomentum, mGroundSide));
        }
        float power = 0.0f;
        if (Ratio(s.rpm, mEngine.MaxRevs()) < s.eff && s.gear > 0)
        {
            const int sample = std::clamp(s.gear - 1, 0, std::max(mWheeliePowerCurve.Count() - 1, 0));
            const float gearPower = mWheeliePowerCurve.Count() > 0 ? mWheeliePowerCurve.Samples()[sample] : 0.0f;
            power = mEngine.mTorqueCurve.Evaluate(mEngine.mRevs) * mGearbox.mClutch * mGearbox.mFinalRatio * s.ratio *
                    s.eff * s.eff * gearPower;
        }
        if (s.acc > 0.0f)
        {
            const float g = std::max(0.0f, 1.0f - (1.0f - Vector3Dot(forward, mGroundForward)) * 5.0f);
            const float g2 = std::max(0.0f, (1.0f - 2.0f * (1.0f - Vector3Dot(side, mGroundSide))) * g);
            float k = std::min(1.0f, mWheelieLiftCurve.Evaluate(mRiderPos) * g2) * w;
            if (s.v < mBackTiltModifierMinSpeed && mBackTiltModifierMinSpeed != 0.0f)
                k *= s.v / mBackTiltModifierMinSpeed;
            float base = mWheeliePower;
            if (mRacer->IsAi())
            {
                // Only every third computer rider, counting from the third on the grid, gets the boost.
                const float share = static_cast<float>((mRacer->mGridIndex % 3) / 2);
                const float reduction =
                    mSetup != nullptr ? mSetup->Value(eSetupVar::WheeliePowerBoostAIReductionPercent) : 0.0f;
                base = mWheeliePower * reduction * 0.01f * share;
            }
            const float m = Clamp01(s.mph / t.mWheeliePowerBoostMaxSpeed.Value());
            Vector3 lift = mGroundSide * ((1.0f - sideY) * Clamp01(s.acc) * mWheelieAutoAmount * grip * grip * base *
                                          (1.0f - m) * (1.0f - m) * s.eff * -k);
            if (mRiderPos > 0.0f)
                lift *= std::clamp(1.0f - mRiderPos, t.mWheelieBadCounterTorqueHack.Value(), 1.0f);
            mTorque += lift;
        }
        mWheelieTorque += (power - mWheelieTorque) * mWheelieAutoDamping;
        const float fa = s.v < mBackTiltModifierMinSpeed && mBackTiltModifierMinSpeed != 0.0f
                             ? s.v / mBackTiltModifierMinSpeed
                             : 1.0f;
        const float fb =
            s.v < mBackTiltDefaultMinSpeed && mBackTiltDefaultMinSpeed != 0.0f ? s.v / mBackTiltDefaultMinSpeed : 1.0f;
        const float modifier =
            s.gear >= 0 && s.gear < sGearboxSetup::kMaxGears ? mBackTiltModifierPerGear[s.gear] : 0.0f;
        const float tilt =
            std::min(0.0f, modifier * mRiderPos * Vector3Dot(up, mGroundNormal) * fa - fb * mBackTiltDefault);
        mTorque += mGroundSide * ((1.0f - sideY) * ((mThrottle - mBackBrakeInput) * w * tilt * grip * grip -
                                                    drag * mSurfaceDrag * Clamp01(forwardSpeed * 0.025f)));
    }

    if (mFrontWheel.mOnGround != 0)
    {
        const float endoDrag = t.mBaseHandlingStuntsEndoDrageffect.Value();
        if (mBackWheel.mOnGround == 0)
        {
            float q = std::min(1.0f, std::min(1.0f, 2.0f * mFrontBrakeInput) * forwardSpeed);
            q = std::max(0.0f, q - (mSurfaceDrag - 1.0f) * endoDrag);
            mAngularMomentum -=
                mGroundSide * ((w + 1.0f) * q * 0.5f * (1.0f - sideY) * t.mBaseHandlingStuntsEndoDamping.Value() *
                               Vector3Dot(mAngularMomentum, mGroundSide));
        }
        const float f = std::min(0.0f, -(mFrontTiltModifier * mRiderPos + mFrontTiltDefault));
        const float c = std::min(0.0f, (1.0f - 5.0f * sideY) * f);
        mTorque +=
            side * (c * w * mWheelGrip[0] * s.frontLong - Clamp01(forwardSpeed * 0.025f) * mSurfaceDrag * endoDrag);
    }
}

void KvBike::ComputeForces(float dt)
{
    const sPhysBikeTweakVars& h = gPhysBikeTweakVars;
    sForceStep s;
    s.v = mGroundVelocity.z;
    s.mph = s.v * kMph;
    s.vlat = mGroundVelocity.x;
    s.mode = mGearbox.mMode;
    s.gear = mGearbox.mGear;
    s.ratio = mGearbox.GetGearRatio(s.gear);

    s.eff = std::max(0.0f, mThrottle - 5.0f * mBackBrakeInput);
    mEffectiveThrottle = s.eff;
    if (dt != 0.0f)
    {
        const float change = Vector3Dot(mVelocity - mPrevVelocity, mRotation.Row(2)) / dt;
        mSmoothedAcc = mSmoothedAcc * mAccSmoothing + (1.0f - mAccSmoothing) * change;
    }
    mActualAcc = std::clamp(Ratio(mSmoothedAcc, mSmoothedAcc > 0.0f ? mAccRange : mDecRange), -1.0f, 1.0f);
    s.acc = mActualAcc;

    if (mCrashed != 0)
    {
        for (KvBikeWheel* wheel : {&mFrontWheel, &mBackWheel})
        {
            wheel->mLocked = 0;
            wheel->mLockAmount = 0.0f;
            wheel->mSpin *= 0.8f;
        }
        mBackWheel.mSpinning = 0;
        mBackWheel.mSpinAmount = 0.0f;
        mEngine.SetTargetRevs(0.0f);
        return;
    }

    // The lean from the side axis; rounding may take its height just past 1.
    mLean = -std::asin(std::clamp(mRotation.Row(0).y, -1.0f, 1.0f)) * kDegrees;
    s.lean = mLean;
    SteerForLean(s);
    Fall(s);
    LeanTorque(s);

    const float absLean = std::fabs(s.lean);
    s.frontLever =
        (1.0f - absLean / 120.0f) * std::fabs(Vector3Dot(mRotation.Row(2), mGroundForward)) * mFrontForcePointY;
    s.backLever =
        (1.0f - absLean / 120.0f) * std::fabs(Vector3Dot(mRotation.Row(2), mGroundForward)) * mBackForcePointY;

    s.rpm = s.ratio * mGearbox.mFinalRatio * s.v * kRadiansPerSecondToRpm;
    mEngineRevsFromWheel = s.rpm;
    const float maxRevs = mEngine.MaxRevs();
    if (mBackWheel.mSpinning != 0)
        s.rpm += (mSpinRevScale * maxRevs - s.rpm) * mBackWheel.mSpinAmount;
    if (mBackWheel.mLocked != 0)
        s.rpm -= s.rpm * mBackWheel.mLockAmount;
    s.rpm = std::max(s.rpm, 0.0f);
    if (s.eff > 0.0f && mGearbox.mClutch == 0.0f)
        s.rpm = maxRevs * mThrottle;
    if (s.mode == eGearboxMode::Reverse)
        s.rpm = 0.0f;
    mEngine.SetTargetRevs(s.rpm);

    DriveAndBrake(s, dt);

    const float k = mRiderPos > 0.0f
                        ? mRiderAirResistanceMid + (mRiderAirResistanceMin - mRiderAirResistanceMid) * mRiderPos
                        : mRiderAirResistanceMid - (mRiderAirResistanceMax - mRiderAirResistanceMid) * mRiderPos;
    const float wind = Vector3Dot(mSlipstreamWind, mGroundForward);
    const float rel = s.v - wind;
    s.bodyDrag = rel * std::fabs(rel) * mAirResistance * -0.0003125f;
    mBodyDrag = s.bodyDrag;
    s.riderDrag = k * 0.5f * rel * std::fabs(rel) * -0.000625f;
    s.rollingDrag = s.v * std::fabs(s.v) * mSurfaceDrag * -0.000625f * mTyreDrag;
    s.lateralDrag = s.vlat * std::fabs(s.vlat) * mSurfaceDrag * -0.000625f;
    const sSlipStreamHandling& slip = h.mSlipStream;
    const float draftSpan = slip.mPeakDraft.Value() - slip.mMinDraft.Value();
    const float speedSpan = slip.mPeakSpeed.Value() - slip.mMinSpeed.Value();
    if (draftSpan != 0.0f && (wind * kMph - slip.mMinDraft.Value()) / draftSpan > 0.0f && speedSpan != 0.0f)
    {
        const float sp = (s.mph - slip.mMinSpeed.Value()) / speedSpan;
        s.slipstreamGain = sp > 1.0f ? slip.mSpeedGain.Value() : (sp > 0.0f ? sp * slip.mSpeedGain.Value() : 0.0f);
    }

    Turn(s);
    SpinAndLock(s, dt);
    LimitAndApply(s, dt);
    Wheelie(s);

    const bool holdForLean = mThrottle < mGearShiftMinAcc && absLean > mGearShiftMaxAngle;
    const bool released = (mRacer->mRaceStarted || mRacer->mDemoLap) && mPowerslideActive == 0;
    mGearbox.mHold = holdForLean || !released ? 1 : 0;
}
