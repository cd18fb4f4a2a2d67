#pragma once
// Switches of the bike's performance telemetry.
#include "tweak/tweak.h"

inline constexpr int kSpeedTimeCount = 16;
inline constexpr int kTelemetryGearCount = 6;

struct sSpeedTimeTweaks
{
    sSpeedTimeTweaks(int index);

    FloatTweakVariable mSpeed; ///< mph
    FloatTweakVariable mTime;  ///< Seconds
};

struct sGearSpeedTweak
{
    sGearSpeedTweak(int gear);

    FloatTweakVariable mSpeed; ///< mph
};

struct sBikeTelemetryTuning
{
    BoolTweakVariable mTelemetryReset{true, "bike/code/telemetry/reset"};
    BoolTweakVariable mTelemetryPrint{false, "bike/code/telemetry/print"};
    /// Speeds (mph) at which the telemetry notes the time taken to reach them, and those times.
    sSpeedTimeTweaks mSpeedTime[kSpeedTimeCount] = {{0}, {1}, {2},  {3},  {4},  {5},  {6},  {7},
                                                    {8}, {9}, {10}, {11}, {12}, {13}, {14}, {15}};
    /// Speed reached in each gear 1 to 6.
    sGearSpeedTweak mGearSpeed[kTelemetryGearCount] = {{1}, {2}, {3}, {4}, {5}, {6}};
};

extern sBikeTelemetryTuning gBikeTelemetryTuning;
