#include "physics/vehicle/generic_bike.h"

#include "physics/snapshot_io.h"
#include "physics/vehicle/wheel_track_contacts.h"
#include "physics/world.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{

constexpr float kMph = 2.2374146f;           ///< mph per m/s
constexpr float kMetresPerMph = 0.44694445f; ///< m/s per mph
constexpr float kDegrees = 57.295776f;
constexpr float kTiltLimit = 0.25881904f; ///< sin 15 degrees

Vector3 Cross(const Vector3& a, const Vector3& b)
{
    Vector3 out;
    Vector3Cross(out, a, b);
    return out;
}

float StuntTorque(float a, float b, float c, float pitch, float t0, float t1, float initiation, float critical)
{
    if (pitch < initiation)
        return a > 0.0f && b > 0.0f ? a * b * t0 * c : 0.0f;
    if (pitch <= 1.0471976f && critical != initiation)
    {
        const float k = 1.0f - (pitch - initiation) / (critical - initiation);
        return ((a + b) - k) * k * t1 * c;
    }
    return 0.0f;
}

} // namespace

cBike::cBike()
{
    mFrontWheel.mBike = mBackWheel.mBike = this;
    mFrontWheel.mVehicle = mBackWheel.mVehicle = this;
    mGearbox.mOwner = this;
    mEngine.SetOwner(this);
    Setup(sBikeOptions());
}

void cBike::Setup(const sBikeOptions& o)
{
    sBodySetup body = o.mBody;
    body.mInertia = BoxInertia(o.mBody.mMass, o.mWidth, o.mHeight, o.mLength);
    cBody::Setup(body);
    mEngine.Setup(o.mEngine);
    sGearboxSetup gears = o.mGearbox;
    gears.mGears[0].mRatio = 0.0f; // gear 0 is neutral whatever the text says
    mGearbox.Setup(gears, o.mEngine.mMaxRevs);
    mFrontWheel.Setup(o.mWheels[0]);
    mBackWheel.Setup(o.mWheels[1]);
    mFrontWheel.mSteered = 1;
    mFrontWheel.mDriven = 0;
    mBackWheel.mSteered = 0;
    mBackWheel.mDriven = 1;
    mWheelbase = o.mWheelbase;
    mWheelFriction = o.mWheelFriction;
    mFrontForcePoint = o.mFrontForcePoint;
    mBackForcePoint = o.mBackForcePoint;
    mTurnForceCurve.SetValues(o.mTurnForceBins, o.mTurnForceCurve);
    mTurnForceCurve.SetRange(o.mTurnForceVelMax, 1.0f);
    mTurnForceMax = o.mTurnForceMax;
    mTurnDragForceMax = o.mTurnDragForceMax;
    mWheelSpinScale = o.mWheelSpinScale;
    mWheelLockScale = o.mWheelLockScale;
    mWheelWobbleMagnitude = o.mWheelWobbleMagnitude;
    mWheelWobbleFrequency = o.mWheelWobbleFrequency;
    mSpinRevScale = o.mSpinRevScale;
    mDonutForceScale = o.mDonutForceScale;
    mFrontSlideForceMax = o.mFrontSlideForceMax;
    mBackSlideForceMax = o.mBackSlideForceMax;
    mFrontDriveForceMax = o.mFrontDriveForceMax;
    mBackDriveForceMax = o.mBackDriveForceMax;
    mAirResistance = o.mAirResistance;
    mAirGravScale = o.mAirGravScale;
    mLeanAngleCurve.SetValues(o.mLeanAngleBins, o.mLeanAngleCurve);
    mLeanAngleCurve.SetRange(o.mLeanAngleVelMax, o.mLeanAngleMax);
    mLeanRateCurve.SetValues(o.mLeanRateBins, o.mLeanRateCurve);
    mLeanRateCurve.SetRange(o.mLeanRateVelMax, o.mLeanRateMaxTorque);
    mLeanRateDamping = o.mLeanRateDamping;
    mLeanAngleMax = o.mLeanAngleMax;
    mLeanAngleBrakeScale = o.mLeanAngleBrakeScale;
    mLeanAngleAccScale = o.mLeanAngleAccScale;
    mLeanRateBrakeScale = o.mLeanRateBrakeScale;
    mLeanRateAccScale = o.mLeanRateAccScale;
    mLeanAngleFrictionScale = o.mLeanAngleFrictionScale;
    mRiderPosFrontPitchModifier = o.mRiderPosFrontPitchModifier;
    mRiderPosBackPitchModifier = o.mRiderPosBackPitchModifier;
    mRiderPosBrakeModifier = o.mRiderPosBrakeModifier;
    mRiderPosAccModifier = o.mRiderPosAccModifier;
    mStuntInitiationAngle = o.mStuntInitiationAngle;
    mStuntCriticalAngle = o.mStuntCriticalAngle;
    mWheelieTorque = o.mWheelieTorque;
    mWheelieMaintainTorque = o.mWheelieMaintainTorque;
    mEndoTorque = o.mEndoTorque;
    mEndoMaintainTorque = o.mEndoMaintainTorque;
    mReverseSpeed = o.mReverseSpeed;
    mReverseForce = o.mReverseForce;
    mFrontBrakeUnit.Setup(o.mBrakes[0]);
    mBackBrakeUnit.Setup(o.mBrakes[1]);
    mFrontBrakeBias = o.mFrontBrakeBias;
    std::copy(std::begin(o.mControlRates), std::end(o.mControlRates), mControlRates);
    mCrashMaxCollisionVel = o.mCrashMaxCollisionVel;
    mCrashMaxSlideVel = o.mCrashMaxSlideVel;
    mCrashMaxAngVel = o.mCrashMaxAngVel;
}

