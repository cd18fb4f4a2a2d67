#include "race/race_rider_crash.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float kKeptSpeed = 0.85f;     ///< Share of the bike's speed the rider takes
constexpr float kWallLineHeight = 0.5f; ///< Above the ground, of the line that finds walls
constexpr float kSteepestWall = 0.7f;   ///< Largest upward part of a normal that still stops the rider
constexpr float kWallClearance = 0.6f;  ///< Kept from a wall, along its normal: the body lies round the origin
constexpr float kWallKeptSpeed = 0.4f;  ///< Share of the speed along the wall kept after meeting it
constexpr float kTurnEase = 3.0f;       ///< Per second: how fast the frame turns to a new way of travel

Vector3 Horizontal(const Vector3& v)
{
    return Vector3(v.x, 0.0f, v.z);
}
} // namespace

void cRiderCrashMotion::Start(const Matrix43& seated, const Vector3& velocity)
{
    sRiderCrashState& s = mState;
    s = sRiderCrashState{};
    s.mPhase = eRiderCrashPhase::Thrown;
    s.mPosition = seated.mTranslation;
    s.mGround = seated.mTranslation.y;
    s.mVelocity = Horizontal(velocity) * kKeptSpeed;
    s.mForward = s.mVelocity.LengthSq() > 0.01f ? s.mVelocity : Horizontal(seated.Row(2));
    if (s.mForward.LengthSq() < 1e-8f)
        s.mForward = Vector3(0.0f, 0.0f, 1.0f);
    s.mForward.NormaliseSafe();
}

void cRiderCrashMotion::Step(float dt, const IRiderGround& ground, const sRiderSupport& support)
{
    sRiderCrashState& s = mState;
    if (s.mPhase == eRiderCrashPhase::None || s.mPhase == eRiderCrashPhase::AtRest)
        return;
    ++s.mSteps;
    s.mSeconds += dt;
    const bool flying = s.mPhase == eRiderCrashPhase::Thrown;
    // Out of the faces the body pressed into, losing the speed into them.
    if (support.mWallPush.LengthSq() > 1e-12f)
    {
        Vector3 out = support.mWallPush;
        out.NormaliseSafe();
        s.mPosition += support.mWallPush;
        const float into = Vector3Dot(s.mVelocity, out);
        if (into < 0.0f)
            s.mVelocity = (s.mVelocity - out * into) * kWallKeptSpeed;
    }
    const float speed = Vector3Length(s.mVelocity);
    const float slower = std::max(0.0f, speed - (flying ? kAirDrag : kSlideFriction) * dt);
    s.mVelocity = speed > 1e-6f ? s.mVelocity * (slower / speed) : Vector3();
    Move(dt, ground);
    Settle(dt, ground, support);
    // The frame turns towards the way it now goes, as a sliding body swings round.
    if (s.mVelocity.LengthSq() > 0.01f)
    {
        Vector3 way = s.mVelocity;
        way.NormaliseSafe();
        s.mForward = s.mForward + (way - s.mForward) * std::min(1.0f, kTurnEase * dt);
        s.mForward.NormaliseSafe();
    }
    if (flying && s.mSeconds >= kFlightSeconds)
        s.mPhase = eRiderCrashPhase::Sliding;
    if (s.mPhase == eRiderCrashPhase::Sliding && slower < kRestSpeed)
    {
        s.mVelocity = Vector3();
        s.mPhase = eRiderCrashPhase::AtRest;
    }
}

void cRiderCrashMotion::Settle(float dt, const IRiderGround& ground, const sRiderSupport& support)
{
    sRiderCrashState& s = mState;
    if (!support.mSpheres)
    {
        s.mLift = 0.0f;
        s.mFallSpeed = 0.0f;
    }
    else if (support.mTouching)
    {
        s.mLift += support.mLift;
        s.mFallSpeed = 0.0f;
        // The tumble's body comes down onto the ground; it does not pull the frame under it.
        if (s.mPhase == eRiderCrashPhase::Thrown)
            s.mLift = std::max(s.mLift, 0.0f);
    }
    else if (s.mPhase == eRiderCrashPhase::Thrown)
    {
        // The tumble carries the body through the air above a frame on the ground: raised by a landing,
        // the frame comes back down to it, never below.
        if (s.mLift > 0.0f)
        {
            s.mFallSpeed -= kGravity * dt;
            s.mLift = std::max(0.0f, s.mLift + s.mFallSpeed * dt);
        }
        else
            s.mFallSpeed = 0.0f;
    }
    else
    {
        s.mFallSpeed -= kGravity * dt;
        s.mLift += s.mFallSpeed * dt;
    }
    if (s.mLift < -kMostSink || s.mLift > kMostLift)
        s.mFallSpeed = 0.0f;
    s.mLift = std::clamp(s.mLift, -kMostSink, kMostLift);
    float height = 0.0f;
    if (ground.GroundHeight(Vector3(s.mPosition.x, s.mGround, s.mPosition.z), height))
        s.mGround = height;
    s.mPosition.y = s.mGround + s.mLift;
}

void cRiderCrashMotion::Move(float dt, const IRiderGround& ground)
{
    sRiderCrashState& s = mState;
    // The line runs a little above the ground, so that the ground itself is not taken for a wall; only
    // steep faces stop the rider.
    const Vector3 lift(0.0f, kWallLineHeight, 0.0f);
    const Vector3 from = s.mPosition + lift;
    const Vector3 step = s.mVelocity * dt;
    float fraction = 1.0f;
    Vector3 normal;
    if (step.LengthSq() > 1e-12f && ground.LineHit(from, from + step, fraction, normal) &&
        std::fabs(normal.y) < kSteepestWall)
    {
        normal = Horizontal(normal);
        normal.NormaliseSafe();
        if (Vector3Dot(normal, step) > 0.0f)
            normal = -normal;
        s.mPosition = from + step * fraction + normal * kWallClearance - lift;
        s.mVelocity = (s.mVelocity - normal * Vector3Dot(s.mVelocity, normal)) * kWallKeptSpeed;
        return;
    }
    s.mPosition += step;
}

Matrix43 cRiderCrashMotion::Frame() const
{
    Matrix43 frame;
    const Vector3 up(0.0f, 1.0f, 0.0f);
    Vector3Cross(frame.Row(0), up, mState.mForward);
    frame.Row(0).NormaliseSafe();
    frame.Row(1) = up;
    frame.Row(2) = mState.mForward;
    frame.mTranslation = mState.mPosition;
    return frame;
}
