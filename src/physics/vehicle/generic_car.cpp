#include "physics/vehicle/generic_car.h"

#include "physics/narrow_phase.h"
#include "physics/surface.h"
#include "physics/track_tree.h"
#include "physics/vehicle/wheel_track_contacts.h"
#include "physics/world.h"

#include <algorithm>
#include <cmath>

namespace
{

constexpr float kMph = 2.2374146f;
constexpr float kMetresPerMph = 0.44694445f;
constexpr float kSteepContact = 0.70710677f;
constexpr float kRpmPerRadian = 9.549296f;
constexpr float kRadiansPerRpm = 0.10471976f;

Vector3 Cross(const Vector3& a, const Vector3& b)
{
    Vector3 out;
    Vector3Cross(out, a, b);
    return out;
}

float Mph(float x)
{
    return std::fabs(x) * kMph;
}

/// 0 counts as positive.
bool SameSign(float a, float b)
{
    return (a >= 0.0f) == (b >= 0.0f);
}

void SetCurve(Tallix::cBinCurve1D& curve, int32_t bins, const float* samples, float range)
{
    curve.SetValues(bins, samples);
    curve.SetRange(range, 1.0f);
}

} // namespace
cCar::cCar()
{
    mGearbox.mOwner = this;
    mEngine.SetOwner(this);
    Setup(sCarOptions());
}

void cCar::SetWheelCount(int n)
{
    n = std::clamp(n, 0, sCarOptions::kMaxWheels);
    if (n != mWheelCount || !mWheels)
    {
        mWheels = std::make_unique<cCarWheel[]>(static_cast<size_t>(n));
        mWheelCount = n;
    }
    for (int i = 0; i < mWheelCount; ++i)
    {
        mWheels[static_cast<size_t>(i)].mVehicle = this;
        mWheels[static_cast<size_t>(i)].mCar = this;
    }
}

void cCar::Setup(const sCarOptions& o)
{
    sBodySetup body = o.mBody;
    body.mDeactivateTime = 2.0f;
    body.mInertia = BoxInertia(o.mBody.mMass, o.mWidth, o.mHeight, o.mLength);
    cBody::Setup(body);
    mAirGravityScale = o.mAirGravityScale;
    mAirAlignScale = o.mAirAlignScale;
    mAirAlignTorqueMax = o.mAirAlignTorqueMax;
    mAirAlignOffset = o.mAirAlignOffset;
    mAirResistance = o.mAirResistance;
    mEngine.Setup(o.mEngine);
    mGearbox.Setup(o.mGearbox, o.mEngine.mMaxRevs); // a negative ratio of gear 0 is the reverse gear
    mBrakeUnit.Setup(o.mBrake);
    mWheelbase = o.mWheelbase;
    mMaxSteerAngle = o.mMaxSteerAngle;
    mSteerDragScale = o.mSteerDragScale;
    mWheelSpinDiff = o.mWheelSpinDiff;
    SetCurve(mCorneringForceCurve, o.mCorneringForceBins, o.mCorneringForceCurve, o.mCorneringForceVelMax);
    SetCurve(mSideForceCurve, o.mSideForceBins, o.mSideForceCurve, o.mSideForceVelMax);
    SetCurve(mAngDampingCurve, o.mAngDampingBins, o.mAngDampingCurve, o.mAngDampingVelMax);
    SetCurve(mSlideScaleCurve, o.mSlideScaleBins, o.mSlideScaleCurve, o.mSlideScaleVelMax);
    SetCurve(mSteerRateCurve, o.mSteerRateBins, o.mSteerRateCurve, o.mSteerRateVelMax);
    auto pair = [](sGripPair& to, const sGripPair& from) { to.Set(from.mFullGrip, from.mNoGrip, 0.0f); };
    pair(mCorneringForceMax, o.mCorneringForceMax);
    pair(mSideForceMax, o.mSideForceMax);
    pair(mAngDampingMax, o.mAngDampingMax);
    pair(mTorqueSlideScale, o.mTorqueSlideScale);
    pair(mSideForceSlideScale, o.mSideForceSlideScale);
    pair(mDriveForceSlideScale, o.mDriveForceSlideScale);
    pair(mDriveForceSpinScale, o.mDriveForceSpinScale);
    pair(mBrakeForceSlideScale, o.mBrakeForceSlideScale);
    pair(mSlideScaleAccModifier, o.mSlideScaleAccModifier);
    pair(mSlideHandbrakeRate, o.mSlideHandbrakeRate);
    pair(mSlideHandbrakeReturnRate, o.mSlideHandbrakeReturnRate);
    pair(mSlideBrakeRate, o.mSlideBrakeRate);
    pair(mSlideBrakeReturnRate, o.mSlideBrakeReturnRate);
    pair(mSlideSteerRate, o.mSlideSteerRate);
    pair(mSlideSteerReturnRate, o.mSlideSteerReturnRate);
    pair(mSteerRate, o.mSteerRate);
    pair(mSteerReturnRate, o.mSteerReturnRate);
    mAngDampingReverse = o.mAngDampingReverse;
    mAngDampingReverseSteerScale = o.mAngDampingReverseSteerScale;
    mForcePoint = o.mForcePoint;
    mAccRate = o.mAccRate;
    mAccReturnRate = o.mAccReturnRate;
    mBrakeRate = o.mBrakeRate;
    mBrakeReturnRate = o.mBrakeReturnRate;
    mSlideRate = o.mSlideRate;
    mSlideReturnRate = o.mSlideReturnRate;
    mMaxBumpVel = o.mMaxBumpVel;
    mWheelSpinRevScale = o.mWheelSpinRevScale;
    mOptimumRevScale = o.mOptimumRevScale;
    SetWheelCount(o.mWheelCount);
    for (int i = 0; i < mWheelCount; ++i)
    {
        cCarWheel& w = Wheel(i);
        w.Setup(o.mWheels[i]);
        w.mDriven = i > 1 ? 1 : 0;
        w.mSteered = 0;
    }
}

