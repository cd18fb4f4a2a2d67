#include "race/rider_draw/rider_crash_motion.h"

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
    mPhase = eRiderCrashPhase::Thrown;
    mSteps = 0;
    mSeconds = 0.0f;
    mPosition = seated.mTranslation;
    mVelocity = Horizontal(velocity) * kKeptSpeed;
    mForward = mVelocity.LengthSq() > 0.01f ? mVelocity : Horizontal(seated.Row(2));
    if (mForward.LengthSq() < 1e-8f)
        mForward = Vector3(0.0f, 0.0f, 1.0f);
    mForward.NormaliseSafe();
}

void cRiderCrashMotion::Step(float dt, const IRiderGround& ground)
{
    if (mPhase == eRiderCrashPhase::None || mPhase == eRiderCrashPhase::AtRest)
        return;
    ++mSteps;
    mSeconds += dt;
    const bool flying = mPhase == eRiderCrashPhase::Thrown;
    const float speed = Vector3Length(mVelocity);
    const float slower = std::max(0.0f, speed - (flying ? kAirDrag : kSlideFriction) * dt);
    mVelocity = speed > 1e-6f ? mVelocity * (slower / speed) : Vector3();
    Move(dt, ground);
    float height = 0.0f;
    if (ground.GroundHeight(mPosition, height))
        mPosition.y = height;
    // The frame turns towards the way it now goes, as a sliding body swings round.
    if (mVelocity.LengthSq() > 0.01f)
    {
        Vector3 way = mVelocity;
        way.NormaliseSafe();
        mForward = mForward + (way - mForward) * std::min(1.0f, kTurnEase * dt);
        mForward.NormaliseSafe();
    }
    if (flying && mSeconds >= kFlightSeconds)
        mPhase = eRiderCrashPhase::Sliding;
    if (mPhase == eRiderCrashPhase::Sliding && slower < kRestSpeed)
    {
        mVelocity = Vector3();
        mPhase = eRiderCrashPhase::AtRest;
    }
}

void cRiderCrashMotion::Move(float dt, const IRiderGround& ground)
{
    // The line runs a little above the ground, so that the ground itself is not taken for a wall; only
    // steep faces stop the rider.
    const Vector3 lift(0.0f, kWallLineHeight, 0.0f);
    const Vector3 from = mPosition + lift;
    const Vector3 step = mVelocity * dt;
    float fraction = 1.0f;
    Vector3 normal;
    if (step.LengthSq() > 1e-12f && ground.LineHit(from, from + step, fraction, normal) &&
        std::fabs(normal.y) < kSteepestWall)
    {
        normal = Horizontal(normal);
        normal.NormaliseSafe();
        if (Vector3Dot(normal, step) > 0.0f)
            normal = -normal;
        mPosition = from + step * fraction + normal * kWallClearance - lift;
        mVelocity = (mVelocity - normal * Vector3Dot(mVelocity, normal)) * kWallKeptSpeed;
        return;
    }
    mPosition += step;
}

Matrix43 cRiderCrashMotion::Frame() const
{
    Matrix43 frame;
    const Vector3 up(0.0f, 1.0f, 0.0f);
    Vector3Cross(frame.Row(0), up, mForward);
    frame.Row(0).NormaliseSafe();
    frame.Row(1) = up;
    frame.Row(2) = mForward;
    frame.mTranslation = mPosition;
    return frame;
}
