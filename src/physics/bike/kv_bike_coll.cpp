// The racing bike's contacts: grip per wheel, the ground frame, the crashed bike's drag and tumble,
// bike knocks, the impact bookkeeping and the crash requests.
#include "physics/bike/bike_crash_tuning.h"
#include "physics/bike/kv_bike.h"
#include "physics/body_contact.h"
#include "physics/surface.h"
#include "physics/world.h"
#include "race/race_bike.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace
{

constexpr int kHumanBikeKind = 2;
constexpr int kComputerBikeKind = 3;
/// Partner kinds 4 to 8 are the track objects.
constexpr int kFirstObjectKind = 4;
constexpr int kLastObjectKind = 8;
constexpr float kMetresPerSecondPerMph = 0.44694445f;

bool IsBikeKind(int kind)
{
    return kind == kHumanBikeKind || kind == kComputerBikeKind;
}

uint32_t FloatBits(float f)
{
    return std::bit_cast<uint32_t>(f);
}

} // namespace

int KvBike::GetKind() const
{
    return mRacer->IsHuman() ? kHumanBikeKind : kComputerBikeKind;
}

void KvBike::AddForceAtPoint(const Vector3& force, const Vector3& point)
{
    if (mCrashed == 0)
        cVehicle::AddForceAtPoint(force, point);
}

void KvBike::RequestCrash(eCrashReason reason, const char*, int)
{
    if (mRacer->IsNetworked() || mCrashed != 0)
        return;
    StartCrash(reason);
}

void KvBike::StartCrash(eCrashReason reason)
{
    if (mCrashed != 0)
        return;
    mCrashed = 1;
    mCrashReason = reason;
    mGearbox.Reset(0);
    mGearbox.SetMode(eGearboxMode::ClutchOpen);
    mGearbox.mHold = 1;
    for (KvBikeWheel* wheel : {&mFrontWheel, &mBackWheel})
    {
        wheel->mSpinning = 0;
        wheel->mLocked = 0;
    }
}

void KvBike::ClearCrash(bool force)
{
    if (mRacer->IsNetworked() && !force)
        return;
    mCrashed = 0;
}

void KvBike::BeginTick()
{
    const float reset[7] = {1.0f, 0, 0, 0, 0, 0, 0};
    std::copy(std::begin(reset), std::end(reset), mImpactValues);
}

float KvBike::ImpactEnergy(float e0, Vector3& arm, const cBody* partner)
{
    const sBikeCrashTuning& t = gBikeCrashTuning;
    if (partner == nullptr)
        return e0 * (mCrashed == 0 ? mStaticImpactScale : t.mCrashCollmagscale.Value());
    const int kind = partner->GetKind();
    if (!IsBikeKind(kind))
        return kind >= kFirstObjectKind && kind <= kLastObjectKind ? e0 * mObjectImpactScale : e0;

    float energy = e0 * mBikeImpactScale;
    arm *= mBikeArmScale;
    const KvBike& other = static_cast<const KvBike&>(*partner);
    if (!other.mRacer->IsAi())
        return energy;
    if (mRacer->IsAi())
    {
        // Two computer riders knock each other without turning and with half the energy.
        arm = Vector3(0, 0, 0);
        return energy * 0.5f;
    }
    return energy;
}

void KvBike::RecordImpactMotion(const Vector3& impulse, const Vector3& point, const cBodyCollInfo* contact)
{
    // The impulse pushes this bike away from what it hit, so its direction is the normal seen from here; the
    // contact's own normal and relative velocity belong to its owner, the partner sees both reversed.
    const float length = std::sqrt(Vector3Dot(impulse, impulse));
    if (length > 0.0f)
        mStrongestImpact.mContactNormal = impulse * (1.0f / length);
    else if (contact != nullptr)
        mStrongestImpact.mContactNormal = contact->mBody == this ? contact->mNormal : contact->mNormal * -1.0f;
    if (contact == nullptr)
        mStrongestImpact.mRelativeVelocity = mVelocity + Vector3(mAngularVelocity).Cross(point);
    else
        mStrongestImpact.mRelativeVelocity =
            contact->mBody == this ? contact->mRelativeVelocity : contact->mRelativeVelocity * -1.0f;
}