void cCar::UpdateGripSettings()
{
    const float f = 1.0f - mGrip;
    for (sGripPair* p : {&mCorneringForceMax, &mSideForceMax, &mAngDampingMax, &mTorqueSlideScale,
                         &mSideForceSlideScale, &mDriveForceSlideScale, &mBrakeForceSlideScale, &mSlideScaleAccModifier,
                         &mSlideHandbrakeRate, &mSlideHandbrakeReturnRate, &mSlideBrakeRate, &mSlideBrakeReturnRate,
                         &mSlideSteerRate, &mSlideSteerReturnRate, &mSteerRate, &mSteerReturnRate})
        p->Update(f);
}

void cCar::ClearContacts()
{
    cBody::ClearContacts();
    for (int i = 0; i < mWheelCount; ++i)
        Wheel(i).ClearContacts();
    mWheelsOnGround = mFrontWheelsOnGround = 0;
}

void cCar::ClearState()
{
    mThrottleTarget = mSteerTarget = mBrakeTarget = mAuxInput = 0.0f;
    mThrottle = mSteer = mBrake = mAux = 0.0f;
}

void cCar::Reset(const Vector3& position, const Matrix33& rotation)
{
    cBody::Reset(position, rotation);
    mGearbox.Reset(1);
    mEngine.Reset();
    for (int i = 0; i < mWheelCount; ++i)
        Wheel(i).Reset();
    ClearContacts();
    mGroundSide = rotation.Row(0);
    mGroundNormal = rotation.Row(1);
    mGroundForward = rotation.Row(2);
    mGroundVelocity = mGroundAngularVelocity = Vector3(0, 0, 0);
    mGroundSpeed = 0.0f;
    ClearState();
    mSlideAmount = mWheelSpin = mDistance = 0.0f;
    mGrip = mSurfaceDrag = 1.0f;
    mDriveForce = mBrakeForce = mLongDrag = mSteerDrag = mSideForce = mSideDrag = mCorneringForce = 0.0f;
}

