// The racing bike's integration step: rest, the crashed bike's limits, the drivetrain and wheels, and the
// crash limits of slide, spin, attitude and riding against a wall.
#include "physics/bike/bike_motion_tuning.h"
#include "physics/bike/bike_telemetry.h"
#include "physics/bike/kv_bike.h"
#include "physics/body_contact.h"
#include "physics/world.h"
#include "race/race_bike.h"

#include <algorithm>
#include <cmath>

namespace
{

constexpr float kMetresPerSecond = 0.44694445f;
/// sin 15 degrees: the least uprightness before the bike counts as tipped over.
constexpr float kUprightLimit = 0.258819f;
constexpr float kQuietSpeed = 0.4f;
constexpr float kQuietSuspensionSpeed = 1.25f;
/// Seconds of riding along a wall, pressed against it, before the bike goes down. A bike that glances off
/// leaves the wall well within it; one kept against it by its lean or the throttle scrapes along and falls.
constexpr float kWallRideTime = 1.0f;
/// Metres per second along a wall's face above which touching it is riding along it.
constexpr float kWallSlideSpeed = 2.0f;
/// A contact normal flatter than this is a wall, not the ground.
constexpr float kWallNormalY = 0.5f;

} // namespace

bool KvBike::IsQuiet() const
{
    const float speed = Vector3Length(mVelocity);
    const float spin = Vector3Length(mAngularVelocity);
    const bool suspensionStill = std::fabs(mFrontWheel.mSuspensionSpeed) < kQuietSuspensionSpeed &&
                                 std::fabs(mBackWheel.mSuspensionSpeed) < kQuietSuspensionSpeed;
    if (mCrashed != 0)
        return (IsAsleep() || mContactCount > 1) && mContactHead == nullptr && speed < kQuietSpeed && spin < 0.02f &&
               suspensionStill;
    const bool moving = !mRacer->mRaceStarted || mContactCount < 2 || mContactHead != nullptr ||
                        (mThrottle != 0.0f && mGearbox.mMode != eGearboxMode::ClutchOpen) ||
                        (mGearbox.mMode == eGearboxMode::Reverse && mBrake > 0.0f) || mSteer != 0.0f ||
                        speed >= kQuietSpeed || spin >= 0.2f || !suspensionStill;
    return !moving;
}

void KvBike::CheckCrashLimits(float dt)
{
    // Time riding along a wall builds up while the bike scrapes it and is forgotten as fast while it does
    // not, so that a bike bouncing along a wall still goes down; one merely stopped against it stays up.
    Vector3 wall;
    if (TouchesAWall(wall) && Vector3Length(mVelocity - wall * Vector3Dot(mVelocity, wall)) > kWallSlideSpeed)
        mWallTimer += dt;
    else
        mWallTimer = std::max(0.0f, mWallTimer - dt);
    if (mWallTimer > kWallRideTime)
    {
        mWallTimer = 0.0f;
        RequestCrash(eCrashReason::Limits, "physics\\kvbike_misc", 245);
    }

    const Vector3& up = mRotation.Row(1);
    if (mContactCount == 0)
    {
        if (mContactHead != nullptr)
        {
            if (up.y >= kUprightLimit)
                mImpactValues[4] += up.y / kUprightLimit;
            else
                RequestCrash(eCrashReason::UpsideDownInAir, "physics\\kvbike_misc", 255);
        }
        return;
    }
    const float upright = Vector3Dot(up, mGroundNormal);
    if (upright >= kUprightLimit)
        mImpactValues[5] += kUprightLimit / upright;
    else
        RequestCrash(eCrashReason::TippedOver, "physics\\kvbike_misc", 202);

    bool slidingOrSpinning = false;
    if (std::fabs(mGroundVelocity.x) > mCrashMaxSlideVel * kMetresPerSecond)
    {
        slidingOrSpinning = true;
        mSlideTimer += dt;
        if (mSlideTimer <= mCrashSlideTime && mCrashSlideTime > 0.0f)
        {
            mImpactValues[2] += mSlideTimer / mCrashSlideTime;
        }
        else
        {
            mSlideTimer = 0.0f;
            RequestCrash(eCrashReason::Limits, "physics\\kvbike_misc", 215);
        }
    }
    if (mSpeed < -1.0f && mGearbox.mMode != eGearboxMode::Reverse)
        RequestCrash(eCrashReason::Limits, "physics\\kvbike_misc", 223);
    if (std::fabs(mGroundSpin.y) > 0.6f * mCrashMaxAngVel)
    {
        slidingOrSpinning = true;
        mSlideTimer += 4.0f * dt;
        if (mSlideTimer > mCrashSlideTime)
        {
            mSlideTimer = 0.0f;
            RequestCrash(eCrashReason::Limits, "physics\\kvbike_misc", 233);
        }
    }
    const float roll = std::fabs(mGroundSpin.z);
    if (roll <= mCrashMaxAngVel && mCrashMaxAngVel > 0.0f)
        mImpactValues[3] += roll / mCrashMaxAngVel;
    else
        RequestCrash(eCrashReason::RollRate, "physics\\kvbike_misc", 239);
    if (!slidingOrSpinning)
        mSlideTimer = 0.0f;
}

