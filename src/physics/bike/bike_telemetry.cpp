#include "physics/bike/bike_telemetry.h"

#include "core/debug_output.h"
#include "physics/bike/bike_telemetry_tuning.h"
#include "physics/bike/kv_bike.h"
#include "physics/world.h"

namespace
{

constexpr float kMphPerMetre = 2.2374146f;

/// The race tick at which the recording bike last stood still; results persist across races.
int32_t gStandstillTick = 0;

} // namespace

bool RecordsBikePerformance(const KvBike& bike)
{
    return bike.mRacer != nullptr && bike.mRacer->mGridIndex == 0;
}

void RecordBikePerformance(const KvBike& bike)
{
    sBikeTelemetryTuning& t = gBikeTelemetryTuning;
    if (t.mTelemetryReset.Value())
    {
        for (sSpeedTimeTweaks& s : t.mSpeedTime)
            s.mTime.SetClamped(-1.0f);
        for (sGearSpeedTweak& g : t.mGearSpeed)
            g.mSpeed.SetClamped(-1.0f);
        gStandstillTick = 0;
        t.mTelemetryReset.Set(false);
    }

    const int32_t tick = PhysicsRaceTick();
    const float mph = Vector3Length(bike.mVelocity) * kMphPerMetre;
    if (mph < 1.0f)
        gStandstillTick = tick;
    const bool print = t.mTelemetryPrint.Value();

    const int32_t gear = bike.mGearbox.mGear;
    for (int g = 1; g <= kTelemetryGearCount - 1; ++g)
    {
        FloatTweakVariable& left = t.mGearSpeed[g - 1].mSpeed;
        if (gear > g && left.Value() < 0.0f)
        {
            left.SetClamped(mph);
            if (print)
                DebugPrintf("telemetry: gear %d change-up speed %.2f\n", g, mph);
        }
    }
    FloatTweakVariable& top = t.mGearSpeed[kTelemetryGearCount - 1].mSpeed;
    if (gear == kTelemetryGearCount && mph > top.Value())
        top.SetClamped(mph);

    for (sSpeedTimeTweaks& s : t.mSpeedTime)
    {
        if (mph > s.mSpeed.Value() && s.mTime.Value() < 0.0f)
        {
            const float seconds = static_cast<float>(int64_t(tick) - int64_t(gStandstillTick)) / 60.0f;
            s.mTime.SetClamped(seconds);
            if (print)
                DebugPrintf("telemetry: speed %d in %.2f seconds\n", static_cast<int>(s.mSpeed.Value()), seconds);
        }
    }
}
