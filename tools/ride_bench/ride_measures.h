#pragma once
// The measures of the ride bench: each rides a fresh scene by scripted controls and gives its figures.
#include "ride_scene.h"

#include <vector>

namespace RideBench
{

inline constexpr int kSeconds = 60; ///< Ticks per second

/// Speed from rest at full throttle, tucked: the times to the three speeds, the up-shift speeds, the
/// steepest pitch and whether it stayed upright.
struct sAcceleration
{
    float mTimes[3] = {-1.0f, -1.0f, -1.0f};
    std::vector<float> mShifts;
    float mMaxPitch = 0.0f;
    bool mCrashed = false;
};

/// Full throttle up to mph, then the combined brake to a standstill with the rider upright: tucked, hard
/// braking lifts the back wheel into a stoppie, and the computer rider's stronger brakes tip it over.
struct sStop
{
    float mDistance = 0.0f;
    float mSeconds = 0.0f;
    float mSpeed = 0.0f; ///< m/s at the start of braking
    bool mCrashed = false;
};

/// Full steer held at a steady speed: lean, radius and side slip after the lean has settled, and the
/// times of the lean's response measured at that speed.
struct sCorner
{
    float mMph = 0.0f;
    float mLean = 0.0f;                                        ///< Degrees
    float mRadius = 0.0f;                                      ///< Metres
    float mSlip = 0.0f;                                        ///< mph
    float mToLean = 0.0f, mSideToSide = 0.0f, mUpright = 0.0f; ///< Seconds
    bool mCrashed = false;
};

sAcceleration Accelerate();
/// Speed after a minute at full throttle in a rider position, and the speedometer's reading of it; km/h.
float TopSpeed(float riderPos, float expThrottle, float& expected, float& speedometer);
sStop Stop(float mph, eControllerKind controller);
sCorner Corner(float mph);
/// A hundred minutes of random digital input, a new choice every half second: the runs that crashed
/// and whether any value stopped being a number or fell through the ground.
void RandomInput(int& crashes, bool& broken);

} // namespace RideBench
