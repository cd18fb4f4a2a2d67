#include "physics/bike/bike_setup_data.h"

#include "core/debug_output.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace
{

struct sSetupVarInfo
{
    eSetupVar mVar;
    const char* mGroup;
    const char* mName;
    float mDefault;
    float mMin;
    float mMax;
};

// In the order in which the variables are made, which is the order they enter the variable table.
constexpr sSetupVarInfo kSetupVars[] = {
    {eSetupVar::TopSpeed, "BasicCapabilities", "TopSpeed", -1.0f, 200.0f, 350.0f},
    {eSetupVar::TopSpeedAi, "BasicCapabilities", "TopSpeed_ai", -1.0f, 200.0f, 350.0f},
    {eSetupVar::Accel, "BasicCapabilities", "Accel", -1.0f, 0.0f, 1.0f},
    {eSetupVar::AccelAi, "BasicCapabilities", "Accel_ai", -1.0f, 0.0f, 1.0f},
    {eSetupVar::Cornering, "BasicCapabilities", "Cornering", -1.0f, 0.0f, 1.0f},
    {eSetupVar::CorneringAi, "BasicCapabilities", "Cornering_ai", -1.0f, 0.0f, 1.0f},
    {eSetupVar::Braking, "BasicCapabilities", "Braking", -1.0f, 0.0f, 1.0f},
    {eSetupVar::BrakingAi, "BasicCapabilities", "Braking_ai", -1.0f, 0.0f, 1.0f},
    {eSetupVar::AccScaleMax, "ExitWiggle", "AccScaleMax", -1.0f, 0.3f, 1.0f},
    {eSetupVar::RandomnessPercentYaw, "ExitWiggle", "RandomnessPercentYaw", -1.0f, 0.0f, 100.0f},
    {eSetupVar::RandomnessPercentRoll, "ExitWiggle", "RandomnessPercentRoll", -1.0f, 0.0f, 100.0f},
    {eSetupVar::MasterMagnitudeMultiplier, "ExitWiggle", "MasterMagnitudeMultiplier", -1.0f, 0.0f, 1.0f},
    {eSetupVar::RollFreqChangeRate, "ExitWiggle", "RollFreqChangeRate", -1.0f, 0.0f, 2.0f},
    {eSetupVar::YawFreqChangeRate, "ExitWiggle", "YawFreqChangeRate", -1.0f, 0.0f, 2.0f},
    {eSetupVar::WiggleLifetime, "ExitWiggle", "WiggleLifetime", -1.0f, 0.0f, 3.0f},
    {eSetupVar::DissipateRate, "ExitWiggle", "DissipateRate", -1.0f, 0.95f, 0.99f},
    {eSetupVar::CloseToKerbRatio, "ExitWiggle", "CloseToKerbRatio", -1.0f, 0.5f, 1.0f},
    {eSetupVar::RollFrequency, "ExitWiggle", "RollFrequency", -1.0f, 0.0f, 50.0f},
    {eSetupVar::YawFrequency, "ExitWiggle", "YawFrequency", -1.0f, 0.0f, 50.0f},
    {eSetupVar::MinAccThresholdForExitWiggle, "ExitWiggle", "MinAccThresholdForExitWiggle", -1.0f, 0.0f, 1.0f},
    {eSetupVar::MinActualAccThresholdForExitWiggle, "ExitWiggle", "MinActualAccThresholdForExitWiggle", -1.0f, 0.0f,
     1.0f},
    {eSetupVar::MaxLeanThresholdForExitWiggle, "ExitWiggle", "MaxLeanThresholdForExitWiggle", -1.0f, 5.0f, 70.0f},
    {eSetupVar::MinLeanThresholdForExitWiggle, "ExitWiggle", "MinLeanThresholdForExitWiggle", -1.0f, 5.0f, 70.0f},
    {eSetupVar::MinSpeedThresholdForExitWiggle, "ExitWiggle", "MinSpeedThresholdForExitWiggle", -1.0f, 0.0f, 120.0f},
    {eSetupVar::CornerWobbleFrequency, "CornerWobble", "Frequency", -1.0f, 0.0f, 30.0f},
    {eSetupVar::CornerWobbleMagnitude, "CornerWobble", "Magnitude", -1.0f, 0.0f, 1.0f},
    {eSetupVar::CornerWobbleTimeToMaxEffect, "CornerWobble", "TimeToMaxEffect", -1.0f, 0.0f, 5.0f},
    {eSetupVar::FakePowerSlideMagnitude, "FakePowerSlide", "Magnitude", -1.0f, 0.0f, 4.0f},
    {eSetupVar::FakePowerSlideMinAngle, "FakePowerSlide", "FakePowerSlideMinAngle", 65.0f, 0.0f, 90.0f},
    {eSetupVar::FakePowerSlideDamping, "FakePowerSlide", "FakePowerSlideDamping", 0.7f, 0.0f, 1.0f},
    {eSetupVar::SlideOutMagnitude, "BrakeFishTail", "SlideOutMagnitude", 1.0f, 0.0f, 20.0f},
    {eSetupVar::SlideOutDuration, "BrakeFishTail", "SlideOutDuration", 1.0f, 0.0f, 3.0f},
    {eSetupVar::WobbleMagnitude, "BrakeFishTail", "WobbleMagnitude", 1.0f, 0.0f, 5.0f},
    {eSetupVar::WobbleFrequency, "BrakeFishTail", "WobbleFrequency", 3.0f, 0.0f, 10.0f},
    {eSetupVar::HandleBarReverseLockAmount, "BrakeFishTail", "HandleBarReverseLockAmount", -1.0f, 0.0f, 25.0f},
    {eSetupVar::FishTailRandomnessPercent, "BrakeFishTail", "RandomnessPercent", 50.0f, 0.0f, 100.0f},
    {eSetupVar::WheeliePowerBoostMagnitude, "WheeliePowerBoost", "Magnitude", -1.0f, 0.0f, 100.0f},
    {eSetupVar::WheeliePowerBoostAIReductionPercent, "WheeliePowerBoost", "WheeliePowerBoostAIReductionPercent", -1.0f,
     0.0f, 100.0f},
    {eSetupVar::CameraShakeHighSpeed, "CameraShake", "HighSpeed(mph)", 150.0f, 0.0f, 250.0f},
    {eSetupVar::CameraShakeLowSpeed, "CameraShake", "LowSpeed(mph)", 70.0f, 0.0f, 250.0f},
    {eSetupVar::CameraShakeMaxCockpit, "CameraShake", "CameraShakeMaxCockpit", 0.0f, 0.0f, 8.0f},
    {eSetupVar::CameraShakeMaxExternal, "CameraShake", "CameraShakeMaxExternal", 0.0f, 0.0f, 8.0f},
    {eSetupVar::CameraShakeMaxWheel, "CameraShake", "CameraShakeMaxWheel", 0.0f, 0.0f, 8.0f},
    {eSetupVar::ShakeReductionAtFullTuckIn, "CameraShake", "ShakeReductionAtFullTuckIn", 0.0f, 0.0f, 1.0f},
};
static_assert(std::size(kSetupVars) == kSetupVarCount);

/// The records sorted by their names, compared byte by byte.
struct sSetupDataMap
{
    std::array<sSpecificBikeSetupData*, kMaxSetupData> mEntries{};
    int mCount = 0;

    int LowerBound(const char* name) const
    {
        return static_cast<int>(std::lower_bound(mEntries.begin(), mEntries.begin() + mCount, name,
                                                 [](const sSpecificBikeSetupData* e, const char* key) {
                                                     return std::strcmp(e->mName.c_str(), key) < 0;
                                                 }) -
                                mEntries.begin());
    }
};

sSetupDataMap& SetupDataMap()
{
    static sSetupDataMap map;
    return map;
}

} // namespace