void cCar::UpdateControlsWithBrake(float, bool fullBrake)
{
    if (fullBrake)
        mBrake = 1.0f;
    mSteer = std::clamp(mSteer, -1.0f, 1.0f);
    mThrottle = std::clamp(mThrottle, 0.0f, 1.0f);
    mAux = std::clamp(mAux, 0.0f, 1.0f);
    mBrake = std::clamp(mBrake, 0.0f, 1.0f);
}

void cCar::PruneContacts(float h)
{
    mGrip = 0.0f;
    mSurfaceDrag = 0.0f;
    float best = -2.0f;
    Vector3 n = mGroundNormal;
    for (int i = 0; i < mWheelCount; ++i)
    {
        cCarWheel& w = Wheel(i);
        w.Step(h);
        if (w.mOnGround == 0)
            continue;
        ++mWheelsOnGround;
        if (i < 2)
            ++mFrontWheelsOnGround;
        const float a = Vector3Dot(w.mGroundNormal, mRotation.Row(1));
        if (a > best)
        {
            best = a;
            n = w.mGroundNormal;
        }
        mGrip += w.mGroundFriction;
        mSurfaceDrag += w.mSurfaceFactor;
    }
    if (mWheelsOnGround > 0)
    {
        mGrip /= static_cast<float>(mWheelsOnGround);
        mSurfaceDrag /= static_cast<float>(mWheelsOnGround);
        mGroundNormal = n;
        const Vector3& forward = mRotation.Row(2);
        Vector3 f = forward - n * Vector3Dot(forward, n);
        if (Vector3Length(f) < 1e-6f)
        {
            const Vector3& up = mRotation.Row(1);
            f = up - n * Vector3Dot(up, n);
        }
        const float length = Vector3Length(f);
        if (length > 0.0f)
            mGroundForward = f * (1.0f / length);
        mGroundSide = Cross(n, mGroundForward);
        mGroundVelocity = Vector3(Vector3Dot(mVelocity, mGroundSide), Vector3Dot(mVelocity, n),
                                  Vector3Dot(mVelocity, mGroundForward));
        mGroundAngularVelocity = Vector3(Vector3Dot(mAngularVelocity, mGroundSide), Vector3Dot(mAngularVelocity, n),
                                         Vector3Dot(mAngularVelocity, mGroundForward));
        mGroundSpeed = Vector3Length(mGroundVelocity);
    }
    cBody::PruneContacts(h);
}

void cCar::ApplyGravity(float h)
{
    if (IsAsleep())
        return;
    if (mWheelsOnGround > 0)
    {
        mForce += PhysicsGravity() * mMass;
        UpdateGripSettings();
        ComputeForces(h);
    }
    else
    {
        mForce += PhysicsGravity() * (mMass * mAirGravityScale);
        ComputeAirForces();
    }
    // The car hands its forces to the integration as impulses.
    mImpulse += mForce * h;
    mAngularImpulse += mTorque * h;
    mForce = mTorque = Vector3(0, 0, 0);
    ApplyImpulses();
}

