#include "physics/body_contact.h"

#include "physics/body.h"
#include "physics/fast_pool.h"

#include <algorithm>
#include <cmath>

namespace
{

cFastPool<cBodyCollInfo> gBodyCollInfoPool;
int32_t gHandedOut = 0;   ///< Contacts handed out this sub-step
int32_t gWithPartner = 0; ///< Of those, the ones with a partner

/// cos 95 degrees: two partnerless contacts whose normals are further apart hold the body from opposite sides.
constexpr float kOpposedNormals = -0.087155744f;
constexpr int kMaxResolvePasses = 4;
/// Another pass follows while a contact still closes faster than this (metres per second).
constexpr float kClosingSpeedLimit = 0.01f;
constexpr float kTinyDenominator = 1e-6f;
constexpr float kFrictionGain = 10.0f;
constexpr float kFrictionLimit = 40.0f; ///< Times the body's mass

Vector3 PointVelocity(const cBody& body, const Vector3& point)
{
    return body.mVelocity + Vector3(body.mAngularVelocity).Cross(point);
}

/// The angular part of an impulse denominator at a point.
float AngularTerm(const cBody& body, const Vector3& point, const Vector3& normal)
{
    Vector3 turn = Vector3(point).Cross(normal);
    turn.RotateByMatrix33(body.mWorldInverseInertia);
    return Vector3Dot(normal, turn.Cross(point));
}

} // namespace

void cBodyCollInfo::Init()
{
    mSurface = 0;
    mSurfaceAttribute = 0;
    mFriction = 0.0f;
    mRestitution = 0.0f;
    mAccumulatedImpulse = 0.0f;
    mFactor = 1.0f;
}

cBodyCollInfo* AllocBodyCollInfo(cBody* body, cBody* partner)
{
    if (gHandedOut + gWithPartner >= gBodyCollInfoPool.Capacity())
        return nullptr;
    cBodyCollInfo* c = gBodyCollInfoPool.Alloc();
    if (c == nullptr)
        return nullptr;
    c->mBody = body;
    c->mPartner = partner;
    c->mNext = c->mPrev = nullptr;
    c->Init();
    c->mKind = 0;
    ++gHandedOut;
    if (partner != nullptr)
        ++gWithPartner;
    return c;
}

void cBodyCollInfo::Commit()
{
    mBody->AddContact(this);
    if (mPartner == nullptr)
        return;
    cBodyCollInfo* mirror = AllocBodyCollInfo(mPartner, mBody);
    if (mirror == nullptr)
        return;
    mirror->mPoint = mPartnerPoint;
    mirror->mPartnerPoint = mPoint;
    mirror->mNormal = -mNormal;
    mirror->mPlaneValue = -mPlaneValue;
    mirror->mDepth = mDepth;
    mirror->mPrevDepth = mPrevDepth;
    mirror->mFriction = mFriction;
    mirror->mRestitution = mRestitution;
    mPartner->AddContact(mirror);
}

void cBodyCollInfo::UpdateRelativeVelocity()
{
    mRelativeVelocity = PointVelocity(*mBody, mPoint);
    if (mPartner != nullptr)
        mRelativeVelocity -= PointVelocity(*mPartner, mPartnerPoint);
    mNormalSpeed = Vector3Dot(mRelativeVelocity, mNormal);
    mUpAlignment = Vector3Dot(mNormal, mBody->mRotation.Row(1));
}

void ResetBodyCollInfoPool()
{
    gBodyCollInfoPool.Reset();
    gHandedOut = 0;
    gWithPartner = 0;
}

bool SetBodyCollInfoPoolSize(int32_t n)
{
    const bool ok = gBodyCollInfoPool.SetSize(n);
    gHandedOut = 0;
    gWithPartner = 0;
    return ok;
}

int32_t BodyCollInfoPoolCapacity()
{
    return gBodyCollInfoPool.Capacity();
}

void cBody::AddContact(cBodyCollInfo* c)
{
    c->mNext = nullptr;
    c->mPrev = mContactTail;
    if (mContactTail != nullptr)
        mContactTail->mNext = c;
    else
        mContactHead = c;
    mContactTail = c;
    ++mContactCount;
}

void cBody::RemoveContact(cBodyCollInfo* c)
{
    if (c->mPrev != nullptr)
        c->mPrev->mNext = c->mNext;
    else
        mContactHead = c->mNext;
    if (c->mNext != nullptr)
        c->mNext->mPrev = c->mPrev;
    else
        mContactTail = c->mPrev;
    c->mNext = c->mPrev = nullptr;
    --mContactCount;
}

float cBody::ImpulseAgainstWorld(const Vector3& point, const Vector3& normal, float targetChange) const
{
    const float denominator = mInverseMass + AngularTerm(*this, point, normal);
    return std::fabs(denominator) <= kTinyDenominator ? 0.0f : targetChange / denominator;
}

float cBody::ImpulseAgainstBody(const Vector3& point, const cBody& partner, const Vector3& partnerPoint,
                                const Vector3& normal, float targetChange) const
{
    const float denominator = mInverseMass + partner.mInverseMass + AngularTerm(*this, point, normal) +
                              AngularTerm(partner, partnerPoint, normal);
    return std::fabs(denominator) <= kTinyDenominator ? 0.0f : targetChange / denominator;
}

namespace
{

bool PointsClose(const Vector3& a, const Vector3& b, float distance)
{
    return std::fabs(a.x - b.x) < distance && std::fabs(a.y - b.y) < distance && std::fabs(a.z - b.z) < distance;
}

} // namespace