bool KvBike::TouchesAWall(Vector3& normal) const
{
    for (const cBodyCollInfo* c = mContactHead; c != nullptr; c = c->mNext)
    {
        if (c->mPartner == nullptr && std::fabs(c->mNormal.y) < kWallNormalY)
        {
            normal = c->mNormal;
            return true;
        }
    }
    for (const KvBikeWheel* wheel : {&mFrontWheel, &mBackWheel})
    {
        for (const cWheelCollInfo* c = wheel->mFirstContact; c != nullptr; c = c->mNewer)
        {
            if (c->mContact.mPartner == nullptr && std::fabs(c->mContact.mNormal.y) < kWallNormalY)
            {
                normal = c->mContact.mNormal;
                return true;
            }
        }
    }
    return false;
}

void KvBike::Integrate(float h)
{
    if (IsAsleep())
        return;
    const sEffectRace race = EffectRace();
    mEffects.StepEffects(*this, race, h);
    if (IsQuiet())
    {
        mMomentum = Vector3(0, 0, 0);
        mAngularMomentum = Vector3(0, 0, 0);
        ApplyImpulses();
    }
    if (mCrashed != 0)
    {
        const float maxSpin = gBikeMotionTuning.mCrashAngmomMax.Value();
        const float spin = Vector3Length(mAngularMomentum);
        if (spin > maxSpin && spin > 0.0f)
            mAngularMomentum *= maxSpin / spin;
        const float rise = -PhysicsGravity().y * mAirGravScale;
        if (mVelocity.y > 0.0f && mVelocity.y * mVelocity.y > rise)
            mMomentum.y *= std::sqrt(rise) / mVelocity.y;
    }
    else if (mFallState != 0)
    {
        mAngularMomentum.y *= 0.9f;
        mTorque.y = 0.0f;
    }

    mFrontWheel.mBodyPushOut = mPushOut;
    mBackWheel.mBodyPushOut = mPushOut;
    mEffects.StepTrackers(*this, race, h);
    cVehicle::Integrate(h);
    mGearbox.Update(mEngine.mRevs, mSpeed, h);
    mEngine.Update(h);
    mEngineTemp =
        StepEngineTemp(mEngineTemp, mEngineTempTuning, mEngine.mRevs, mRiderPos, mThrottle, mMisfireTicks != 0);
    mFrontWheel.ProbeContact(h);
    mBackWheel.ProbeContact(h);

    CheckCrashLimits(h);
    const float along = mGroundForward.x * mVelocity.x + mGroundForward.z * mVelocity.z;
    mDistance += std::min(along, mCrashMaxBumpVel * kMetresPerSecond) * h;
    mPrevThrottleTarget = mThrottleTarget;
    if (RecordsBikePerformance(*this))
        RecordBikePerformance(*this);

    const sBikeMotionTuning& t = gBikeMotionTuning;
    mJitter *= t.mJitterFadeout.Value();
    const float step = t.mJitterDecrement.Value();
    mJitter = std::fabs(mJitter) <= step ? 0.0f : mJitter - std::copysign(step, mJitter);
}

sEffectRace KvBike::EffectRace() const
{
    sEffectRace race;
    if (mRaceBike == nullptr)
        return race;
    const cRaceBike& bike = *mRaceBike;
    race.mInRace = true;
    race.mOffTrack = bike.mProgress.mOffTrack;
    race.mInPitLane = bike.mWheels.mInPitLane;
    race.mFirstOnGrid = mRacer->mGridIndex == 0;
    race.mSpline = &bike.mTracker.Spline();
    race.mSplinePoint = bike.mTracker.Node();
    race.mPosition = bike.mPose.mPosition;
    race.mTravel = mVelocity;
    race.mSpeed = bike.mPose.mSpeedMph;
    return race;
}