void cBike::UpdateRest(float h)
{
    const bool rests = mWheelsOnGround == 2 && mDynamicContactCount == 0 && mThrottle == 0.0f &&
                       !(mGearbox.mMode == eGearboxMode::Reverse && mBrake > 0.0f) && Vector3Length(mVelocity) < 0.4f &&
                       Vector3Length(mAngularVelocity) < 0.02f && std::fabs(mFrontWheel.mSuspensionSpeed) < 0.5f &&
                       std::fabs(mBackWheel.mSuspensionSpeed) < 0.5f;
    if (rests)
        AdvanceRest(h);
    else
        mRestState = eRestState::Awake;
}

void cBike::ClearContacts()
{
    cBody::ClearContacts();
    mFrontWheel.ClearContacts();
    mBackWheel.ClearContacts();
    mWheelsOnGround = mFrontOnGround = 0;
}

void cBike::Reset(const Vector3& position, const Matrix33& rotation)
{
    cBody::Reset(position, rotation);
    mGearbox.Reset(1);
    mEngine.Reset();
    mLeanAngle = mTargetLean = mDriveOutput = 0.0f;
    mFrontWheel.Reset();
    mBackWheel.Reset();
    ClearContacts();
    mGroundSide = rotation.Row(0);
    mGroundNormal = rotation.Row(1);
    mGroundForward = rotation.Row(2);
    mGroundVelocity = Vector3(0, 0, 0);
    mCrashed = mCrashReason = 0;
    mCrashTimer = mWobblePhase = mDistance = 0.0f;
    ClearState();
}

void cBike::ClearState()
{
    mThrottleTarget = mSteerTarget = mBrakeTarget = 0.0f;
    mThrottle = mSteer = mBrake = 0.0f;
    mFrontBrake = mFrontBrakeTarget = mBackBrake = mBackBrakeTarget = 0.0f;
    mRiderPos = mRiderPosTarget = 0.0f;
}

