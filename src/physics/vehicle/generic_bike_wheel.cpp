#include "physics/vehicle/generic_bike.h"

#include "physics/snapshot_io.h"
#include "physics/surface.h"
#include "physics/vehicle/wheel_track_contacts.h"
#include "physics/world.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{

constexpr float kSideContact = 0.17364818f;
constexpr float kRpmToRadiansPerSecond = 0.10471976f;

} // namespace

void cBikeWheel::Reset()
{
    cWheel::Reset();
    mAirTime = mSuspensionForce = mPush = 0.0f;
}

void cBikeWheel::SaveSnapshot(std::span<uint8_t> out)
{
    cWheel::SaveSnapshot(out.first(cWheel::kSnapshotSize));
    cSnapshotWriter w(out.subspan(40, 12));
    w.Float(mAirTime);
    w.Float(mSuspensionForce);
    w.Float(mPush);
}

void cBikeWheel::RestoreSnapshot(std::span<const uint8_t> in, int unused)
{
    cWheel::RestoreSnapshot(in.first(cWheel::kSnapshotSize), unused);
    cSnapshotReader r(in.subspan(40, 12));
    mAirTime = r.Float();
    mSuspensionForce = r.Float();
    mPush = r.Float();
}

void cBikeWheel::ProbeContact(float dt)
{
    UpdateWorldMount();
    const cBike& bike = *mBike;
    MoveFreeSuspension(dt, mSuspensionForce, mPush);

    const float ratio = bike.WheelGearRatio();
    const float gearSpin = mRadius != 0.0f && ratio != 0.0f
                               ? bike.mGearbox.mClutch * bike.mEngine.mRevs / (ratio * mRadius) * kRpmToRadiansPerSecond
                               : 0.0f;
    const Vector3 pointVelocity = bike.mVelocity + Vector3(bike.mAngularVelocity).Cross(mMountWorld);
    const float rolling = mRadius != 0.0f ? Vector3Dot(pointVelocity, bike.mRotation.Row(2)) / mRadius : 0.0f;
    if (mSpinning != 0)
    {
        const bool geared = mDriven != 0 && ratio != 0.0f;
        mSpin += dt * ((geared ? gearSpin : 0.0f) - mSpin) * (geared ? 10.0f : 0.3f);
    }
    else if (mLocked != 0)
    {
        mSpin += dt * (rolling * (1.0f - mLockAmount) - mSpin) * 10.0f;
    }
    else if (mOnGround != 0)
    {
        mSpin = rolling;
    }
    else
    {
        const bool geared = mDriven != 0 && ratio != 0.0f;
        const float rate = geared ? std::max(bike.mGearbox.mClutch * 10.0f, 1.0f) : 1.0f;
        mSpin += rate * ((geared ? gearSpin : 0.0f) - mSpin) * dt;
    }
    mAngle = std::fmod(mAngle + dt * mSpin, 6.2831855f);
    if (mAngle < 0.0f)
        mAngle += 6.2831855f;
    mPrevCentre = mCentre + mBodyPushOut;
    mCentre = bike.mPosition + mMountWorld + mAxisWorld * mSuspension;
}

void cBikeWheel::Step(float dt)
{
    cBike& bike = *mBike;
    mAirTime += dt;
    mPrevSurface = mSurface;
    mSuspensionForce = 0.0f;
    mPush = 0.0f;
    DropOpposedContacts();
    cWheelCollInfo* chosen = nullptr;
    for (cWheelCollInfo* wc = mFirstContact; wc != nullptr; wc = wc->mNewer)
    {
        cBodyCollInfo& c = wc->mContact;
        const float a = Vector3Dot(c.mNormal, mAxisWorld);
        if (std::fabs(a) < kSideContact)
        {
            const float u = Vector3Dot(bike.mVelocity + Vector3(bike.mAngularVelocity).Cross(c.mPoint), c.mNormal);
            if (u < 0.0f)
            {
                const float j = bike.ImpulseAgainstWorld(c.mPoint, c.mNormal, (1.0f - std::fabs(a)) * u * -0.5f);
                c.mAccumulatedImpulse = j;
                bike.ApplyContactImpulse(c.mNormal * j, c.mPoint, nullptr);
            }
            bike.AddPushOut(c.mNormal * ((1.0f - std::fabs(a)) * c.mDepth), c.mPoint);
            continue;
        }
        mOnGround = 1;
        if (c.mDepth > mGroundDepth)
        {
            mGroundAlignment = a;
            mGroundDepth = c.mDepth;
            chosen = wc;
        }
        else
        {
            bike.AddPushOut(c.mNormal * ((1.0f - std::fabs(a)) * c.mDepth), c.mPoint);
        }
    }
    if (mOnGround == 0)
        return;
    if (chosen == nullptr)
    {
        mOnGround = 0;
        return;
    }
    const cBodyCollInfo& g = chosen->mContact;
    mAirTime = 0.0f;
    TakeGroundContact(g, bike.mPosition);
    mSurfaceFactor = SurfaceRecord(mSurface).mDrag * PhysicsDragScale();
    if (mSurfaceAttribute != 0)
    {
        mGroundDepth -= BumpHeight(mSurfaceAttribute, bike.mDistance + mMount.z);
        if (mGroundDepth < -0.03f)
            mOnGround = 0;
    }
    if (mGroundDepth > 0.0f)
        mPush = mGroundDepth;
    if (mSuspension + mPush < 0.0f)
        mOnGround = 0;
}

void cBikeWheel::ResolveContacts(float)
{
    cBike& bike = *mBike;
    if (bike.mCrashed != 0)
    {
        for (cWheelCollInfo* c = mFirstContact; c != nullptr; c = c->mNewer)
        {
            cBodyCollInfo* b = AllocBodyCollInfo(c->mContact.mBody, c->mContact.mPartner);
            if (b == nullptr)
                continue;
            *b = c->mContact;
            b->Commit();
        }
    }
    if (mOnGround == 0)
        return;
    mSuspension += mPush;
    mPush = 0.0f;
    const Vector3 pointVelocity = bike.mVelocity + Vector3(bike.mAngularVelocity).Cross(mMountWorld);
    mSuspensionSpeed = std::clamp(-Vector3Dot(pointVelocity, mGroundNormal), -mMaxVel, mMaxVel);
    if (mSuspension > mMaxPos)
    {
        bike.AddPushOut(mGroundNormal * (mSuspension - mMaxPos), mMountWorld);
        mSuspension = mMaxPos;
    }
    else if (mSuspension < mMinPos)
    {
        bike.AddPushOut(mGroundNormal * (mMinPos - mSuspension), mMountWorld);
        mSuspension = mMinPos;
    }
    float force = mStiffness * mSuspension;
    if (force < 0.0f)
        return;
    const float damper = mDamping * mSuspensionSpeed;
    if (force + damper > 0.0f)
        force += damper;
    bike.AddForceAtPoint(mGroundNormal * (force * mGroundAlignment), mMountWorld);
    mSuspensionForce -= force * mGroundAlignment;
}

int CollideGenericBikeTrackTree(cBike& bike, const cCollSkinKDTree& tree)
{
    cWheel* const wheels[2] = {&bike.mFrontWheel, &bike.mBackWheel};
    return CollideWheelsTrackTree(bike, wheels, tree);
}