void cCar::ComputeForces(float)
{
    const float v = mGroundVelocity.z, vs = mGroundVelocity.x, V = mGroundSpeed;
    const float T = mThrottle, B = mBrake, St = mSteer;
    const float R = mEngine.mRevs, Rmax = mEngine.MaxRevs();
    const float r = mGearbox.GetGearRatio(mGearbox.mGear), F = mGearbox.mFinalRatio, c = mGearbox.mClutch;

    const float h = std::sqrt(v * v + vs * vs);
    const float ds = h > 1e-6f ? vs / h : 0.0f, df = h > 1e-6f ? v / h : 0.0f;
    mSlideAmount = std::fabs(ds);
    const float S = mSlideAmount;

    const float x = R - std::fabs(mGearbox.RevsInGear(mGearbox.mGear, V));
    if ((x > mWheelSpinRevScale * Rmax || mWheelSpin > 0.0f) && Rmax != 0.0f)
        mWheelSpin = std::clamp(x / Rmax * T * 2.0f - mWheelSpinDiff, 0.0f, 1.0f);
    const float W = mWheelSpin, M = std::max(W, S);

    float D = 0.0f;
    const float revFraction = Rmax != 0.0f ? R / Rmax : 0.0f;
    if (W < 0.5f)
        D = mEngine.mTorqueCurve.Evaluate(R) * (1.0f - revFraction * revFraction * revFraction) * T;
    else
        D = mEngine.GetMaxTorque() * T;
    D *= (1.0f - mDriveForceSpinScale.mCurrent * W) * r * (1.0f - mDriveForceSlideScale.mCurrent * S) * F * c;
    const float e = std::fabs(r) * (revFraction - T) * mEngine.mFriction;
    if (e > 0.0f)
        D += v > 0.0f ? -e : e;

    const float brakeCurve = mBrakeUnit.Force(Mph(v));
    float Fb = -brakeCurve * (1.0f - mBrakeForceSlideScale.mCurrent * S) * B;
    if (v < 0.0f)
        Fb = -Fb;

    float Cr = 0.0f;
    if (std::fabs(St) > 0.05f)
    {
        const float a = mMaxSteerAngle * 0.017453292f * St;
        const float q = ds * std::cos(a) + df * std::sin(a) - ds;
        Cr = mCorneringForceCurve.Evaluate(Mph(V)) * mCorneringForceMax.mCurrent * q;
    }
    float Ds = std::fabs(Cr) * mSteerDragScale;
    if (v > 0.0f)
        Ds = -Ds;

    float Sd = mSideForceCurve.Evaluate(Mph(vs)) * (1.0f - M * mSideForceSlideScale.mCurrent) * mSideForceMax.mCurrent;
    if (std::fabs(vs) < kMetresPerMph)
        Sd *= Mph(vs); // fades to nothing below 1 mph sideways
    if (vs > 0.0f)
        Sd = -Sd;

    const float Y = -mAngDampingCurve.Evaluate(h * kMph) * (1.0f - M * mTorqueSlideScale.mCurrent) *
                    mGroundAngularVelocity.y * mAngDampingMax.mCurrent;
    const float L = -0.000625f * std::fabs(v) * v * (mAirResistance + mSurfaceDrag);
    const float Sg = -0.000625f * std::fabs(vs) * vs * mSurfaceDrag;

    float load = 0.0f;
    for (int i = 0; i < mWheelCount; ++i)
    {
        const cCarWheel& w = mWheels[static_cast<size_t>(i)];
        if (w.mOnGround != 0 && w.mSuspension > 0.0f)
            load += w.mStiffness * w.mSuspension;
    }
    const float gravity = std::fabs(PhysicsGravity().y);
    const float G = gravity > 0.0f ? std::clamp(load / gravity, 0.0f, 1.0f) : 0.0f;
    D *= G;
    Fb *= G;
    Sd *= G;

    const Vector3 point = mGroundNormal * mForcePoint;
    AddForceAtPoint(mGroundForward * ((L + Fb) * 0.5f + Ds) + mGroundSide * (Sg * 0.5f),
                    mGroundForward * mWheelbase + point);
    AddForceAtPoint(mGroundForward * ((L + Fb) * 0.5f + D) + mGroundSide * (Sg * 0.5f),
                    mGroundForward * -mWheelbase + point);
    AddForceAtPoint(mGroundSide * Sd, point);
    mTorque += mGroundNormal * (Cr * mWheelbase + Y);

    mDriveForce = D;
    mBrakeForce = Fb;
    mLongDrag = L;
    mSteerDrag = Ds;
    mSideForce = Sd;
    mSideDrag = Sg;
    mCorneringForce = Cr;
    mFullBrakeForce = -(1.0f - std::fabs(St) * S * mBrakeForceSlideScale.mCurrent) * brakeCurve * G;
}