void cBody::PruneContacts(float h)
{
    cBodyCollInfo* p = mContactHead;
    while (p != nullptr)
    {
        cBodyCollInfo* next = p->mNext;
        p->UpdateRelativeVelocity();
        if (p->mNormalSpeed > 0.0f)
        {
            RemoveContact(p);
            p = next;
            continue;
        }
        if (p->mPartner != nullptr && p->mPartner->mInverseMass != 0.0f)
        {
            if (IsAsleep() && !p->mPartner->IsAsleep())
                Wake();
            if (!IsAsleep())
                p->mPartner->Wake();
            if (!IsAsleep())
                ++mDynamicContactCount;
        }
        else
        {
            ++mStaticContactCount;
        }

        // Duplicates: of two opposed faces keep the one the body was less deep into at the start of its
        // motion; of two close points keep the deeper.
        bool removedP = false;
        cBodyCollInfo* q = next;
        while (q != nullptr)
        {
            cBodyCollInfo* qNext = q->mNext;
            if (p->mPartner == nullptr && q->mPartner == nullptr &&
                Vector3Dot(p->mNormal, q->mNormal) < kOpposedNormals)
            {
                if (p->mPrevDepth > q->mPrevDepth)
                    removedP = true;
                else
                    RemoveContact(q);
            }
            else if (mKeepCloseContacts == 0 && PointsClose(p->mPoint, q->mPoint, mCloseCollision))
            {
                if (p->mDepth > q->mDepth)
                    RemoveContact(q);
                else
                    removedP = true;
            }
            if (removedP)
                break;
            q = qNext;
        }
        // The successor may itself have gone as a duplicate.
        next = p->mNext;
        if (removedP)
            RemoveContact(p);
        p = next;
    }

    if (mContactCount < mMinDeactivateCollisions)
        mSparseContactTime += h;
    else
        mSparseContactTime = 0.0f;
    UpdateRest(h);
}

bool cBody::ResolvePass(bool firstPass)
{
    for (cBodyCollInfo* c = mContactHead; c != nullptr; c = c->mNext)
    {
        cBody* partner = c->mPartner;
        if (firstPass)
        {
            if (mInverseMass == 0.0f)
            {
                if (partner != nullptr)
                    partner->AddPushOut(c->mNormal * -c->mDepth, c->mPartnerPoint);
            }
            else if (partner != nullptr && partner->mInverseMass != 0.0f)
            {
                // Two movable bodies are pushed apart sideways only, in inverse proportion to their masses.
                const float s = std::sqrt(c->mNormal.x * c->mNormal.x + c->mNormal.z * c->mNormal.z);
                if (s > 0.0f)
                {
                    const Vector3 d(s * c->mNormal.x, 0.0f, s * c->mNormal.z);
                    const float total = mMass + partner->mMass;
                    AddPushOut(d * (c->mDepth * partner->mMass / total), c->mPoint);
                    partner->AddPushOut(d * (-c->mDepth * mMass / total), c->mPartnerPoint);
                }
            }
            else
            {
                AddPushOut(c->mNormal * c->mDepth, c->mPoint);
            }
        }

        c->UpdateRelativeVelocity();
        // A contact that does not touch yet (within the detection tolerance) only stops the closing: a
        // bounce there would lift a resting body a little further every sub-step.
        const float restitution = c->mDepth > 0.0f ? c->mRestitution : 0.0f;
        const float target = -(1.0f + restitution) * c->mNormalSpeed;
        float j = 0.0f;
        if (partner == nullptr)
        {
            j = ImpulseAgainstWorld(c->mPoint, c->mNormal, target);
            ApplyContactImpulse(c->mNormal * j, c->mPoint, c);
        }
        else if (firstPass)
        {
            j = ImpulseAgainstBody(c->mPoint, *partner, c->mPartnerPoint, c->mNormal, target);
            ApplyContactImpulse(c->mNormal * j, c->mPoint, c);
            partner->ApplyContactImpulse(c->mNormal * -j, c->mPartnerPoint, c);
        }
        c->mAccumulatedImpulse += j;
    }

    bool closing = false;
    for (cBodyCollInfo* c = mContactHead; c != nullptr; c = c->mNext)
    {
        c->UpdateRelativeVelocity();
        if (c->mNormalSpeed < -kClosingSpeedLimit)
            closing = true;
    }
    return closing;
}

void cBody::ApplyContactFriction()
{
    const float limit = kFrictionLimit * mMass;
    for (cBodyCollInfo* c = mContactHead; c != nullptr; c = c->mNext)
    {
        if (c->mAccumulatedImpulse <= 0.0f || c->mFriction <= 0.0f)
            continue;
        const Vector3 tangent = c->mRelativeVelocity - c->mNormal * c->mNormalSpeed;
        const float squared = Vector3Dot(tangent, tangent);
        if (squared < 0.0001f)
            continue;
        const float speed = std::sqrt(squared);
        const float magnitude =
            std::clamp(-kFrictionGain * speed * c->mAccumulatedImpulse * c->mFriction, -limit, limit);
        AddForceAtPoint(tangent * (magnitude / speed), c->mPoint);
    }
}

void cBody::ResolveContacts(float)
{
    if (mContactHead == nullptr || IsAsleep())
        return;
    for (int pass = 0; pass < kMaxResolvePasses; ++pass)
    {
        if (!ResolvePass(pass == 0))
            break;
    }
    ApplyContactFriction();
}
