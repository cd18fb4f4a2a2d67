#include "physics/wheel.h"

#include "core/maths/angle.h"
#include "physics/body.h"
#include "physics/fast_pool.h"
#include "physics/narrow_phase.h"
#include "physics/snapshot_io.h"
#include "physics/surface.h"
#include "physics/world.h"

#include <algorithm>
#include <cmath>

namespace
{

cFastPool<cWheelCollInfo> gWheelCollInfoPool;
int32_t gWheelContactsHandedOut = 0;

constexpr float kRpmToRadiansPerSecond = 0.10471976f;
/// cos 95 degrees: two contacts whose normals are further apart hold the wheel from opposite sides.
constexpr float kOpposedNormals = -0.087155744f;
/// Squared distance (metres) within which two contacts lie at one point.
constexpr float kCoincidentContacts = 0.0001f;
/// Rate at which the wheel's spin follows its target, per second.
constexpr float kSpinFollowRate = 10.0f;

} // namespace

void cWheel::Setup(const sWheelSetup& s)
{
    mMount = s.mMount;
    mAxis = s.mAxis;
    mMass = s.mMass;
    mRadius = s.mRadius;
    mWidth = s.mWidth;
    mMinPos = s.mMinPos;
    mMaxPos = s.mMaxPos;
    mMaxVel = s.mMaxVel;
    mStiffness = s.mStiffness;
    mDamping = s.mDamping;
    mSpinRate = s.mSpinRate;
    mLockRate = s.mLockRate;
    Reset();
}

void cWheel::MoveFreeSuspension(float dt, float& force, float push)
{
    if (mOnGround == 0)
    {
        float d = mSuspensionSpeed * mDamping;
        if ((mSuspensionSpeed < 0.0f && mSuspensionSpeed * mMass > d * dt) ||
            (mSuspensionSpeed > 0.0f && mSuspensionSpeed * mMass < d * dt))
        {
            mSuspensionSpeed = 0.0f;
            d = 0.0f;
        }
        force -= mStiffness * mSuspension + d;
    }
    if (mMass != 0.0f)
        mSuspensionSpeed = std::clamp(mSuspensionSpeed + force / mMass * dt, -mMaxVel, mMaxVel);
    mSuspension = std::clamp(mSuspension + dt * mSuspensionSpeed + push, mMinPos, mMaxPos);
}

void cWheel::TakeGroundContact(const cBodyCollInfo& g, const Vector3& bodyPosition)
{
    mGroundNormal = g.mNormal;
    mGroundPlane = g.mPlaneValue;
    mGroundPoint = bodyPosition + g.mPoint + g.mNormal * g.mDepth;
    mGroundFriction = g.mFriction;
    mSurface = g.mSurface;
    mSurfaceAttribute = g.mSurfaceAttribute;
    mGroundDepth = g.mDepth;
}

void cWheel::UpdateWorldMount()
{
    const cBody& body = mVehicle->WheelBody();
    mMountWorld = Vector3(mMount).RotateByMatrix33(body.mRotation);
    mAxisWorld = Vector3(mAxis).RotateByMatrix33(body.mRotation);
}

void cWheel::ClearSummary()
{
    mFirstContact = mLastContact = nullptr;
    mContactCount = 0;
    mOnGround = 0;
    mGroundAlignment = -2.0f;
    mGroundDepth = -1.0f;
    mSurface = 0;
    mSurfaceAttribute = 0;
    mSurfaceFactor = 1.0f;
}

void cWheel::Reset()
{
    mSuspension = mSuspensionSpeed = mAngle = mSpin = 0.0f;
    mSpinning = 0;
    mSpinAmount = 0.0f;
    mLocked = 0;
    mLockAmount = 0.0f;
    ClearSummary();
    mPrevSurface = 0;
    UpdateWorldMount();
    mCentre = mPrevCentre = mVehicle->WheelBody().mPosition + mMountWorld;
    mBodyPushOut = Vector3(0, 0, 0);
}

void cWheel::ClearContacts()
{
    mPrevSurface = mSurface;
    ClearSummary();
}

void cWheel::AddContact(cWheelCollInfo* c)
{
    c->mNewer = nullptr;
    c->mOlder = mLastContact;
    if (mLastContact != nullptr)
        mLastContact->mNewer = c;
    else
        mFirstContact = c;
    mLastContact = c;
    ++mContactCount;
}

void cWheel::RemoveContact(cWheelCollInfo* c)
{
    if (c->mOlder != nullptr)
        c->mOlder->mNewer = c->mNewer;
    else
        mFirstContact = c->mNewer;
    if (c->mNewer != nullptr)
        c->mNewer->mOlder = c->mOlder;
    else
        mLastContact = c->mOlder;
    c->mNewer = c->mOlder = nullptr;
    --mContactCount;
}

void cWheel::DropOpposedContacts(bool mergeCoincident)
{
    for (cWheelCollInfo* c = mFirstContact; c != nullptr;)
    {
        cWheelCollInfo* next = c->mNewer;
        bool removed = false;
        for (cWheelCollInfo* d = c->mOlder; d != nullptr;)
        {
            cWheelCollInfo* older = d->mOlder;
            const Vector3 gap = c->mContact.mPoint - d->mContact.mPoint;
            if (Vector3Dot(c->mContact.mNormal, d->mContact.mNormal) < kOpposedNormals)
            {
                if (c->mContact.mPrevDepth > d->mContact.mPrevDepth)
                {
                    RemoveContact(c);
                    removed = true;
                    break;
                }
                RemoveContact(d);
            }
            else if (mergeCoincident && Vector3Dot(gap, gap) < kCoincidentContacts)
            {
                RemoveContact(d);
            }
            d = older;
        }
        c = removed ? next : c->mNewer;
    }
}

