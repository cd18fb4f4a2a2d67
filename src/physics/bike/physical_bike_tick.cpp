// The two calls of every game tick: the read-back of the body into the race bike, and the controls.
#include "core/maths/matrix33.h"
#include "core/maths/quaternion.h"
#include "physics/bike/bike_body_tuning.h"
#include "physics/bike/bike_readback.h"
#include "physics/bike/bike_readback_tuning.h"
#include "physics/bike/bike_setup_data.h"
#include "physics/bike/coll_skin_kv_bike.h"
#include "physics/bike/kv_bike.h"
#include "physics/bike/noise_channel.h"
#include "physics/bike/physical_bike.h"
#include "physics/world.h"
#include "race/race_bike.h"

#include <algorithm>
#include <cmath>

namespace
{

constexpr float kTick = 1.0f / 60.0f;
constexpr float kTwoPi = 6.2831855f;

Matrix33 Rotation(const Vector3& axis, float angle)
{
    Matrix33 m;
    m.SetAxisAngle(axis, angle);
    return m;
}

Vector3 Transform(const Vector3& v, const Matrix33& m)
{
    Vector3 out;
    Matrix33Transform(out, v, m);
    return out;
}

Matrix33 Product(const Matrix33& a, const Matrix33& b)
{
    Matrix33 out;
    Matrix33Multiply(out, a, b);
    return out;
}

Matrix33 Transposed(const Matrix33& m)
{
    Matrix33 t;
    m.GetTranspose(t);
    return t;
}

/// Turns the shown bike by r about a world axis while its wheels keep their place on the road.
void PitchShown(const Matrix33& body, const Matrix33& r, Vector3& forward, Vector3& up, Vector3 (&wheels)[2])
{
    forward = Transform(forward, r);
    up = Transform(up, r);
    const Matrix33 keep = Product(Product(body, Transposed(r)), Transposed(body));
    for (Vector3& w : wheels)
        w = Transform(w, keep);
}

float SetupValue(const KvBike& body, eSetupVar v)
{
    return body.mSetup != nullptr ? body.mSetup->Value(v) : 0.0f;
}

} // namespace