void KvBike::ApplyContactImpulse(const Vector3& impulse, const Vector3& point, cBodyCollInfo* contact)
{
    const sBikeCrashTuning& t = gBikeCrashTuning;
    const float e0 = Vector3Dot(impulse, impulse);
    Vector3 arm = point;
    float energy = e0;
    cBody* partner = nullptr;
    if (contact != nullptr)
    {
        partner = contact->mBody != this ? contact->mBody : contact->mPartner;
        arm *= t.mCrashCollposscale.Value();
        energy = ImpactEnergy(e0, arm, partner);
        if (partner != nullptr && IsBikeKind(partner->GetKind()))
        {
            KvBike& other = static_cast<KvBike&>(*partner);
            // The other rider remembers who knocked it.
            if (mRaceBike != nullptr && other.mRaceBike != nullptr && other.mRaceBike->mRider)
                other.mRaceBike->mRider->NoteKnock(*mRaceBike, impulse);
            // A computer rider that leans into a player's leaning bike from the same side knocks the player
            // over.
            const Vector3& up = mRotation.Row(1);
            const Vector3& otherUp = other.mRotation.Row(1);
            if (other.mRacer->IsAi() && !mRacer->IsAi() &&
                std::fabs(mLean) > t.mAiSpecialCaseCrashPlayerLeanAngle.Value() &&
                impulse.x * up.x + impulse.z * up.z > 0.0f &&
                Vector3Dot(mRotation.Row(2), other.mRotation.Row(2)) > 0.9f &&
                up.x * otherUp.x + up.z * otherUp.z > 0.0f)
            {
                other.RequestCrash(eCrashReason::Impact, "physics\\kvbike_coll", 411);
            }
        }
        if (energy <= kCrashImpactEnergy)
            mImpactValues[1] += energy * 0.022248993f;
        else if (std::fabs(impulse.y) < 0.5f)
            RequestCrash(eCrashReason::Impact, "physics\\kvbike_coll", 438);
        else
            mImpactValues[1] += 2.0f * std::fabs(impulse.y);
    }

    if (e0 > mStrongestImpact.mMagnitude * mStrongestImpact.mMagnitude)
    {
        mStrongestImpact.mMagnitude = std::sqrt(e0);
        mStrongestImpact.mPartnerKind = partner != nullptr ? partner->GetKind() : 0;
        mStrongestImpact.mSurface = contact != nullptr ? contact->mSurface : 0;
        mStrongestImpact.mPoint = point + mPosition;
        mStrongestImpact.mNormal =
            contact != nullptr ? Vector4(contact->mNormal, contact->mPlaneValue) : Vector4(0.0f, 1.0f, 0.0f, 0.0f);
        mStrongestImpact.mImpulse = impulse;
        RecordImpactMotion(impulse, point, contact);
    }

    // The shake's size comes from bits of the body's own state, so that replays repeat it.
    float sign = mJitter > 0.0f ? 1.0f : -1.0f;
    if (mJitter == 0.0f)
        sign = (FloatBits(e0) & 1u) != 0 ? -1.0f : 1.0f;
    const float step = static_cast<float>((FloatBits(mPosition.x) & 3u) + 1u);
    mJitter += step * sign * 0.25f * t.mJitterCollAmount.Value() * e0 * 0.14916097f;
    mJitter = std::clamp(mJitter, -t.mJitterCollMax.Value(), t.mJitterCollMax.Value());

    cVehicle::ApplyContactImpulse(impulse, arm, contact);
}

float RainyGripFactor(const sKvBikeRacer& racer)
{
    if (!racer.mWetWeather)
        return 1.0f;
    const sBikeCrashTuning& t = gBikeCrashTuning;
    return t.mRainyFrictionFactor.Value() +
           (t.mRainySimFrictionFactor.Value() - t.mRainyFrictionFactor.Value()) * racer.mSimHandling;
}

void KvBike::MeasureWheelGrip(float h, Vector3& normalSum)
{
    const sBikeCrashTuning& t = gBikeCrashTuning;
    const sKvBikeRacer& racer = *mRacer;
    mSurfaceGrip = 1.0f;
    mSurfaceDrag = 0.0f;
    mContactCount = 0;
    mFrontContactCount = 0;
    for (int w = 0; w < 2; ++w)
    {
        KvBikeWheel& wheel = Wheel(w);
        mWheelGrip[w] = 1.0f;
        wheel.Step(h);
        if (wheel.mOnGround == 0)
            continue;
        ++mContactCount;
        if (w == 0)
            ++mFrontContactCount;
        normalSum += wheel.mGroundNormal;
        const float f = wheel.mGroundFriction;
        float g = 1.0f - (1.0f - f) * (racer.mSimOffroad * t.mSimOffroadEffect.Value() + 1.0f);
        g = std::min(g, 1.0f - racer.mSimHandling * t.mSimHandlingEffect.Value());
        if (racer.mWetWeather)
            g *= RainyGripFactor(racer);
        g = std::max(g, t.mSimOffroadMinFriction.Value());
        // Stiff suspension grips better at speed (from 100 mph) and worse below.
        const float s = std::min(mSpeed * 0.022374146f - 1.0f, 1.0f);
        const float suspension = w == 0 ? racer.mSuspensionFront : racer.mSuspensionRear;
        g *= s * t.mWexelSuspensionEffect.Value() * suspension + 1.0f;
        mWheelGrip[w] = g;
        mSurfaceGrip *= f;
        mSurfaceDrag = std::max(mSurfaceDrag, wheel.mSurfaceFactor);
    }
}

