// The racing bike's state between the big steps: control conditioning and smoothing, the reset of a
// placement, the snapshot, and the entry points that set the bike directly.
#include "physics/bike/bike_smoothing_tuning.h"
#include "physics/bike/handling_vars.h"
#include "physics/bike/kv_bike.h"
#include "physics/snapshot_io.h"

#include <algorithm>
#include <cmath>

namespace
{

constexpr float kMph = 2.2374146f;
/// Below this forward speed a bike left alone holds itself with the brake.
constexpr float kStandstillBrakeSpeed = 0.39951867f;

} // namespace

void KvBike::Reset(const Vector3& position, const Matrix33& rotation)
{
    cVehicle::Reset(position, rotation);
    mGearbox.Reset(1);
    // The clutch stays open until the first automatic pass.
    mGearbox.SetMode(eGearboxMode::ClutchOpen);
    mEngine.Reset();
    mLean = mTargetLean = 0.0f;
    mLongForce = 0.0f;
    mFrontWheel.Reset();
    mBackWheel.Reset();
    mEffects.ResetForPlacement();
    ClearContacts();
    mGroundSide = rotation.Row(0);
    mGroundNormal = rotation.Row(1);
    mGroundForward = rotation.Row(2);
    mGroundVelocity = Vector3(0, 0, 0);
    mCrashed = 0;
    mCrashReason = eCrashReason::None;
    mSlideTimer = 0.0f;
    mWallTimer = 0.0f;
    mSkidAmount = 0.0f;
    mPowerslideActive = 0;
    mPowerslideTime = 0.0f;
    mDistance = 0.0f;
    mWheelieTorque = 0.0f;
    ClearState();
    mStrongestImpact.mMagnitude = 0.0f;
    mStrongestImpact.mPartnerKind = 0;
    mStrongestImpact.mSurface = 0;
    mEngineRevsFromWheel = 0.0f;
    mBrakeWobble = 0.0f;
    mJitter = 0.0f;
    mCornerWobble = 0.0f;
    BeginTick();
    mMisfireTicks = 0;
    mSmoothedAcc = 0.0f;
    mFallState = 0;
}

void KvBike::ClearState()
{
    mEffects.ResetForPlacement();
    mThrottleTarget = mSteerTarget = mBrakeTarget = 0.0f;
    mThrottle = mBrake = mSteer = 0.0f;
    mFrontBrakeInput = mFrontBrakeTarget = mBackBrakeInput = mBackBrakeTarget = 0.0f;
    mRiderPos = mRiderPosTarget = 0.0f;
    mSlipstreamWind = Vector3(0, 0, 0);
    mThrottleTap = mPrevThrottleTarget = 0.0f;
    mAccLeanBase = 0.0f;
}

void KvBike::UpdateDoubleTap()
{
    // A sensitivity of 0 switches the decay off rather than dividing by it.
    const int32_t sensitivity = mRacer->mPowerslideSensitivity;
    mDoubleTapDecay = sensitivity != 0 ? mDoubleTapRate / (6.0f * static_cast<float>(sensitivity)) *
                                             gPhysBikeTweakVars.mDoubleTap.mReturn.Value() * 50.0f
                                       : 0.0f;
}