void cCar::ComputeAirForces()
{
    if (mAirAlignScale == 0.0f)
        return;
    const Vector3 p = Vector3(mAirAlignOffset).RotateByMatrix33(mRotation);
    const Vector3 u = mVelocity - Cross(mAngularVelocity, p);
    Vector3 tau = Cross(p, u) * mAirAlignScale;
    const float length = Vector3Length(tau);
    if (length > mAirAlignTorqueMax && length > 0.0f)
        tau = tau * (mAirAlignTorqueMax / length);
    mTorque += tau;
}

void cCar::ResolveContacts(float h)
{
    if (IsAsleep())
        return;
    for (int i = 0; i < mWheelCount; ++i)
        Wheel(i).ResolveContacts(h);
    if (mContactHead != nullptr)
        cBody::ResolveContacts(h);
}

void cCar::Integrate(float h)
{
    if (IsAsleep())
        return;
    cBody::Integrate(h);
    for (int i = 0; i < mWheelCount; ++i)
        Wheel(i).ProbeContact(h);
    const float v = mGroundVelocity.z, vs = mGroundVelocity.x;
    const float Rmax = mEngine.MaxRevs(), T = mThrottle;
    const float k = mGearbox.GetGearRatio(mGearbox.mTargetGear) * mGearbox.mFinalRatio;
    float E = k * v + k * std::fabs(vs) * 0.3f;
    E += mWheelSpin * (Rmax * kRadiansPerRpm - E);
    const float free = T * Rmax * kRadiansPerRpm;
    float d = free;
    if (mWheelsOnGround > 0 && mGearbox.mMode != eGearboxMode::ClutchOpen)
    {
        d = E;
        if (mGearbox.mTargetGear == 1)
        {
            const float s = std::sqrt(std::max(0.0f, 1.0f - mGearbox.mClutch));
            d = (1.0f - s) * E + s * free;
        }
    }
    mEngine.SetTargetRevs(std::max(d * kRpmPerRadian, mEngine.mMinRevs));
    mEngine.Update(h);
    mGearbox.Update(mEngine.mRevs, v, h);
    const float along = mVelocity.x * mGroundForward.x + mVelocity.z * mGroundForward.z;
    mDistance += h * std::min(along, mMaxBumpVel * kMetresPerMph);
}

float cCar::GetSkidAmount() const
{
    return std::clamp(std::max({mWheelSpin, std::fabs(mGroundVelocity.x) * kMph, mSlideAmount}), 0.0f, 1.0f);
}

float cCar::GetSteerAngle() const
{
    return mCorneringForceCurve.Evaluate(mGroundSpeed) * mSteer * mMaxSteerAngle;
}

void cCarWheel::Reset()
{
    cWheel::Reset();
    mAirTime = 9e30f;
    mSuspensionForce = mPush = 0.0f;
}

void cCarWheel::ProbeContact(float dt)
{
    if (mActive == 0)
        return;
    UpdateWorldMount();
    const cCar& car = *mCar;
    MoveFreeSuspension(dt, mSuspensionForce, mPush);

    const float r = car.mGearbox.GetGearRatio(car.mGearbox.mGear);
    const float v = car.mGroundVelocity.z;
    const float rolling = mRadius != 0.0f ? v / mRadius : 0.0f;
    if (mDriven != 0 && r != 0.0f && car.mGearbox.mMode != eGearboxMode::ClutchOpen)
    {
        mSpin = car.mWheelSpin > 0.0f && mRadius != 0.0f
                    ? car.mWheelSpin * car.mEngine.mRevs / (r * mRadius) * kRadiansPerRpm * car.mGearbox.mClutch
                    : rolling;
    }
    else
    {
        mSpin = mOnGround != 0 ? rolling : (1.0f - car.mBrake) * mSpin * 0.999f;
    }
    mAngle = std::fmod(mAngle + dt * mSpin, 6.2831855f);
    if (mAngle < 0.0f)
        mAngle += 6.2831855f;
    mPrevCentre = mCentre + mBodyPushOut;
    mCentre = car.mPosition + mMountWorld + mAxisWorld * mSuspension;
}

