#pragma once
// The bike control: once per game tick it turns a racer's controller state into the control targets of
// its bike's body, with the traction-control cap, the pit-lane and slow-down limiters, the optional
// automatic lean, manual gear changes and reverse, then lets the body smooth its controls.
#include <cstdint>

class KvBike;
class BikePhysObj;

/// Pressed-this-tick bits of the controller state.
inline constexpr uint8_t kControlGearUp = 2;
inline constexpr uint8_t kControlGearDown = 4;

/// What the control reads of the race bike each tick; its owner fills it from the race bike.
struct sBikeControlInput
{
    int8_t mSteer = 0; ///< -128..127
    int8_t mLean = 0;  ///< Rider position, -128..127
    uint8_t mThrottle = 0;
    uint8_t mBrake = 0;
    uint8_t mFrontBrake = 0;
    uint8_t mBackBrake = 0;
    uint8_t mPressed = 0;       ///< kControlGearUp, kControlGearDown
    uint8_t mPreviousBrake = 0; ///< The brake byte of the previous tick
    bool mInPitLane = false;
    float mSpeed = 0.0f; ///< The read-back (speedometer) speed
    /// km/h; -1 for none, 0 for the default, which replaces it for good (the owner keeps the new value).
    int32_t mSlowdownLimit = -1;
    bool mManualGears = false;
    bool mGhosted = false;     ///< The player's "ghosted" setting
    bool mWrongWay = false;    ///< Running the wrong way
    bool mNoCollision = false; ///< Just repositioned, not yet colliding
    int32_t mRaceFrame = 0;    ///< Negative before the start
};

class cBikeControl
{
public:
    /// Sets the body's control targets and the entry's collides-with-bikes flag, shifts and engages or
    /// leaves reverse once the race has started, then smooths the body's controls over a tick.
    void ApplyControls(sBikeControlInput& in, KvBike& body, BikePhysObj& entry);
    /// Manual gears: up on the gear-up press (or on a held clutch once racing), down on the gear-down press.
    void ShiftGearsFromInput(const sBikeControlInput& in, KvBike& body) const;

    int32_t mTractionCap = 255; ///< 0..255; replays store it with the race bike
};
