#include "physics/bike/engine_temp.h"

#include "physics/bike/bike_init_tuning.h"

#include <algorithm>
#include <bit>

namespace
{

/// The temperature the engine settles at when it does not warm.
constexpr float kRestTemp = 5.0f;

uint32_t LowByte(float value)
{
    return std::bit_cast<uint32_t>(value) & 0xFFu;
}

} // namespace

sEngineTempTuning EngineTempTuning(float increaseRate)
{
    const sBikeInitTuning& c = gBikeInitTuning;
    sEngineTempTuning t;
    t.mDecrease = c.mEnginetempDecrease.Value();
    t.mDecrease2 = c.mEnginetempDecrease2.Value();
    t.mMinRevs = c.mEnginetempMinrevs.Value();
    t.mIncRate = increaseRate;
    t.mMin = c.mEnginetempMin.Value();
    t.mCold = c.mEnginetempCold.Value();
    t.mCritical = c.mEnginetempCritical.Value();
    t.mMax = c.mEnginetempMax.Value();
    t.mAccelModifier = c.mEnginetempAccelModifier.Value();
    return t;
}

float StepEngineTemp(float temp, const sEngineTempTuning& t, float revs, float riderPos, float throttle, bool misfiring)
{
    temp -= (temp - kRestTemp) * (1.0f - t.mDecrease) * 10.0f;
    if (revs > t.mMinRevs && !misfiring)
        temp += (std::max(riderPos, 0.0f) * 0.1f + 0.9f) * t.mIncRate * throttle;
    // A minimum above the maximum is a tuning mistake; the maximum wins rather than std::clamp's undefined
    // order.
    return std::min(std::max(temp, t.mMin), t.mMax);
}

int32_t MisfireSteps(float temp, const sEngineTempTuning& t, float positionX, float positionZ)
{
    const float span = t.mMax - t.mCritical;
    // Without room between critical and maximum the engine cannot overheat rather than divide by zero.
    if (temp <= t.mCritical || span <= 0.0f)
        return 0;
    const float f = (temp - t.mCritical) / span;
    if (f <= 0.5f)
        return 0;
    const int k = std::min(static_cast<int>((f - 0.5f) * 2.0f * 4.0f), 5);
    const uint32_t mask = std::max((32u >> k) - 1u, 1u);
    if ((LowByte(positionX) & mask) != 0)
        return 0;
    return static_cast<int32_t>((LowByte(positionZ) & 3u) + 1u) * 5;
}