void cBike::PruneContacts(float h)
{
    mGrip = 1.0f;
    mSurfaceDrag = 0.0f;
    Vector3 sum(0, 0, 0);
    for (cBikeWheel* w : {&mFrontWheel, &mBackWheel})
    {
        w->Step(h);
        if (w->mOnGround == 0)
            continue;
        ++mWheelsOnGround;
        if (w == &mFrontWheel)
            ++mFrontOnGround;
        sum += w->mGroundNormal;
        mGrip *= w->mGroundFriction;
        mSurfaceDrag = std::max(mSurfaceDrag, w->mSurfaceFactor);
    }
    if (mWheelsOnGround > 0)
    {
        const float length = Vector3Length(sum);
        if (length > 1e-6f)
        {
            const Vector3 n = sum * (1.0f / length);
            const Vector3& forward = mRotation.Row(2);
            Vector3 f = forward - n * Vector3Dot(forward, n);
            bool ok = true;
            if (Vector3Length(f) < 1e-6f)
            {
                // Pointing along the normal: the up axis, reversed, stands in for the forward axis.
                const Vector3& up = mRotation.Row(1);
                f = (up - n * Vector3Dot(up, n)) * -1.0f;
                ok = Vector3Dot(forward, n) > 0.0f && Vector3Length(f) >= 1e-6f;
            }
            if (ok)
            {
                f = f * (1.0f / Vector3Length(f));
                mGroundNormal = n;
                mGroundForward = f;
                mGroundSide = Cross(n, f);
                mGroundVelocity =
                    Vector3(Vector3Dot(mVelocity, mGroundSide), Vector3Dot(mVelocity, n), Vector3Dot(mVelocity, f));
                mGroundAngularVelocity = Vector3(Vector3Dot(mAngularVelocity, mGroundSide),
                                                 Vector3Dot(mAngularVelocity, n), Vector3Dot(mAngularVelocity, f));
            }
            else
            {
                mWheelsOnGround = 0;
            }
        }
        else
        {
            mWheelsOnGround = 0;
        }
    }
    cBody::PruneContacts(h);
}

void cBike::ApplyGravity(float h)
{
    if (IsAsleep())
        return;
    if (mWheelsOnGround > 0)
    {
        mForce += PhysicsGravity() * mMass;
        mAngResistance = mCrashed != 0 ? Vector3(0, 0, 0) : Vector3(0.8f, 0.0f, 0.0f);
        ComputeForces(h);
    }
    else
    {
        mForce += PhysicsGravity() * (mMass * mAirGravScale);
        mAngResistance = mCrashed != 0 ? Vector3(0, 0, 0) : Vector3(1.0f, 1.0f, 1.0f);
    }
}

void cBike::ResolveContacts(float h)
{
    if (IsAsleep())
        return;
    cBody::ResolveContacts(h);
    mFrontWheel.ResolveContacts(h);
    mBackWheel.ResolveContacts(h);
    PostResolve(h);
}