void cWheel::ProbeContact(float dt)
{
    UpdateWorldMount();
    const cBody& body = mVehicle->WheelBody();
    if (mOnGround == 0 && mMass != 0.0f)
    {
        const float spring = -mStiffness * mSuspension - mDamping * mSuspensionSpeed;
        mSuspensionSpeed = std::clamp(mSuspensionSpeed + spring / mMass * dt, -mMaxVel, mMaxVel);
        mSuspension = std::clamp(mSuspension + dt * mSuspensionSpeed, mMinPos, mMaxPos);
    }

    float target = 0.0f;
    if (mRadius != 0.0f)
    {
        if (mOnGround != 0)
        {
            const Vector3 pointVelocity = body.mVelocity + Vector3(body.mAngularVelocity).Cross(mMountWorld);
            target = Vector3Dot(pointVelocity, body.mRotation.Row(2)) / mRadius;
        }
        else if (const float ratio = mVehicle->WheelGearRatio(); ratio != 0.0f)
        {
            target = mVehicle->WheelRevs() / (ratio * mRadius) * kRpmToRadiansPerSecond * mVehicle->WheelThrottle();
        }
    }
    mSpin += (target - mSpin) * dt * kSpinFollowRate;
    mAngle = WrapAngle(mAngle + mSpin * dt);

    mPrevCentre = mCentre;
    mCentre = body.mPosition + mMountWorld + mAxisWorld * mSuspension;
}

void cWheel::SaveSnapshot(std::span<uint8_t> out)
{
    if (mSpinning == 0)
        mSpinAmount = 0.0f;
    else if (mSpinAmount == 0.0f)
        mSpinning = 0;
    if (mLocked == 0)
        mLockAmount = 0.0f;
    else if (mLockAmount == 0.0f)
        mLocked = 0;

    cSnapshotWriter w(out.first(kSnapshotSize));
    w.Float(mSuspension);
    w.Float(mSuspensionSpeed);
    w.Float(mAngle);
    w.Float(mSpin);
    w.Float(mSpinAmount);
    w.Float(mLockAmount);
    w.Vector3(mPrevCentre);
}

void cWheel::RestoreSnapshot(std::span<const uint8_t> in, int)
{
    cSnapshotReader r(in.first(kSnapshotSize));
    mSuspension = r.Float();
    mSuspensionSpeed = r.Float();
    mAngle = r.Float();
    mSpin = r.Float();
    mSpinAmount = r.Float();
    mLockAmount = r.Float();
    mPrevCentre = r.Vector3();
    mSpinning = mSpinAmount != 0.0f ? 1 : 0;
    mLocked = mLockAmount != 0.0f ? 1 : 0;
    ClearSummary();
    mPrevSurface = 0;
    UpdateWorldMount();
    mCentre = mVehicle->WheelBody().mPosition + mMountWorld + mAxisWorld * mSuspension;
    mBodyPushOut = Vector3(0, 0, 0);
}

cWheelCollInfo* AllocWheelCollInfo(cBody* body, int32_t wheelIndex, cWheel* wheel, cBody* partner)
{
    if (gWheelContactsHandedOut >= gWheelCollInfoPool.Capacity())
        return nullptr;
    cWheelCollInfo* c = gWheelCollInfoPool.Alloc();
    if (c == nullptr)
        return nullptr;
    c->mContact.mNext = c->mContact.mPrev = nullptr;
    c->mContact.Init();
    c->mContact.mKind = 0;
    c->mContact.mBody = body;
    c->mContact.mPartner = partner;
    c->mWheelIndex = wheelIndex;
    c->mWheel = wheel;
    c->mNewer = c->mOlder = nullptr;
    ++gWheelContactsHandedOut;
    return c;
}

void cWheelCollInfo::SetTrackContact(const Vector3& point, const sTriangleHit& hit, const sCollTriangle& triangle)
{
    // The flags sit at the triangle's end: only a contact reads them.
    const int32_t surface = KnownSurface(triangle.Surface());
    mContact.mPoint = point;
    mContact.mDepth = hit.mDepth;
    mContact.mPrevDepth = hit.mPrevDepth;
    mContact.mNormal = hit.mPlane.mNormal;
    mContact.mPlaneValue = hit.mPlane.mD;
    mContact.mSurface = surface;
    mContact.mSurfaceAttribute = KnownSurfaceAttribute(triangle.SurfaceAttribute());
    mContact.mFriction = PhysicsFrictionScale() * SurfaceRecord(surface).mFriction;
    mContact.mKind = 1;
}

void cWheelCollInfo::Commit()
{
    mWheel->AddContact(this);
    cBody* partner = mContact.mPartner;
    if (partner == nullptr)
        return;
    cBodyCollInfo* mirror = AllocBodyCollInfo(partner, mContact.mBody);
    if (mirror == nullptr)
        return;
    mirror->mPoint = mContact.mPartnerPoint;
    mirror->mPartnerPoint = mContact.mPoint;
    mirror->mNormal = -mContact.mNormal;
    mirror->mPlaneValue = -mContact.mPlaneValue;
    mirror->mDepth = mContact.mDepth;
    mirror->mPrevDepth = mContact.mPrevDepth;
    mirror->mFriction = mContact.mFriction;
    mirror->mRestitution = mContact.mRestitution;
    partner->AddContact(mirror);
}

void ResetWheelCollInfoPool()
{
    gWheelContactsHandedOut = 0;
    gWheelCollInfoPool.Reset();
}

bool SetWheelCollInfoPoolSize(int32_t n)
{
    const bool ok = gWheelCollInfoPool.SetSize(n);
    ResetWheelCollInfoPool();
    return ok;
}