sSpecificBikeSetupData::sSpecificBikeSetupData(const char* paramsName) : mName(paramsName)
{
    for (const sSetupVarInfo& info : kSetupVars)
    {
        const std::string path = "/bike/" + mName + "/" + info.mGroup + "/" + info.mName;
        mVariables[static_cast<size_t>(info.mVar)] =
            std::make_unique<FloatTweakVariable>(info.mDefault, TweakVar::KeepName(path), info.mMin, info.mMax);
    }
}

sSpecificBikeSetupData* FindSetupData(const char* paramsName)
{
    const sSetupDataMap& map = SetupDataMap();
    const int at = map.LowerBound(paramsName);
    return at < map.mCount && map.mEntries[static_cast<size_t>(at)]->mName == paramsName
               ? map.mEntries[static_cast<size_t>(at)]
               : nullptr;
}

sSpecificBikeSetupData* RegisterSetupData(const char* paramsName)
{
    if (sSpecificBikeSetupData* found = FindSetupData(paramsName))
        return found;
    sSetupDataMap& map = SetupDataMap();
    if (map.mCount >= kMaxSetupData)
    {
        DebugPrintf("bike set-up data: no room for \"%s\" (%d params names already)\n", paramsName, kMaxSetupData);
        return nullptr;
    }
    const int at = map.LowerBound(paramsName);
    std::move_backward(map.mEntries.begin() + at, map.mEntries.begin() + map.mCount,
                       map.mEntries.begin() + map.mCount + 1);
    // Set-up data live for the process, like the variables they register.
    map.mEntries[static_cast<size_t>(at)] = new sSpecificBikeSetupData(paramsName);
    ++map.mCount;
    return map.mEntries[static_cast<size_t>(at)];
}