void KvBike::UpdateControls(float dt)
{
    if (mCrashed != 0)
    {
        mThrottleTarget = mThrottle = mBrakeTarget = mBrake = mSteerTarget = mSteer = 0.0f;
        mRiderPosTarget = mRiderPos = mBackBrakeTarget = mBackBrakeInput = mFrontBrakeTarget = mFrontBrakeInput = 0.0f;
        return;
    }
    if (mMisfireTicks != 0)
        --mMisfireTicks;
    else if (mOverheatEnabled != 0)
        mMisfireTicks = MisfireSteps(mEngineTemp, mEngineTempTuning, mPosition.x, mPosition.z);
    if (mMisfireTicks != 0)
        mThrottle = mThrottleTarget = 0.0f;

    const float forward = mGroundVelocity.z;
    const eGearboxMode mode = mGearbox.mMode;
    if (mContactCount > 0 && forward < kStandstillBrakeSpeed && mode != eGearboxMode::Reverse &&
        (mode == eGearboxMode::ClutchOpen ||
         (mThrottleTarget == 0.0f && mFrontBrakeTarget == 0.0f && mBackBrakeTarget == 0.0f)))
        mBrakeTarget = 1.0f;

    const sBikeSmoothingTuning& t = gBikeSmoothingTuning;
    const int k = static_cast<int>(2.0f * mCapabilities.mFrontTyreChoice + mCapabilities.mBackTyreChoice);
    float assist = k >= 1 ? t.mWexelLockHard.Value() : (k == 0 ? t.mWexelLockMed.Value() : t.mWexelLockSoft.Value());
    assist = std::min(std::max(assist, 5.0f * mRacer->mSimHandling), 1.0f);
    if (mRacer->mFinishedRace || mRacer->IsAi())
        assist = 0.0f;

    const float level = t.mLockCombinedLevel.Value();
    const float grace = t.mLockCombinedGrace.Value();
    const float g = mBrakeTarget - level - grace;
    const float span = 1.0f - level - grace;
    mCombinedLockDemand = g > 0.0f && span != 0.0f ? g / span * assist : 0.0f;
    if (level != 0.0f)
        mBrakeTarget = std::min(mBrakeTarget / level, 1.0f);

    const float speed = std::fabs(forward) * kMph;
    const float frontLimit = mFrontBrakeLockCurve.Evaluate(speed);
    const float backLimit = mBackBrakeLockCurve.Evaluate(speed);
    mFrontBrakeTarget *= 1.0f - (1.0f - frontLimit) * std::max(1.0f - assist, 0.0f);
    mBackBrakeTarget *=
        1.0f - (1.0f - backLimit) * std::max((1.0f - t.mWexelLockNosimBrakeEffect.Value()) * (1.0f - assist), 0.0f);
    if (mBrakeTarget != 0.0f && mode != eGearboxMode::Reverse)
    {
        mFrontBrakeTarget = std::max(mFrontBrakeTarget, frontLimit * mFrontBrakeAuto * mBrakeTarget);
        mBackBrakeTarget = std::max(mBackBrakeTarget, backLimit * mBackBrakeAuto * mBrakeTarget);
    }

    const float* r = mControlRates;
    SmoothControl(mBrake, mBrakeTarget, r[4], r[5], dt);
    SmoothControl(mFrontBrakeInput, mFrontBrakeTarget, r[6], r[7], dt);
    SmoothControl(mBackBrakeInput, mBackBrakeTarget, r[8], r[9], dt);
    SmoothControl(mThrottle, mThrottleTarget, r[0], r[1], dt);
    SmoothControl(mSteer, mSteerTarget, r[2], r[3], dt);
    SmoothControl(mRiderPos, mRiderPosTarget, r[10], r[11], dt);
    mSteer = std::clamp(mSteer, -1.0f, 1.0f);
    mThrottle = std::clamp(mThrottle, 0.0f, 1.0f);
    mBrake = std::clamp(mBrake, 0.0f, 1.0f);
    mFrontBrakeInput = std::clamp(mFrontBrakeInput, 0.0f, 1.0f);
    mBackBrakeInput = std::clamp(mBackBrakeInput, 0.0f, 1.0f);

    if (mThrottleTarget > mPrevThrottleTarget)
    {
        const float now = std::max(mThrottleTarget, 0.5f), before = std::max(mPrevThrottleTarget, 0.5f);
        mThrottleTap = std::min(mThrottleTap + 2.0f * (now - before) * mDoubleTapRate, 2.0f * mDoubleTapRate);
    }
    mThrottleTap = std::max(mThrottleTap - mDoubleTapDecay, 0.0f);
}

void KvBike::SetControls(float throttle, float steer, float brake, float frontBrake, float backBrake, float riderPos)
{
    mThrottle = throttle;
    mSteer = steer;
    mBrake = brake;
    mFrontBrakeInput = frontBrake;
    mBackBrakeInput = backBrake;
    mRiderPos = riderPos;
}

void KvBike::SetPoseAndProbeWheels(const Vector3& position, const Vector4& orientation)
{
    SetPose(position, orientation);
    mFrontWheel.ProbeContact(0.0f);
    mBackWheel.ProbeContact(0.0f);
}