void cCarWheel::Step(float dt)
{
    if (mActive == 0)
        return;
    cCar& car = *mCar;
    mAirTime += dt;
    mPrevSurface = mSurface;
    mSuspensionForce = 0.0f;
    mPush = 0.0f;
    DropOpposedContacts(true);
    cWheelCollInfo* chosen = nullptr;
    const Vector3 mountVelocity = car.mVelocity + Vector3(car.mAngularVelocity).Cross(mMountWorld);
    for (cWheelCollInfo* wc = mFirstContact; wc != nullptr; wc = wc->mNewer)
    {
        cBodyCollInfo& c = wc->mContact;
        const float a = Vector3Dot(c.mNormal, mAxisWorld);
        if (c.mDepth > mGroundDepth)
        {
            chosen = wc;
            mGroundAlignment = a;
            mGroundDepth = c.mDepth;
        }
        mOnGround = 1;
        if (std::fabs(a) < kSteepContact && Vector3Dot(mountVelocity, c.mNormal) < 0.0f)
        {
            // Well off the suspension axis: the body answers it as a contact of its own.
            c.mRestitution = 0.0f;
            c.mFriction = 0.1f;
            car.AddContact(&c);
        }
        else
        {
            car.AddPushOut(c.mNormal * ((1.0f - std::fabs(a)) * c.mDepth), c.mPoint);
        }
    }
    if (chosen == nullptr)
    {
        mOnGround = 0;
        return;
    }
    const cBodyCollInfo& g = chosen->mContact;
    mAirTime = 0.0f;
    TakeGroundContact(g, car.mPosition);
    mSurfaceFactor = mSurface != 0 ? SurfaceRecord(mSurface).mDrag * PhysicsDragScale() : 1.0f;
    if (mSurfaceAttribute != 0)
    {
        mGroundDepth -= BumpHeight(mSurfaceAttribute, car.mDistance + mMount.x + mMount.z);
        if (mGroundDepth < -0.03f)
            mOnGround = 0;
    }
    if (mGroundDepth > 0.0f)
        mPush = mGroundAlignment * mGroundDepth;
    mSuspensionSpeed = std::clamp(-mGroundAlignment * Vector3Dot(mountVelocity, mGroundNormal), -mMaxVel, mMaxVel);
    if (!SameSign(mSuspension + mPush, mGroundAlignment))
        mOnGround = 0;
}

void cCarWheel::ResolveContacts(float)
{
    if (mActive == 0 || mOnGround == 0)
        return;
    cCar& car = *mCar;
    mSuspension += mPush;
    mPush = 0.0f;
    if (mSuspension > mMaxPos)
    {
        car.AddPushOut(mGroundNormal * (mSuspension - mMaxPos), mMountWorld);
        mSuspension = mMaxPos;
    }
    else if (mSuspension < mMinPos)
    {
        car.AddPushOut(mGroundNormal * (mMinPos - mSuspension), mMountWorld);
        mSuspension = mMinPos;
    }
    const float f = mDamping * mSuspensionSpeed + mStiffness * mSuspension;
    mSuspensionForce = -f;
    // The suspension only pushes the car away from the ground.
    if (SameSign(f, mGroundAlignment))
        car.AddForceAtPoint(mGroundNormal * std::fabs(f), mMountWorld);
}

int CollideGenericCarTrackTree(cCar& car, const cCollSkinKDTree& tree)
{
    cWheel* wheels[sCarOptions::kMaxWheels] = {};
    for (int i = 0; i < car.mWheelCount; ++i)
        wheels[i] = &car.Wheel(i);
    return CollideWheelsTrackTree(car, std::span<cWheel* const>(wheels, static_cast<size_t>(car.mWheelCount)), tree);
}