void KvBike::BuildGroundFrame(const Vector3& normalSum)
{
    if (mContactCount < 1)
        return;
    if (Vector3Length(normalSum) <= 1e-6f)
    {
        mContactCount = 0;
        return;
    }
    Vector3 n = normalSum;
    n.Normalise();
    const Vector3& forward = mRotation.Row(2);
    Vector3 f = forward - n * Vector3Dot(forward, n);
    if (Vector3Length(f) < 1e-6f)
    {
        // Pointing straight into or out of the ground: the up axis gives the direction.
        const Vector3& up = mRotation.Row(1);
        f = up - n * Vector3Dot(up, n);
        if (Vector3Dot(forward, n) <= 0.0f)
        {
            mContactCount = 0;
            return;
        }
        f = -f;
    }
    f.Normalise();
    mGroundNormal = n;
    mGroundForward = f;
    mGroundSide = Vector3(n).Cross(f);
    mGroundVelocity = Vector3(Vector3Dot(mVelocity, mGroundSide), Vector3Dot(mVelocity, n), Vector3Dot(mVelocity, f));
    mGroundSpin = Vector3(Vector3Dot(mAngularVelocity, mGroundSide), Vector3Dot(mAngularVelocity, n),
                          Vector3Dot(mAngularVelocity, f));
}

void KvBike::DragCrashedBike()
{
    const sBikeCrashTuning& t = gBikeCrashTuning;
    mContactCount = 0;
    float drag = 0.1f;
    for (cBodyCollInfo* c = mContactHead; c != nullptr; c = c->mNext)
    {
        if (c->mPartner != nullptr)
            continue;
        c->mRestitution = 0.0f;
        ++mContactCount;
        drag = std::max(drag, PhysicsDragScale() * SurfaceRecord(c->mSurface).mDrag);
    }
    if (mContactCount == 0)
        return;
    Vector3 horizontal(mVelocity.x, 0.0f, mVelocity.z);
    if (horizontal.x != 0.0f || horizontal.z != 0.0f)
        horizontal.Normalise();
    const float k = std::min(std::sqrt(drag) * t.mCrashDrag.Value(), t.mCrashDragMax.Value());
    mForce -= horizontal * k;
    mAngularMomentum.y *= t.mCrashAngmomDamping.Value();
    const float speed = Vector3Length(mVelocity);
    if (speed * speed > t.mCrashMaxvel.Value() * kMetresPerSecondPerMph)
    {
        drag = std::min(drag, 25.0f);
        mTorque += Vector3(-mVelocity.z, 0.0f, mVelocity.x) * (t.mCrashTumble.Value() * drag);
        mForce.y += std::min(speed * t.mCrashUpforce.Value(), t.mCrashUpforcemax.Value());
        mForce -= horizontal * t.mCrashExtradrag.Value();
    }
}

void KvBike::SoftenBikeKnocks()
{
    const float share = gBikeCrashTuning.mSimDampAngMomInAibikePlayerbikeCollisions.Value();
    for (cBodyCollInfo* c = mContactHead; c != nullptr; c = c->mNext)
    {
        if (c->mPartner == nullptr || !IsBikeKind(c->mPartner->GetKind()))
            continue;
        c->mRestitution = 0.0f;
        if (c->mPartner->GetKind() == kComputerBikeKind && GetKind() == kHumanBikeKind && mCrashed == 0)
            mAngularMomentum *= std::clamp((1.0f - share) * mRacer->mSimCollision + share, 0.0f, 1.0f);
    }
}

void KvBike::PruneContacts(float h)
{
    Vector3 normalSum(0, 0, 0);
    MeasureWheelGrip(h, normalSum);
    BuildGroundFrame(normalSum);
    if (mCrashed != 0)
        DragCrashedBike();
    SoftenBikeKnocks();
    cVehicle::PruneContacts(h);
}
