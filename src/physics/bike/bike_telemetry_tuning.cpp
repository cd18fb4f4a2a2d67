#include "physics/bike/bike_telemetry_tuning.h"

#include <string>

namespace
{

const char* TelemetryPath(const char* table, int index)
{
    return TweakVar::KeepName("bike/code/telemetry/" + std::string(table) + std::to_string(index));
}

} // namespace

sSpeedTimeTweaks::sSpeedTimeTweaks(int index)
    : mSpeed(10.0f * static_cast<float>(index + 1), TelemetryPath("speedtime/speed/", index)),
      mTime(0.0f, TelemetryPath("speedtime/time/", index))
{
}

sGearSpeedTweak::sGearSpeedTweak(int gear) : mSpeed(0.0f, TelemetryPath("gearspeed/", gear)) {}

sBikeTelemetryTuning gBikeTelemetryTuning;