void cPhysicalBike::ReadBack()
{
    if (!mBody)
        return;
    const sBikeReadBackTuning& t = gBikeReadBackTuning;
    const KvBike& b = *mBody;
    sBikePose& pose = mRaceBike->mPose;
    const bool crashed = b.mCrashed != 0;
    const Matrix33& body = b.mRotation;
    const Vector3 bodySide = body.Row(0);

    const Vector3 oldForward = pose.mForward;
    pose.mPreviousPosition = pose.mPosition;
    // Local bikes only: a remote bike's blend toward its corrected state belongs to network play.
    Vector3 position = b.mPosition;
    pose.mOrientation = b.mOrientation;
    Vector3 forward = body.Row(2);
    Vector3 up = body.Row(1);
    pose.mLeanChange = pose.mLean - b.mLean;
    pose.mLean = b.mLean;
    pose.mPhysicsPose.Row(0) = bodySide;
    pose.mPhysicsPose.Row(1) = up;
    pose.mPhysicsPose.Row(2) = forward;
    pose.mPhysicsPose.Translation() = position;

    Vector3 wheels[2];
    for (int w = 0; w < 2; ++w)
    {
        const KvBikeWheel& wheel = b.Wheel(w);
        wheels[w] = wheel.mMount + wheel.mAxis * wheel.mSuspension;
        pose.mWheelAngle[w] = wheel.mAngle;
    }

    if (!crashed && t.mRidefxSuspensionEffect.Value())
    {
        const sKvBikeRacer& r = mRaceBike->mRacer;
        const float s = std::max(0.0f, r.mSuspensionFront + r.mSuspensionRear);
        const float d = t.mSuspenseDamping.Value();
        const float accel = Vector3Dot(b.mVelocity - b.mPrevVelocity, forward);
        mSuspensionPitch = d * mSuspensionPitch + (1.0f - d) * (1.0f - 0.5f * s) * accel * t.mSuspenseMag.Value();
        PitchShown(body, Rotation(bodySide, mSuspensionPitch), forward, up, wheels);
    }

    const sBikeBodyTuning& bt = gBikeBodyTuning;
    position -= up * bt.mCofmY.Value() + forward * bt.mCofmZ.Value();
    for (Vector3& w : wheels)
        w += Vector3(0.0f, bt.mCofmY.Value(), bt.mCofmZ.Value());

    float yaw = 0.0f, roll = 0.0f;
    sBikeMotionEffects& effects = mBody->mEffects;
    if (pose.mSpeedMph > 5.0f && t.mRidefxTrackSurfaceFeedback.Value())
    {
        mSuspensionPitch = effects.BumpSuspension();
        yaw = effects.BumpYaw();
        roll = effects.BumpRoll();
        PitchShown(body, Rotation(bodySide, mSuspensionPitch), forward, up, wheels);
        for (Vector3& w : wheels)
            w.y += effects.BumpWheel();
    }

    pose.mPosition = position;
    pose.mDisplacement = position - pose.mPreviousPosition;
    pose.mVelocity = b.mVelocity * kTick;
    pose.mSpeedMph = SpeedometerMph(pose.mDisplacement);
    // The profile's km/h option is not part of the race bike yet: speeds show in mph.
    pose.mDisplaySpeed = DisplaySpeed(pose.mSpeedMph, false);
    const float speed = pose.mSpeedMph;

    if (!crashed)
    {
        if (speed > 5.0f)
            yaw += OutOfLineYaw(b.mVelocity, bodySide, b.mLean, b.mLeanMax);
        if (std::fabs(b.mJitter) > 0.001f)
        {
            const float f = std::fabs(b.mJitter * t.mJitterFreq.Value());
            const float h = std::sin((f - std::floor(f)) * 1.5707964f);
            const float w = std::sin(3.1415927f * f) > 0.0f ? 1.0f - 2.0f * h : 2.0f * h - 1.0f;
            const float w2 = std::cos(3.1415927f * f) > 0.0f ? 1.0f - 2.0f * h : 2.0f * h - 1.0f;
            const float j3 = b.mJitter * b.mJitter * b.mJitter;
            yaw += j3 * t.mJitterMag.Value() * w;
            roll += j3 * t.mJitterRoll.Value() * w2;
        }
    }

    const float m = b.mFakePowerslideMagnitude;
    if (t.mRidefxFakepowerslide.Value() && m > 0.0f)
    {
        if (b.mPowerslideActive == 0 || b.mPowerslideMagnitude == 0.0f || b.mPowerslideSeverity <= 0.0f)
        {
            mPowerSlideYaw = 0.0f;
        }
        else
        {
            const float a = b.mFakePowerslideMinAngle != 0.0f
                                ? std::clamp(std::fabs(b.mLean) / b.mFakePowerslideMinAngle, 0.0f, 1.0f)
                                : 1.0f;
            const float d = b.mFakePowerslideDamping;
            const float sev = b.mPowerslideSeverity;
            mPowerSlideYaw = std::clamp(d * mPowerSlideYaw + (1.0f - d) * sev * sev * a * a * m, 0.0f, m);
        }
        yaw += bodySide.y >= 0.0f ? -mPowerSlideYaw : mPowerSlideYaw;
    }

    const int32_t tick = PhysicsRaceTick();
    if (t.mRidefxCornerwobble.Value() && b.mCornerWobble != 0.0f)
    {
        // The speed is in mph here; the km/h factor belongs to a display in km/h.
        const float g = std::max(pose.mDisplaySpeed * 0.005363333f, 0.5f) * b.mCornerWobbleMagnitude;
        const float ny = SampleNoise(mCornerWobbleYaw);
        const float nr = SampleNoise(mCornerWobbleRoll);
        const float w = std::sin(static_cast<float>(tick) * 0.016666668f * b.mCornerWobbleFrequency * kTwoPi);
        const float p = t.mCornerwobblePercentPerlinContribution;
        yaw += (p * ny + (1.0f - p) * w) * g * b.mCornerWobble;
        roll += (p * nr + (1.0f - p) * w) * t.mCornerwobbleRollEffectMultiplier * g * b.mCornerWobble;
    }

    if (t.mRidefxFishtail.Value() && !crashed && speed > 5.0f && std::fabs(b.mBrakeWobble) > 0.001f)
    {
        const float ticks = static_cast<float>(std::max(0, tick));
        const float g = std::clamp(speed * 0.01f, 0.0f, 1.0f);
        const float n = SampleNoise(mBrakingWobble);
        float v = 0.001f;
        if (t.mRidefxBrakingWobblePerlinOn.Value())
        {
            const float r = SetupValue(b, eSetupVar::FishTailRandomnessPercent) * 0.01f;
            v = (1.0f - r) * std::sin(ticks * 0.016666668f * SetupValue(b, eSetupVar::WobbleFrequency) * kTwoPi) +
                r * n;
            if (b.mThrottle > 0.0f)
                v *= 1.0f - b.mThrottle;
        }
        // The set-up's wobble magnitude is in hundredths, as the bike's initialisation keeps it: read
        // whole, a hard stop swung the drawn bike (and the view that follows it) up to 30 degrees.
        yaw += std::clamp(b.mBrakeWobble, 0.0f, t.mRidefxFishTailLimit.Value()) *
               SetupValue(b, eSetupVar::WobbleMagnitude) * 0.01f * v * g;
    }

    if (t.mRidefxExitwiggle.Value())
    {
        yaw += effects.ExitWiggleYaw(b);
        roll += effects.ExitWiggleRoll(b);
    }
    if (t.mRidefxFishtail.Value() && !crashed && speed > 5.0f)
        yaw += effects.FishTailYaw(speed);

    yaw = LimitEffect(yaw, t.mRidefxMaxTargetYaw.Value());
    roll = LimitEffect(roll, t.mRidefxMaxTargetRoll.Value());
    const float dy = t.mYawDamping.Value(), dr = t.mRollDamping.Value();
    mVisualYaw = dy * mVisualYaw + (1.0f - dy) * yaw;
    mVisualRoll = dr * mVisualRoll + (1.0f - dr) * roll;

    pose.mPhysicsForward = forward;
    pose.mPhysicsUp = up;
    const Matrix33 k = Product(Rotation(b.mGroundNormal, mVisualYaw), Rotation(b.mGroundForward, mVisualRoll));
    pose.mForward = Transform(forward, k);
    pose.mUp = Transform(up, k);
    pose.mTurn = 1.0f - Vector3Dot(oldForward, pose.mForward);
    pose.mDisplayPosition = pose.mPosition;
    pose.mWheelCentre[0] = wheels[0];
    pose.mWheelCentre[1] = wheels[1];
    pose.mGear = b.mGearbox.mGear;

    sRevsInput revs;
    revs.mRevsFromWheel = b.mEngineRevsFromWheel;
    revs.mEngineRevs = b.mEngine.mRevs;
    revs.mMinRevs = b.mEngine.mMinRevs;
    revs.mGear = b.mGearbox.mGear;
    revs.mThrottle = b.mThrottle;
    revs.mCrashed = crashed;
    if (b.mPowerslideActive != 0 && b.mPowerslideMagnitude != 0.0f)
        revs.mPowerslideShake = SampleNoise(mCornerWobbleYaw) * b.mPowerslideSeverity;
    pose.mDisplayRevs = StepDisplayRevs(pose.mDisplayRevs, revs);
    pose.mEngineSpeed = b.mEngine.mRevs;

    UpdateCrashFlags(mFlags, crashed);
    UpdateWheelFlags(mFlags, b.mFrontWheel.mSpinAmount, b.mFrontWheel.mLockAmount, b.mBackWheel.mSpinAmount,
                     b.mBackWheel.mLockAmount, b.mJitter);
    UpdateWheelieFlags(mFlags, Vector3Dot(body.Row(2), b.mGroundNormal), mRaceBike->mControls.mInput.mLean);

    sBikeCrash& crash = mRaceBike->mCrash;
    crash.mCrashed = crashed;
    crash.mCrashTicks = mFlags.mCrashTicks;
    sBikeWheels& w = mRaceBike->mWheels;
    w.mWheelFlags = mFlags.mWheelFlags;
    w.mWheelie = mFlags.mWheelie;
    w.mWheelieTicks = mFlags.mWheelieTicks;
    w.mStoppie = mFlags.mStoppie;
    w.mStoppieTicks = mFlags.mStoppieTicks;
    if (mFlags.mCrashEvent)
        mRaceBike->mEvents.mDirector[sBikeEvents::Crash] = 1;
    if (mFlags.mWheelieEvent)
        mRaceBike->mEvents.mDirector[sBikeEvents::Wheelie] = 1;
    mFlags.mCrashEvent = mFlags.mWheelieEvent = false;
}

