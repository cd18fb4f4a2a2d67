#include "physics/bike/kv_bike_wheel.h"

#include "core/maths/angle.h"
#include "physics/bike/bike_wheel_tuning.h"
#include "physics/bike/kv_bike.h"
#include "physics/snapshot_io.h"
#include "physics/surface.h"
#include "physics/world.h"

#include <algorithm>
#include <cmath>

namespace
{

/// sin 10 degrees: a normal within 10 degrees of square to the suspension axis touches the tyre's side.
constexpr float kSideContact = 0.173648179f;
/// Below this depth after the bumps a contact no longer holds the wheel up.
constexpr float kBumpClearance = -0.03f;
constexpr float kRpmToRadiansPerSecond = 0.10471976f;
/// Ratios below this drive nothing.
constexpr float kSmallestRatio = 0.000001f;
constexpr float kLevelGround = 0.9f;

} // namespace

void KvBikeWheel::SetBike(KvBike* bike)
{
    mBike = bike;
    mVehicle = bike;
}

void KvBikeWheel::Reset()
{
    cWheel::Reset();
    mAirTime = 0.0f;
    mSuspensionForce = 0.0f;
    mPush = 0.0f;
}

Vector3 KvBikeWheel::PointVelocity(const Vector3& point) const
{
    return mBike->mVelocity + Vector3(mBike->mAngularVelocity).Cross(point);
}

void KvBikeWheel::AnswerSideContact(cWheelCollInfo& wc, float a)
{
    cBodyCollInfo& c = wc.mContact;
    const float u = Vector3Dot(PointVelocity(c.mPoint), c.mNormal);
    if (u >= 0.0f)
        return;
    const float share = 1.0f - std::fabs(a);
    const float j = mBike->ImpulseAgainstWorld(c.mPoint, c.mNormal, share * u * -0.5f);
    c.mAccumulatedImpulse = j;
    mBike->ApplyContactImpulse(c.mNormal * j, c.mPoint, nullptr);
    mBike->AddPushOut(c.mNormal * (share * c.mDepth), c.mPoint);
}

void KvBikeWheel::Step(float dt)
{
    mAirTime += dt;
    mPrevSurface = mSurface;
    mSuspensionForce = 0.0f;
    mPush = 0.0f;

    DropOpposedContacts();
    cWheelCollInfo* chosen = nullptr;
    for (cWheelCollInfo* c = mFirstContact; c != nullptr; c = c->mNewer)
    {
        const float a = Vector3Dot(c->mContact.mNormal, mAxisWorld);
        if (std::fabs(a) < kSideContact)
        {
            AnswerSideContact(*c, a);
            continue;
        }
        mOnGround = 1;
        if (c->mContact.mDepth > mGroundDepth)
        {
            mGroundAlignment = a;
            mGroundDepth = c->mContact.mDepth;
            chosen = c;
        }
    }
    if (mOnGround == 0)
        return;
    if (chosen == nullptr)
    {
        // Grounded only by contacts that report no depth at all: nothing to stand on.
        mOnGround = 0;
        return;
    }

    const cBodyCollInfo& g = chosen->mContact;
    mAirTime = 0.0f;
    mGroundNormal = g.mNormal;
    mGroundPlane = g.mPlaneValue;
    mGroundPoint = mBike->mPosition + g.mPoint + g.mNormal * g.mDepth;
    mGroundFriction = g.mFriction;
    mSurface = g.mSurface;
    mSurfaceAttribute = g.mSurfaceAttribute;
    mGroundDepth = g.mDepth;
    mSurfaceFactor = mSurface != 0 ? SurfaceRecord(mSurface).mDrag * PhysicsDragScale() : 1.0f;

    if (mSurfaceAttribute != 0 && gBikeWheelTuning.mRidefxWheelBumps.Value())
    {
        mGroundDepth -= BumpHeight(mSurfaceAttribute, mBike->mDistance + mMount.z);
        if (mGroundDepth < kBumpClearance)
            mOnGround = 0;
    }
    if (mGroundDepth > 0.0f)
        mPush = mGroundDepth;
    if (mSuspension + mPush < 0.0f)
        mOnGround = 0;
}

void KvBikeWheel::HandContactsToTheBody()
{
    const float side = mBike->mRotation.Row(0).y;
    const float gripLeft = std::max(0.0f, 1.0f - 4.0f * std::fabs(side));
    for (cWheelCollInfo* c = mFirstContact; c != nullptr; c = c->mNewer)
    {
        cBodyCollInfo* b = AllocBodyCollInfo(c->mContact.mBody, c->mContact.mPartner);
        if (b == nullptr)
            continue;
        // The record is copied whole, links included; Commit relinks it into the body's list.
        *b = c->mContact;
        b->mFriction *= gripLeft;
        b->Commit();
    }
}