void KvBike::SetWheelExtensions(float front, float back)
{
    mFrontWheel.mSuspension = front;
    mBackWheel.mSuspension = back;
}

void KvBike::SaveSnapshot(std::span<uint8_t> out) const
{
    cVehicle::SaveSnapshot(out.first(cVehicle::kSnapshotSize));
    // Saving makes each wheel's flags agree with their amounts, in the wheel itself.
    KvBike& self = const_cast<KvBike&>(*this);
    self.mFrontWheel.SaveSnapshot(out.subspan(152, KvBikeWheel::kSnapshotSize));
    self.mBackWheel.SaveSnapshot(out.subspan(196, KvBikeWheel::kSnapshotSize));
    cSnapshotWriter w(out.subspan(240, kSnapshotSize - 240));
    w.Float(mLean);
    w.Float(mTargetLean);
    w.Vector3Padded(mGroundSide);
    w.Vector3Padded(mGroundNormal);
    w.Vector3Padded(mGroundForward);
    w.Vector3Padded(mGroundVelocity);
    // The time against a wall takes the ground spin's spare word: snapshots keep their size and an older
    // one, whose spare word is zero, restores a bike clear of walls.
    w.Vector3(mGroundSpin);
    w.Float(mWallTimer);
    w.Int(mCrashed);
    w.Int(static_cast<int32_t>(mCrashReason));
    w.Float(mSlideTimer);
    w.Float(mSkidAmount);
    w.Float(mDistance);
    w.Float(mFrontBrakeInput);
    w.Float(mFrontBrakeTarget);
    w.Float(mBackBrakeInput);
    w.Float(mBackBrakeTarget);
    w.Float(mRiderPos);
    w.Float(mRiderPosTarget);
    w.Vector3Padded(mSlipstreamWind);
    w.Float(mThrottleTap);
    w.Float(mPrevThrottleTarget);
    w.Float(mAccLeanBase);
    w.Int(mPowerslideActive);
    w.Float(mEngineTemp);
    w.Int(mMisfireTicks);
    w.Float(mWheelieTorque);
    w.Float(mJitter);
    w.Float(mBrakeWobble);
    w.Float(mSmoothedAcc);
    w.Float(mCornerWobbleTime);
}

void KvBike::RestoreSnapshot(std::span<const uint8_t> in)
{
    cVehicle::RestoreSnapshot(in.first(cVehicle::kSnapshotSize));
    mFrontWheel.RestoreSnapshot(in.subspan(152, KvBikeWheel::kSnapshotSize), 0);
    mBackWheel.RestoreSnapshot(in.subspan(196, KvBikeWheel::kSnapshotSize), 0);
    cSnapshotReader r(in.subspan(240, kSnapshotSize - 240));
    mLean = r.Float();
    mTargetLean = r.Float();
    mGroundSide = r.Vector3Padded();
    mGroundNormal = r.Vector3Padded();
    mGroundForward = r.Vector3Padded();
    mGroundVelocity = r.Vector3Padded();
    mGroundSpin = r.Vector3();
    const float wall = r.Float();
    mWallTimer = wall > 0.0f ? wall : 0.0f;
    mCrashed = r.Int() != 0 ? 1 : 0;
    const int32_t reason = r.Int();
    mCrashReason = reason >= 0 && reason <= 5 ? static_cast<eCrashReason>(reason) : eCrashReason::None;
    mSlideTimer = r.Float();
    mSkidAmount = r.Float();
    mDistance = r.Float();
    mFrontBrakeInput = r.Float();
    mFrontBrakeTarget = r.Float();
    mBackBrakeInput = r.Float();
    mBackBrakeTarget = r.Float();
    mRiderPos = r.Float();
    mRiderPosTarget = r.Float();
    mSlipstreamWind = r.Vector3Padded();
    mThrottleTap = r.Float();
    mPrevThrottleTarget = r.Float();
    mAccLeanBase = r.Float();
    mPowerslideActive = r.Int();
    mEngineTemp = r.Float();
    mMisfireTicks = std::max(r.Int(), 0);
    mWheelieTorque = r.Float();
    mJitter = r.Float();
    mBrakeWobble = r.Float();
    mSmoothedAcc = r.Float();
    mCornerWobbleTime = r.Float();
}