void cPhysicalBike::ApplyControls()
{
    if (!mBody)
        return;
    cRaceBike& bike = *mRaceBike;
    const Input& input = bike.mControls.mInput;
    sBikeControlInput in;
    in.mSteer = input.mSteer;
    in.mLean = input.mLean;
    in.mThrottle = input.mAccelerate;
    in.mBrake = input.mBrake;
    in.mFrontBrake = input.mExtra1;
    in.mBackBrake = input.mExtra2;
    in.mPressed = static_cast<uint8_t>(input.mPressed & (kControlGearUp | kControlGearDown));
    in.mPreviousBrake = bike.mControls.mPreviousInput.mBrake;
    in.mInPitLane = bike.mWheels.mInPitLane;
    in.mSpeed = bike.mPose.mSpeedMph;
    in.mSlowdownLimit = bike.mControls.mSpeedLimit;
    in.mManualGears = bike.mControls.mManualGears;
    in.mGhosted = mGameData != nullptr && mGameData->mGhosted.Value();
    in.mWrongWay = bike.mProgress.mWrongWay;
    in.mNoCollision = false;
    in.mRaceFrame = PhysicsRaceTick();

    sKvBikeRacer& racer = bike.mRacer;
    racer.mRaceStarted = in.mRaceFrame >= 0;
    racer.mGoodShift = bike.mControls.mGoodShift;
    racer.mFinishedRace = bike.mProgress.mFinished;

    mControl.ApplyControls(in, *mBody, *mListEntry);
    // A default slow-down limit replaces the race bike's 0 for good.
    bike.mControls.mSpeedLimit = in.mSlowdownLimit;
}