void cBike::ComputeForces(float dt)
{
    const float v = mGroundVelocity.z, mph = v * kMph, vs = mGroundVelocity.x;
    const float T = mThrottle, B = mBrake, bf = mFrontBrake, bb = mBackBrake;
    const float s = T - bb, bm = std::max(bf, bb), S = mSteer, g = mGrip, P = mRiderPos;
    cBikeWheel& front = mFrontWheel;
    cBikeWheel& back = mBackWheel;
    float ff = 0.0f, fb = 0.0f, sf = 0.0f, sb = 0.0f, u = 0.0f;

    if (mCrashed == 0)
    {
        mLeanAngle = -std::asin(std::clamp(mRotation.Row(0).y, -1.0f, 1.0f)) * kDegrees;
        float lmax = mLeanAngleCurve.Evaluate(mph);
        if (back.mSpinning != 0)
            lmax = std::max(lmax, back.mSpinAmount * mLeanAngleMax * 0.5f);
        float target = lmax * S;
        if (g < 1.0f)
            target *= (1.0f - g) * mLeanAngleFrictionScale + 1.0f;
        if (back.mSpinning == 0)
        {
            if (bm > 0.0f)
                target += bm * lmax * mLeanAngleBrakeScale * S;
            if (s > 0.0f)
                target += s * lmax * mLeanAngleAccScale * S;
        }
        mTargetLean = std::clamp(target, -90.0f, 90.0f);
        float r = mLeanRateCurve.Evaluate(mph) * (mLeanAngle - mTargetLean);
        if (bm > 0.0f)
            r *= bm * mLeanRateBrakeScale + 1.0f;
        if (s > 0.0f)
            r *= std::fabs(mLeanAngle) < std::fabs(mTargetLean) ? 1.0f + s * mLeanRateAccScale
                                                                : 1.0f - s * mLeanRateAccScale;
        const float torque = (r - Vector3Dot(mAngularVelocity, mGroundForward) * mLeanRateDamping) * g * g;
        mTorque += mGroundForward * torque;
    }

    const float c = std::fabs(Vector3Dot(mRotation.Row(2), mGroundForward)) * (1.0f - std::fabs(mLeanAngle) / 120.0f);
    const float frontHeight = c * mFrontForcePoint, backHeight = c * mBackForcePoint;

    const float maxRevs = mEngine.MaxRevs();
    float rw = mGearbox.RevsInGear(mGearbox.mGear, v);
    if (back.mSpinning != 0)
        rw += (mSpinRevScale * maxRevs - rw) * back.mSpinAmount;
    if (back.mLocked != 0)
        rw -= rw * back.mLockAmount;
    if (mGearbox.mMode == eGearboxMode::ClutchOpen)
        rw = maxRevs * T;
    mEngine.SetTargetRevs(std::max(rw, mEngine.mMinRevs));
    const float revFraction = maxRevs != 0.0f ? rw / maxRevs : 0.0f;

    const float ratio = mGearbox.GetGearRatio(mGearbox.mGear);
    if (back.mAirTime < 0.1f)
    {
        if (revFraction < s)
        {
            fb = mEngine.mTorqueCurve.Evaluate(mEngine.mRevs) * mGearbox.mClutch * mGearbox.mFinalRatio * ratio * s;
            if (P < 0.0f)
                fb *= P * mRiderPosAccModifier + 1.0f;
        }
        else
        {
            fb = std::fabs(ratio) * mEngine.mFriction * (revFraction - T) * mGearbox.mClutch;
            if (v > 0.0f)
                fb = -fb;
        }
    }
    if (mGearbox.mMode == eGearboxMode::Reverse)
    {
        float k = mReverseSpeed * kMetresPerMph;
        if (v <= 0.0f)
            k += v;
        const float K = k * mReverseForce * B;
        ff = -K;
        fb -= K;
    }
    // Brakes fade to nothing over the last 0.3 mph.
    const float fade = std::fabs(v) < 0.13408335f ? std::fabs(v) * 7.458048f : 1.0f;
    if (front.mAirTime < 0.1f)
    {
        float braking = mFrontBrakeUnit.Force(std::fabs(mph)) * bf * fade;
        if (P > 0.0f)
            braking *= mRiderPosBrakeModifier * P + 1.0f;
        ff += v > 0.0f ? -braking : braking;
    }
    if (back.mAirTime < 0.1f)
    {
        const float braking = mBackBrakeUnit.Force(std::fabs(mph)) * bb * fade;
        fb += v > 0.0f ? -braking : braking;
    }

    const float pitch = std::asin(std::clamp(Vector3Dot(mRotation.Row(2), mGroundNormal), -1.0f, 1.0f));
    if (front.mOnGround != 0)
    {
        const float e = StuntTorque(P, bf, std::clamp(std::fabs(v) * 7.458048f, 0.0f, 1.0f), pitch, mEndoTorque,
                                    mEndoMaintainTorque, mStuntInitiationAngle, mStuntCriticalAngle);
        mTorque += mGroundSide * e;
    }
    if (back.mOnGround != 0)
    {
        const float w = StuntTorque(-P, T - bb, 1.0f, pitch, mWheelieTorque, mWheelieMaintainTorque,
                                    mStuntInitiationAngle, mStuntCriticalAngle);
        mTorque -= mGroundSide * w;
    }

    const float bodyDrag = std::fabs(v) * v * mAirResistance * -0.0003125f;
    const float riderDrag = std::fabs(v) * (1.0f - P) * mAirResistance * 0.5f * v * -0.000625f;
    const float longDrag = bodyDrag - std::fabs(v) * mSurfaceDrag * v * 0.000625f;
    const float sideDrag = std::fabs(vs) * mSurfaceDrag * vs * -0.000625f;

    if (mCrashed == 0)
    {
        const float turnMax = mTurnForceMax;
        if (back.mSpinning != 0 && v < 17.877777f)
        {
            const float k = mLeanAngleCurve.Evaluate(40.0f);
            if (k > 1e-6f)
            {
                u = std::clamp(mLeanAngle / k, -1.0f, 1.0f);
                const float p = std::clamp(std::fabs(v) * 0.055935364f + 0.1f, 0.0f, 1.0f);
                const float I = mTurnForceCurve.Evaluate(17.877777f) *
                                (mDonutForceScale - (mDonutForceScale - 1.0f) * p) * turnMax * u;
                sf = I * p;
                sb = -I * (1.0f - p);
            }
        }
        else if (v < 0.0f && mGearbox.mMode == eGearboxMode::Reverse)
        {
            u = S;
            sb = mTurnForceCurve.Evaluate(20.0f) * turnMax * S;
        }
        else
        {
            const float k = mLeanAngleCurve.Evaluate(mph);
            if (k > 1e-6f)
            {
                u = std::clamp(mLeanAngle / k, -1.0f, 1.0f);
                sf = mTurnForceCurve.Evaluate(mph) * turnMax * u;
            }
        }
        const float turnDrag = mTurnForceCurve.Evaluate(std::fabs(mph)) * mTurnDragForceMax * std::fabs(u);
        ff += v > 0.0f ? -turnDrag : turnDrag;
        const float q = mGroundAngularVelocity.y * mWheelbase, w = mGroundAngularVelocity.z;
        sf -= (q + vs - w * mFrontForcePoint) * mWheelFriction;
        sb -= (vs - q - mBackForcePoint * w) * mWheelFriction;
    }

    // Back wheel spin.
    const float K = (bf > 0.0f && s > 0.5f && mGearbox.mGear == 1) ? bf * s : 0.0f;
    float M = s * (1.0f - revFraction) - g * g * g * 0.4f;
    if (P < 0.0f)
        M *= g * g * P + 1.0f;
    float target = std::max(K, M);
    if (target < 0.1f)
        target = 0.0f;
    float& spin = back.mSpinAmount;
    if (spin < target)
        spin = (spin + dt * s * back.mSpinRate) * mGearbox.mClutch;
    else if (s - bb < spin)
        spin = (s - bb) * mGearbox.mClutch;
    else
        spin = (spin - dt * (1.0f - 0.9f * s) * back.mSpinRate) * mGearbox.mClutch;
    spin = std::clamp(spin, 0.0f, 1.0f);
    back.mSpinning = spin != 0.0f ? 1 : 0;

    if (s > 0.0f)
    {
        const float a = front.mSpinAmount * mWheelSpinScale;
        ff *= 1.0f - a * s;
        sf *= 1.0f - s * a * std::fabs(u);
        const float b = mWheelSpinScale * spin;
        fb *= 1.0f - b * s;
        sb *= 1.0f - s * b * std::fabs(u);
    }

    auto lock = [&](cBikeWheel& wheel, float brake) {
        if (brake <= 0.0f)
            return;
        const float q =
            mLeanAngleMax != 0.0f ? std::clamp(brake / mLeanAngleMax * std::fabs(mLeanAngle) - 0.2f, 0.0f, 1.0f) : 0.0f;
        if (wheel.mLockAmount > q)
            wheel.mLockAmount = q;
        else
            wheel.mLockAmount = std::min(q, wheel.mLockAmount + dt * wheel.mLockRate);
        wheel.mLocked = wheel.mLockAmount != 0.0f ? 1 : 0;
    };
    lock(back, bb);
    lock(front, bf);
    if (front.mLocked != 0)
    {
        const float a = front.mLockAmount * mWheelLockScale * bf;
        ff *= 1.0f - a;
        sf *= 1.0f - a * std::fabs(u);
    }
    if (back.mLocked != 0)
    {
        const float a = back.mLockAmount * mWheelLockScale * bb;
        fb *= 1.0f - a;
        sb *= 1.0f - a * std::fabs(u);
    }

    if (mWobblePhase > 0.0f)
        sb += std::sin(mWobblePhase * mWheelWobbleFrequency * 6.2831855f) * mWheelWobbleMagnitude *
              std::max(back.mSpinAmount, front.mLockAmount);

    const float e = mCrashed == 0 || front.mMaxPos == 0.0f
                        ? 1.0f
                        : std::clamp(front.mSuspension / front.mMaxPos * 0.75f + 0.25f, 0.25f, 1.0f);
    ff = std::clamp(ff, -e * mFrontDriveForceMax * g, e * mFrontDriveForceMax * g);
    sf = std::clamp(sf, -e * mFrontSlideForceMax * g, e * mFrontSlideForceMax * g);
    const float f = mCrashed == 0 || back.mMaxPos == 0.0f
                        ? 1.0f
                        : std::clamp((back.mSuspension / back.mMaxPos + 1.0f) * 0.5f, 0.5f, 1.0f);
    fb = std::clamp(fb, -f * mBackDriveForceMax * g, f * mBackDriveForceMax * g);
    sb = std::clamp(sb, -f * mBackSlideForceMax * g, f * mBackSlideForceMax * g);

    AddForceAtPoint(mGroundForward * (longDrag * 0.5f + ff), mGroundForward * mWheelbase + mGroundNormal * frontHeight);
    AddForceAtPoint(mGroundForward * (longDrag * 0.5f + fb), mGroundForward * -mWheelbase + mGroundNormal * backHeight);
    AddForceAtPoint(mGroundSide * (sideDrag + sb + sf), mGroundNormal * ((frontHeight + backHeight) * 0.5f));
    mForce += mGroundForward * riderDrag;
    mTorque += mGroundNormal * ((sf - sb) * mWheelbase);
    front.mSuspensionForce += sf * (1.0f - std::fabs(front.mGroundAlignment));
    back.mSuspensionForce += sb * (1.0f - std::fabs(back.mGroundAlignment));
    mDriveOutput = fb + ff;
}

