#pragma once
// Where a rider thrown off in a crash goes. The tumble and the slide on the back are in the rider's clips,
// which move the body about a frame that stands on the ground; this moves that frame: it leaves from under
// the seat with most of the bike's speed, faces its way of travel (the clips slide the rider feet first
// along the frame's forward), follows the ground, loses speed to the air while the rider is flung and to
// friction once it slides, and stops at walls.
//
// Only the drawing follows it: the race never reads it, so a crash looks the same on every run and in the
// replays, which re-run the bikes.
#include "core/maths/matrix43.h"
#include "core/maths/vector3.h"

#include <cstdint>

enum class eRiderCrashPhase : int32_t
{
    None,
    Thrown,
    Sliding,
    AtRest,
};

/// The ground round a point.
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
    static constexpr float kFlightSeconds = 1.35f; ///< Flung before the rider lands to slide
    static constexpr float kAirDrag = 2.0f;        ///< Speed lost flying, units a second squared
    static constexpr float kSlideFriction = 8.0f;  ///< Speed lost sliding, units a second squared
    static constexpr float kRestSpeed = 0.3f;      ///< Units a second below which a slide stops

    /// Starts the crash from the rider's frame on the bike (rider space to world) and the bike's velocity
    /// in units a second.
    void Start(const Matrix43& seated, const Vector3& velocity);
    /// Back on the bike.
    void Stop() { mPhase = eRiderCrashPhase::None; }
    /// One step of dt seconds.
    void Step(float dt, const IRiderGround& ground);

    eRiderCrashPhase Phase() const { return mPhase; }
    bool Active() const { return mPhase != eRiderCrashPhase::None; }
    /// Rider space to world: upright, facing the way of travel, its origin on the ground.
    Matrix43 Frame() const;
    const Vector3& Position() const { return mPosition; }
    const Vector3& Velocity() const { return mVelocity; }
    int32_t Steps() const { return mSteps; }

private:
    /// Moves by the velocity over dt, stopping at a wall and losing the speed into it.
    void Move(float dt, const IRiderGround& ground);

    eRiderCrashPhase mPhase = eRiderCrashPhase::None;
    Vector3 mPosition; ///< The frame's origin, on the ground
    Vector3 mVelocity; ///< Horizontal
    Vector3 mForward{0.0f, 0.0f, 1.0f};
    int32_t mSteps = 0;
    float mSeconds = 0.0f;
};