void KvBikeWheel::RunSuspension()
{
    mSuspension += mPush;
    mPush = 0.0f;
    mSuspensionSpeed = std::clamp(-Vector3Dot(PointVelocity(mMountWorld), mGroundNormal), -mMaxVel, mMaxVel);
    if (mSuspension > mMaxPos)
    {
        mBike->AddPushOut(mGroundNormal * (mSuspension - mMaxPos), mMountWorld);
        mSuspension = mMaxPos;
    }
    else if (mSuspension < mMinPos)
    {
        mBike->AddPushOut(mGroundNormal * (mMinPos - mSuspension), mMountWorld);
        mSuspension = mMinPos;
    }
    const float spring = mStiffness * mSuspension;
    if (spring < 0.0f)
        return;
    const float damper = mDamping * mSuspensionSpeed;
    // The damper may soften the spring but never turn it into a pull.
    float force = spring + damper > 0.0f ? spring + damper : spring;
    force *= mGroundAlignment;

    // On level ground the suspension pushes straight up, leaning toward the true normal only while the
    // bike runs along the fall line faster than the threshold.
    Vector3 direction = mGroundNormal;
    if (mGroundNormal.y > kLevelGround)
    {
        Vector3 downhill(mGroundNormal.x, 0.0f, mGroundNormal.z);
        if (downhill.x != 0.0f || downhill.z != 0.0f)
            downhill.Normalise();
        direction = Vector3(0.0f, 1.0f, 0.0f);
        const float along = Vector3Dot(downhill, mBike->mVelocity);
        const sBikeWheelTuning& t = gBikeWheelTuning;
        if (along > t.mTweaknormalForwardSpeedMin.Value() && t.mTweaknormalForwardSpeedRate.Value() != 0.0f)
        {
            const float blend =
                std::min((along - t.mTweaknormalForwardSpeedMin.Value()) / t.mTweaknormalForwardSpeedRate.Value(),
                         t.mTweaknormalForwardTerpMax.Value());
            if (blend > 0.0f)
            {
                direction = Vector3(0.0f, 1.0f, 0.0f) * (1.0f - blend) + mGroundNormal * blend;
                direction.Normalise();
            }
        }
    }
    mBike->AddForceAtPoint(direction * force, mMountWorld);
    mSuspensionForce -= force;
}

void KvBikeWheel::ResolveContacts(float)
{
    if (mBike->mCrashed != 0)
    {
        HandContactsToTheBody();
        return;
    }
    if (mOnGround != 0)
        RunSuspension();
}

void KvBikeWheel::ProbeContact(float dt)
{
    UpdateWorldMount();
    if (mOnGround == 0)
    {
        float damper = mDamping * mSuspensionSpeed;
        // A damping step that would reverse the motion stops it instead.
        if ((mSuspensionSpeed < 0.0f && mSuspensionSpeed * mMass > damper * dt) ||
            (mSuspensionSpeed > 0.0f && mSuspensionSpeed * mMass < damper * dt))
        {
            mSuspensionSpeed = 0.0f;
            damper = 0.0f;
        }
        mSuspensionForce -= mStiffness * mSuspension + damper;
    }
    if (mMass != 0.0f)
        mSuspensionSpeed = std::clamp(mSuspensionSpeed + mSuspensionForce / mMass * dt, -mMaxVel, mMaxVel);
    mSuspension += dt * mSuspensionSpeed + mPush;
    if (mSuspension < mMinPos)
        mSuspension = mMinPos;
    else if (mSuspension > mMaxPos)
        mSuspension = mMaxPos;

    const float roll =
        mRadius != 0.0f ? Vector3Dot(PointVelocity(mMountWorld), mBike->mRotation.Row(2)) / mRadius : 0.0f;
    const cGearbox& gearbox = mBike->mGearbox;
    const float ratio = gearbox.GetGearRatio(gearbox.mGear);
    const bool drives = mDriven != 0 && ratio >= kSmallestRatio && mRadius != 0.0f;
    const float engine =
        drives ? gearbox.mClutch * mBike->mEngine.mRevs / (ratio * mRadius) * kRpmToRadiansPerSecond : 0.0f;
    if (mSpinning != 0)
        mSpin += drives ? (engine - mSpin) * 10.0f * dt : (0.0f - mSpin) * 0.3f * dt;
    else if (mLocked != 0)
        mSpin += (roll * (1.0f - mLockAmount) - mSpin) * dt * 10.0f;
    else if (mOnGround != 0)
        mSpin = roll;
    else if (drives)
        mSpin += std::max(gearbox.mClutch * 10.0f, 1.0f) * (engine - mSpin) * dt;
    else
        mSpin += (0.0f - mSpin) * dt;
    mAngle = WrapAngle(mAngle + dt * mSpin);

    mPrevCentre = mCentre + mBodyPushOut;
    mCentre = mBike->mPosition + mMountWorld + mAxisWorld * mSuspension;
}

void KvBikeWheel::SaveSnapshot(std::span<uint8_t> out)
{
    cWheel::SaveSnapshot(out.first(cWheel::kSnapshotSize));
    cSnapshotWriter w(out.subspan(cWheel::kSnapshotSize, 4));
    w.Float(mAirTime);
}

void KvBikeWheel::RestoreSnapshot(std::span<const uint8_t> in, int unused)
{
    cWheel::RestoreSnapshot(in.first(cWheel::kSnapshotSize), unused);
    cSnapshotReader r(in.subspan(cWheel::kSnapshotSize, 4));
    mAirTime = r.Float();
}
