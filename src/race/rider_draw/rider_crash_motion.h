#pragma once
// Where a rider thrown off in a crash goes: flung from the seat with the bike's speed and a kick up, turning
// head over heels through the air, then sliding along the ground on the back, feet first, until friction
// stops it. Walls and barriers stop it too. It moves the rider's pelvis; the rider's pose comes from its
// clips.
//
// Only the drawing follows it: the race never reads it, so the crash looks the same on every run and in the
// replays, which re-run the bikes.
#include "core/maths/matrix43.h"
#include "core/maths/vector3.h"
#include "core/maths/vector4.h"

#include <cstdint>

enum class eRiderCrashPhase : int32_t
{
    None,
    Thrown,
    Sliding,
    AtRest,
};

/// The ground under a point.
class IRiderGround
{
public:
    virtual ~IRiderGround() = default;
    /// The ground's height a little above or below the point; false when there is none in reach.
    virtual bool GroundHeight(const Vector3& point, float& height) const = 0;
    /// Where the line from one point to another first meets the track, as a fraction of the way, with the
    /// normal of what it meets; false when it meets nothing.
    virtual bool LineHit(const Vector3& from, const Vector3& to, float& fraction, Vector3& normal) const = 0;
};

class cRiderCrashMotion
{
public:
    static constexpr float kGravity = 25.0f;      ///< Units a second squared, as the bikes fall
    static constexpr float kSlideFriction = 9.0f; ///< Deceleration sliding, units a second squared
    static constexpr float kLyingHeight = 0.14f;  ///< The pelvis above the ground when lying flat
    static constexpr float kRestSpeed = 0.3f;     ///< Units a second below which a slide stops

    /// Starts the crash from the rider's frame on the bike (rider space to world) and the bike's velocity
    /// in units a second; pelvis is the pelvis's rest position in rider space.
    void Start(const Matrix43& seated, const Vector3& velocity, const Vector3& pelvis);
    /// Back on the bike.
    void Stop() { mPhase = eRiderCrashPhase::None; }
    /// One step of dt seconds.
    void Step(float dt, const IRiderGround& ground);

    eRiderCrashPhase Phase() const { return mPhase; }
    bool Active() const { return mPhase != eRiderCrashPhase::None; }
    /// Rider space to world, turning about the pelvis.
    Matrix43 Frame() const;
    const Vector3& Pelvis() const { return mPosition; }
    const Vector3& Velocity() const { return mVelocity; }
    int32_t Steps() const { return mSteps; }

private:
    void Land(float ground);
    /// Moves the pelvis by its velocity over dt, stopping at a wall and losing the speed into it.
    void Move(float dt, const IRiderGround& ground);
    void EaseToLying(float dt);

    eRiderCrashPhase mPhase = eRiderCrashPhase::None;
    Vector3 mPelvisRest;
    Vector3 mPosition; ///< The pelvis, world
    Vector3 mVelocity;
    Vector4 mOrientation{0.0f, 0.0f, 0.0f, 1.0f}; ///< Rider space to world
    Vector3 mSpinAxis{1.0f, 0.0f, 0.0f};          ///< World, unit
    float mSpinRate = 0.0f;                       ///< Radians a second
    Vector3 mSlideDirection{0.0f, 0.0f, 1.0f};
    int32_t mSteps = 0;
};
