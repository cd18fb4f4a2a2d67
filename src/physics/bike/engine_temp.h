#pragma once
// The engine's heat. It cools toward 5 each sub-step and, while the increase rate is above 0, warms with
// the throttle above its minimum revs. A human's engine past its critical heat misfires: the throttle is
// cut for a few steps at moments picked from the low bits of the bike's position, so that a replay
// misfires where the race did.
#include <cstdint>

struct sEngineTempTuning
{
    float mDecrease = 0.0f;  ///< Share kept per step, 0..1
    float mDecrease2 = 0.0f; ///< Kept for the tuning set; nothing reads it
    float mMinRevs = 0.0f;   ///< rpm above which the engine warms
    float mIncRate = 0.0f;   ///< Heat per step at full throttle; 0 keeps the overheating idle
    float mMin = 0.0f, mCold = 0.0f, mCritical = 0.0f, mMax = 0.0f;
    float mAccelModifier = 1.0f;
};

/// The "bike/code/enginetemp/..." values, with the increase rate the bikes are built with.
sEngineTempTuning EngineTempTuning(float increaseRate);

/// The heat after one sub-step; riderPos is -1 (back) .. 1 (tucked).
float StepEngineTemp(float temp, const sEngineTempTuning& t, float revs, float riderPos, float throttle,
                     bool misfiring);

/// The steps of a misfire that starts now, or 0. Past halfway from critical to maximum heat, the hotter
/// the engine the fewer low bits of position x must be clear; the low bits of z give 5, 10, 15 or 20 steps.
int32_t MisfireSteps(float temp, const sEngineTempTuning& t, float positionX, float positionZ);
