#pragma once
// The set-up data of one bike model: 44 tuning variables under "/bike/" + params name that hold its four
// capabilities (with separate values for computer riders) and the magnitudes of its motion effects. A
// value of -1 means the data did not set it.
#include "core/ref_count.h"
#include "tweak/tweak.h"

#include <cstdint>
#include <memory>
#include <string>

/// The variables in the order of the record's table.
enum class eSetupVar : int32_t
{
    TopSpeed,
    Accel,
    Cornering,
    Braking,
    TopSpeedAi,
    AccelAi,
    CorneringAi,
    BrakingAi,
    AccScaleMax,
    RandomnessPercentYaw,
    RandomnessPercentRoll,
    MasterMagnitudeMultiplier,
    RollFreqChangeRate,
    YawFreqChangeRate,
    WiggleLifetime,
    DissipateRate,
    CloseToKerbRatio,
    RollFrequency,
    YawFrequency,
    MinAccThresholdForExitWiggle,
    MinActualAccThresholdForExitWiggle,
    MaxLeanThresholdForExitWiggle,
    MinLeanThresholdForExitWiggle,
    MinSpeedThresholdForExitWiggle,
    CornerWobbleFrequency,
    CornerWobbleMagnitude,
    CornerWobbleTimeToMaxEffect,
    FakePowerSlideMagnitude,
    FakePowerSlideMinAngle,
    FakePowerSlideDamping,
    SlideOutMagnitude,
    SlideOutDuration,
    HandleBarReverseLockAmount,
    FishTailRandomnessPercent,
    WheeliePowerBoostMagnitude,
    WheeliePowerBoostAIReductionPercent,
    CameraShakeHighSpeed,
    CameraShakeLowSpeed,
    CameraShakeMaxExternal,
    CameraShakeMaxCockpit,
    CameraShakeMaxWheel,
    ShakeReductionAtFullTuckIn,
    WobbleMagnitude,
    WobbleFrequency,
    Count,
};
inline constexpr int kSetupVarCount = static_cast<int>(eSetupVar::Count);

class cPhysBikeConfig;

struct sSpecificBikeSetupData : Core::cRefCount
{
    /// Registers the 44 variables of the params name.
    explicit sSpecificBikeSetupData(const char* paramsName);

    float Value(eSetupVar v) const { return mVariables[static_cast<size_t>(v)]->Value(); }
    const FloatTweakVariable& Variable(eSetupVar v) const { return *mVariables[static_cast<size_t>(v)]; }

    cPhysBikeConfig* mConfig = nullptr; ///< The configuration that loads the values
    std::unique_ptr<FloatTweakVariable> mVariables[kSetupVarCount];
    std::string mName; ///< The params name
};

inline constexpr int kMaxSetupData = 33;

/// The record of a params name, made when the name is first asked for; null, with a debug line, once 33
/// distinct names have records. Records live for the process.
sSpecificBikeSetupData* RegisterSetupData(const char* paramsName);
/// The record of a params name, or null.
sSpecificBikeSetupData* FindSetupData(const char* paramsName);
