#include "race/rider_draw/rider_crash_motion.h"

#include "anim/rider/rider_pose.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float kKickUp = 3.5f;       ///< Units a second added upwards as the rider leaves the seat
constexpr float kKeptSpeed = 0.85f;   ///< Share of the bike's speed the rider takes
constexpr float kSpinPerSpeed = 0.2f; ///< Radians a second of tumble for each unit a second of speed
constexpr float kMaxSpin = 9.0f;
constexpr float kBounce = 0.3f;         ///< Share of the falling speed a landing gives back
constexpr float kBounceFrom = 5.0f;     ///< Falling speed from which a landing bounces
constexpr float kLyingEase = 6.0f;      ///< Per second: how fast a sliding rider settles flat
constexpr float kWallLineHeight = 0.3f; ///< Above the pelvis, of the line that finds walls
constexpr float kSteepestWall = 0.7f;   ///< Largest upward part of a normal that still stops the rider
constexpr float kWallClearance = 0.25f; ///< Kept from a wall, along its normal
constexpr float kWallKeptSpeed = 0.4f;  ///< Share of the speed along the wall kept after meeting it

Vector4 QuatOf(const Matrix33& m)
{
    Vector4 q;
    q.QuatFromMatrix33(m);
    return q;
}

Vector3 Horizontal(const Vector3& v)
{
    return Vector3(v.x, 0.0f, v.z);
}
} // namespace

void cRiderCrashMotion::Start(const Matrix43& seated, const Vector3& velocity, const Vector3& pelvis)
{
    mPhase = eRiderCrashPhase::Thrown;
    mSteps = 0;
    mPelvisRest = pelvis;
    Matrix43TransformPoint(mPosition, pelvis, seated);
    mVelocity = velocity * kKeptSpeed + Vector3(0.0f, kKickUp, 0.0f);
    mOrientation = QuatOf(seated);
    mOrientation.NormaliseSafe();
    // Head over heels about the bike's side, forwards.
    mSpinAxis = Horizontal(seated.Row(0));
    if (mSpinAxis.LengthSq() < 1e-6f)
        mSpinAxis = Vector3(1.0f, 0.0f, 0.0f);
    mSpinAxis.NormaliseSafe();
    mSpinRate = std::min(kMaxSpin, Vector3Length(velocity) * kSpinPerSpeed);
    mSlideDirection = Horizontal(velocity);
    if (mSlideDirection.LengthSq() < 1e-6f)
        mSlideDirection = Horizontal(seated.Row(2));
    mSlideDirection.NormaliseSafe();
}

void cRiderCrashMotion::Step(float dt, const IRiderGround& ground)
{
    if (mPhase == eRiderCrashPhase::None || mPhase == eRiderCrashPhase::AtRest)
        return;
    ++mSteps;
    float groundHeight = -1e30f;
    const bool hasGround = ground.GroundHeight(mPosition, groundHeight);
    if (mPhase == eRiderCrashPhase::Thrown)
    {
        mVelocity.y -= kGravity * dt;
        Move(dt, ground);
        Matrix33 turn;
        turn.SetAxisAngle(mSpinAxis, mSpinRate * dt);
        Matrix33 now;
        now.SetFromQuat(mOrientation);
        Matrix33Multiply(now, now, turn);
        mOrientation = QuatOf(now);
        mOrientation.NormaliseSafe();
        if (hasGround && mPosition.y <= groundHeight + kLyingHeight && mVelocity.y < 0.0f)
            Land(groundHeight);
        return;
    }

    // Sliding: friction against the ground's horizontal motion, the body settling flat.
    Vector3 flat = Horizontal(mVelocity);
    const float speed = Vector3Length(flat);
    const float slower = std::max(0.0f, speed - kSlideFriction * dt);
    if (speed > 1e-6f)
    {
        mSlideDirection = flat * (1.0f / speed);
        flat = mSlideDirection * slower;
    }
    mVelocity = flat;
    Move(dt, ground);
    if (hasGround)
        mPosition.y = groundHeight + kLyingHeight;
    EaseToLying(dt);
    if (slower < kRestSpeed)
    {
        mVelocity = Vector3();
        mPhase = eRiderCrashPhase::AtRest;
    }
}

void cRiderCrashMotion::Move(float dt, const IRiderGround& ground)
{
    // The line runs a little above the pelvis, so that the ground the rider slides on is not taken for a
    // wall; only steep faces stop it.
    const Vector3 lift(0.0f, kWallLineHeight, 0.0f);
    const Vector3 from = mPosition + lift;
    const Vector3 step = mVelocity * dt;
    float fraction = 1.0f;
    Vector3 normal;
    if (step.LengthSq() > 1e-12f && ground.LineHit(from, from + step, fraction, normal) &&
        std::fabs(normal.y) < kSteepestWall)
    {
        if (Vector3Dot(normal, step) > 0.0f)
            normal = -normal;
        mPosition = from + step * fraction + normal * kWallClearance - lift;
        mVelocity = (mVelocity - normal * Vector3Dot(mVelocity, normal)) * kWallKeptSpeed;
        mSpinRate *= kWallKeptSpeed;
        return;
    }
    mPosition += step;
}

void cRiderCrashMotion::Land(float ground)
{
    mPosition.y = ground + kLyingHeight;
    if (-mVelocity.y > kBounceFrom)
    {
        mVelocity.y = -mVelocity.y * kBounce;
        mSpinRate *= 0.5f;
        return;
    }
    mVelocity.y = 0.0f;
    mPhase = eRiderCrashPhase::Sliding;
}

void cRiderCrashMotion::EaseToLying(float dt)
{
    // On the back, feet first: the head points back along the slide and the chest at the sky.
    Matrix33 lying;
    lying.Row(1) = -mSlideDirection;
    lying.Row(2) = Vector3(0.0f, 1.0f, 0.0f);
    Vector3Cross(lying.Row(0), lying.Row(1), lying.Row(2));
    Vector4 eased;
    RiderSlerp(eased, mOrientation, QuatOf(lying), std::min(1.0f, kLyingEase * dt));
    mOrientation = eased;
}

Matrix43 cRiderCrashMotion::Frame() const
{
    Matrix43 frame;
    frame.SetRotationFromQuat(mOrientation);
    Vector3 pelvis;
    Matrix33Transform(pelvis, mPelvisRest, frame);
    frame.mTranslation = mPosition - pelvis;
    return frame;
}