void cBike::Integrate(float h)
{
    if (IsAsleep())
        return;
    mFrontWheel.mBodyPushOut = mBackWheel.mBodyPushOut = mPushOut;
    cBody::Integrate(h);
    const float v = mGroundVelocity.z;
    mGearbox.Update(mEngine.mRevs, v, h);
    mEngine.Update(h);
    mFrontWheel.ProbeContact(h);
    mBackWheel.ProbeContact(h);

    if (mWheelsOnGround > 0 && (mBackWheel.mSpinning != 0 || mFrontWheel.mLocked != 0))
    {
        uint32_t bits;
        std::memcpy(&bits, &v, 4);
        const float j = 1.0f - static_cast<float>(bits & 0xffu) / 256.0f * v * 0.0447482914f;
        const float rate = j < mGrip * 0.5f ? mGrip * 0.5f : std::min(j, 1.0f);
        mWobblePhase += h * rate;
    }
    else
    {
        mWobblePhase = 0.0f;
    }

    if (mWheelsOnGround > 0)
    {
        const float w = mGroundAngularVelocity.z;
        if (Vector3Dot(mGroundNormal, mRotation.Row(1)) < kTiltLimit)
            Crash(5);
        else if (std::fabs(mGroundVelocity.x) > mCrashMaxSlideVel * kMetresPerMph)
        {
            mCrashTimer += h;
            if (mCrashTimer > 0.2f)
            {
                mCrashTimer = 0.0f;
                Crash(2);
            }
        }
        else if (std::fabs(w) > mCrashMaxAngVel)
        {
            if ((w > 0.0f) != (mLeanAngle > 0.0f))
            {
                mCrashTimer += h;
                if (mCrashTimer > 0.2f)
                {
                    mCrashTimer = 0.0f;
                    Crash(3);
                }
            }
        }
        else
        {
            mCrashTimer = 0.0f;
        }
    }
    else if (mContactHead != nullptr && mRotation.Row(1).y < kTiltLimit)
    {
        Crash(4);
    }
    const float along = mVelocity.x * mGroundForward.x + mVelocity.z * mGroundForward.z;
    mDistance += h * std::min(along, mCrashMaxCollisionVel * kMetresPerMph);
}

