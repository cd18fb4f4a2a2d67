#pragma once
// Where a rider thrown off in a crash goes. The tumble and the slide on the back are in the rider's clips,
// which move the body about a frame that stands on the ground; this moves that frame: it leaves from under
// the seat with most of the bike's speed, faces its way of travel (the clips slide the rider feet first
// along the frame's forward), follows the ground, loses speed to the air while the rider is flung and to
// friction once it slides, and stops at walls.
//
// The frame stands at the ground's height under it plus a lift that the rider's collision spheres settle:
// what presses into the ground raises it, and once the rider slides with nothing under it, it falls until
// the body lies on the ground again. So a body on a bank or a kerb neither sinks into it nor floats over it.
// It is part of the race step (the race rider runs it once a step), so replays re-run it with the bikes.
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

/// What the rider's collision spheres found against the track on the last step.
struct sRiderSupport
{
    bool mSpheres = false;  ///< The rider has spheres; without them the frame stands on the ground found
    bool mTouching = false; ///< A sphere touches or presses into the ground
    float mLift = 0.0f;     ///< Metres up (down when negative) that sets the lowest sphere on the ground
    Vector3 mWallPush;      ///< Horizontal, metres out of the steep faces that spheres press into
};

/// Everything the crash motion keeps between steps.
struct sRiderCrashState
{
    eRiderCrashPhase mPhase = eRiderCrashPhase::None;
    Vector3 mPosition; ///< The frame's origin
    Vector3 mVelocity; ///< Horizontal
    Vector3 mForward{0.0f, 0.0f, 1.0f};
    int32_t mSteps = 0;
    float mSeconds = 0.0f;
    float mGround = 0.0f;    ///< The ground's height under the frame, as last found
    float mLift = 0.0f;      ///< The frame's height above that ground
    float mFallSpeed = 0.0f; ///< Of the lift, units a second, downwards negative
};

class cRiderCrashMotion
{
public:
    static constexpr float kFlightSeconds = 1.35f; ///< Flung before the rider lands to slide
    static constexpr float kAirDrag = 2.0f;        ///< Speed lost flying, units a second squared
    static constexpr float kSlideFriction = 8.0f;  ///< Speed lost sliding, units a second squared
    static constexpr float kRestSpeed = 0.3f;      ///< Units a second below which a slide stops
    static constexpr float kGravity = 25.0f;       ///< Units a second squared: the bikes' own
    static constexpr float kMostLift = 1.5f;       ///< Metres the spheres may raise the frame off the ground
    static constexpr float kMostSink = 0.6f;       ///< Metres a sliding frame may fall below the ground found

    /// Starts the crash from the rider's frame on the bike (rider space to world) and the bike's velocity
    /// in units a second.
    void Start(const Matrix43& seated, const Vector3& velocity);
    /// Back on the bike.
    void Stop() { mState.mPhase = eRiderCrashPhase::None; }
    /// One step of dt seconds, with what the rider's spheres found on the last one.
    void Step(float dt, const IRiderGround& ground, const sRiderSupport& support = {});

    eRiderCrashPhase Phase() const { return mState.mPhase; }
    bool Active() const { return mState.mPhase != eRiderCrashPhase::None; }
    /// Rider space to world: upright, facing the way of travel, its origin on the ground.
    Matrix43 Frame() const;
    const Vector3& Position() const { return mState.mPosition; }
    const Vector3& Velocity() const { return mState.mVelocity; }
    int32_t Steps() const { return mState.mSteps; }
    float Lift() const { return mState.mLift; }
    /// For the replay's keyframes.
    sRiderCrashState& State() { return mState; }
    const sRiderCrashState& State() const { return mState; }

private:
    /// Moves by the velocity over dt, stopping at a wall and losing the speed into it.
    void Move(float dt, const IRiderGround& ground);
    /// Settles the lift on what the spheres found, then stands the frame on the ground.
    void Settle(float dt, const IRiderGround& ground, const sRiderSupport& support);

    sRiderCrashState mState;
};
