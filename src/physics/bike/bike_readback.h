#pragma once
// The self-contained steps of reading the bike's body back into the drawn race bike: the speedometer
// (1.15 x the true speed), the out-of-line yaw, the effect limits, the shown revs, and the crash, wheel,
// wheelie and stoppie bookkeeping.
#include "core/maths/vector3.h"

#include <cstdint>

/// The speedometer in mph from the displacement of one tick (metres): reads 1.15 x the true speed, with
/// the speed fudge unless "bike/dont_fudge_speedo" is set.
float SpeedometerMph(const Vector3& displacement);
/// The speedometer in the racer's unit: km/h when the profile shows them and mph is not forced.
float DisplaySpeed(float speedometerMph, bool showsKmh);

/// The yaw of a bike sliding out of line: how far the velocity leans off the forward direction, shaped by
/// the out-of-line tuning. lean and leanMax in degrees.
float OutOfLineYaw(const Vector3& velocity, const Vector3& side, float lean, float leanMax);

/// An effect sum beyond +-0.02 held within +-limit; a small one passes unchanged.
float LimitEffect(float value, float limit);

/// What the shown revs follow.
struct sRevsInput
{
    float mRevsFromWheel = 0.0f; ///< Engine revs the back wheel's speed gives
    float mEngineRevs = 0.0f;
    float mMinRevs = 0.0f; ///< The engine's idle
    int32_t mGear = 0;
    float mThrottle = 0.0f;
    bool mCrashed = false;
    float mPowerslideShake = 0.0f; ///< Noise sample x severity while power-sliding, else 0
};
/// The shown revs one read-back on: toward the engine's revs, or toward free revs on the throttle while
/// the back wheel turns slower than idle in neutral or first gear.
float StepDisplayRevs(float shown, const sRevsInput& in);

/// The race bike's bookkeeping of crashes, wheel states, wheelies and stoppies.
struct sReadBackFlags
{
    int32_t mCrashTicks = 0; ///< Read-backs since the crash began; 0 while riding
    bool mCrashStarted = false, mCrashEnded = false;
    bool mCrashEvent = false; ///< Raised when a crash begins; cleared by its reader
    uint32_t mWheelFlags = 0; ///< Bit 0: front spins or locks; bit 1: back spins or locks, or jitter
    bool mWheelie = false, mStoppie = false;
    int32_t mWheelieTicks = 0, mStoppieTicks = 0;
    bool mWheelieEvent = false; ///< Raised when a wheelie begins; cleared by its reader
};

void UpdateCrashFlags(sReadBackFlags& f, bool crashed);
void UpdateWheelFlags(sReadBackFlags& f, float frontSpin, float frontLock, float backSpin, float backLock,
                      float jitter);
/// pitchUp: the body's forward axis . the ground normal (positive with the front wheel up); inputLean: the
/// rider-position input, below 0 sitting back.
void UpdateWheelieFlags(sReadBackFlags& f, float pitchUp, int32_t inputLean);