void cBike::Crash(int32_t reason)
{
    if (mCrashed != 0)
        return;
    mCrashed = 1;
    mCrashReason = reason;
    mGearbox.Reset(0);
    mGearbox.SetMode(eGearboxMode::ClutchOpen);
    mGearbox.mHold = 1;
    mGearbox.mClutchCap = 1.0f;
    mGearbox.mUpShiftBlend = 1.0f;
    for (cBikeWheel* w : {&mFrontWheel, &mBackWheel})
        w->mSpinning = w->mLocked = 0;
}

void cBike::UpdateControls(float dt)
{
    if (mBrake != 0.0f)
    {
        mFrontBrakeTarget = std::max(mFrontBrakeTarget, mBrakeTarget * mFrontBrakeBias);
        mBackBrakeTarget = std::max(mBackBrakeTarget, mBrakeTarget * (1.0f - mFrontBrakeBias));
    }
    const float* r = mControlRates;
    const bool parked = mWheelsOnGround > 0 && mGroundVelocity.z < 0.39951867f &&
                        mGearbox.mMode != eGearboxMode::Reverse &&
                        (mGearbox.mMode == eGearboxMode::ClutchOpen ||
                         (mThrottleTarget == 0.0f && mFrontBrakeTarget == 0.0f && mBackBrakeTarget == 0.0f));
    if (parked)
    {
        const float one = 1.0f;
        SmoothControl(mFrontBrake, one, r[4], r[5], dt);
        SmoothControl(mBackBrake, one, r[4], r[5], dt);
    }
    else
    {
        SmoothControl(mBrake, mBrakeTarget, r[4], r[5], dt);
        SmoothControl(mFrontBrake, mFrontBrakeTarget, r[4], r[5], dt);
        SmoothControl(mBackBrake, mBackBrakeTarget, r[4], r[5], dt);
    }
    SmoothControl(mSteer, mSteerTarget, r[2], r[3], dt);
    SmoothControl(mThrottle, mThrottleTarget, r[0], r[1], dt);
    SmoothControl(mRiderPos, mRiderPosTarget, r[6], r[7], dt);
    mSteer = std::clamp(mSteer, -1.0f, 1.0f);
    mThrottle = std::clamp(mThrottle, 0.0f, 1.0f);
    mBrake = std::clamp(mBrake, 0.0f, 1.0f);
    mFrontBrake = std::clamp(mFrontBrake, 0.0f, 1.0f);
    mBackBrake = std::clamp(mBackBrake, 0.0f, 1.0f);
}

void cBike::SetAppliedControls(float throttle, float steer, float brake, float frontBrake, float backBrake,
                               float riderPos)
{
    mThrottle = throttle;
    mSteer = steer;
    mBrake = brake;
    mFrontBrake = frontBrake;
    mBackBrake = backBrake;
    mRiderPos = riderPos;
}

void cBike::SaveSnapshot(std::span<uint8_t> out) const
{
    if (out.size() < static_cast<size_t>(kSnapshotSize))
        return;
    cVehicle::SaveSnapshot(out.first(cVehicle::kSnapshotSize));
    // The wheels make their flags agree with their amounts as they save, as they do for the racing bike.
    const_cast<cBikeWheel&>(mFrontWheel).SaveSnapshot(out.subspan(152, cBikeWheel::kSnapshotSize));
    const_cast<cBikeWheel&>(mBackWheel).SaveSnapshot(out.subspan(204, cBikeWheel::kSnapshotSize));
    cSnapshotWriter w(out.subspan(256, 120));
    w.Float(mLeanAngle);
    w.Float(mTargetLean);
    w.Float(mDriveOutput);
    w.Vector3Padded(mGroundSide);
    w.Vector3Padded(mGroundNormal);
    w.Vector3Padded(mGroundForward);
    w.Vector3Padded(mGroundVelocity);
    w.Int(mCrashed);
    w.Int(mCrashReason);
    w.Float(mCrashTimer);
    w.Float(mWobblePhase);
    w.Float(mDistance);
    w.Float(mFrontBrake);
    w.Float(mFrontBrakeTarget);
    w.Float(mBackBrake);
    w.Float(mBackBrakeTarget);
    w.Float(mRiderPos);
    w.Float(mRiderPosTarget);
}

void cBike::RestoreBikeSnapshot(std::span<const uint8_t> in)
{
    if (in.size() < static_cast<size_t>(kSnapshotSize))
        return;
    cVehicle::RestoreSnapshot(in.first(cVehicle::kSnapshotSize));
    mFrontWheel.RestoreSnapshot(in.subspan(152, cBikeWheel::kSnapshotSize), 0);
    mBackWheel.RestoreSnapshot(in.subspan(204, cBikeWheel::kSnapshotSize), 0);
    cSnapshotReader r(in.subspan(256, 120));
    mLeanAngle = r.Float();
    mTargetLean = r.Float();
    mDriveOutput = r.Float();
    mGroundSide = r.Vector3Padded();
    mGroundNormal = r.Vector3Padded();
    mGroundForward = r.Vector3Padded();
    mGroundVelocity = r.Vector3Padded();
    mCrashed = r.Int() != 0 ? 1 : 0;
    mCrashReason = r.Int();
    mCrashTimer = r.Float();
    mWobblePhase = r.Float();
    mDistance = r.Float();
    mFrontBrake = r.Float();
    mFrontBrakeTarget = r.Float();
    mBackBrake = r.Float();
    mBackBrakeTarget = r.Float();
    mRiderPos = r.Float();
    mRiderPosTarget = r.Float();
    ClearContacts();
}
