#pragma once
// A bike's four capabilities and its effect magnitudes, from the model's set-up data, the tyre choice,
// the upgrades and the rider's experience.
#include "physics/bike/bike_setup_data.h"
#include "physics/bike/kv_bike_racer.h"

struct sBikeCapabilityValues
{
    float mTopSpeed = 0.0f; ///< km/h
    float mAccel = 0.0f;
    float mCornering = 0.0f;
    float mBraking = 0.0f;
};

struct sBikeEffectValues
{
    float mWheelie = 0.0f;
    float mPowerSlide = 0.0f;
    float mWiggle = 0.0f;
    float mFishTail = 0.0f;
};

struct sBikeCapabilities
{
    sBikeCapabilityValues mBase;
    sBikeCapabilityValues mAfterUpgrades;
    sBikeCapabilityValues mAfterRiderStats; ///< The capabilities the bike rides with
    float mFrontTyreChoice = 0.0f;          ///< (setting + 1) / TyreChoiceModifier - 1
    float mBackTyreChoice = 0.0f;
    /// Effect gains of the upgrades: exit wiggle, fish-tail, power slide, wheelie.
    sBikeEffectValues mEffectGains;
    sBikeEffectValues mEffectsBase;
    sBikeEffectValues mEffectsAfterUpgrades; ///< The fish-tail one times 100
    /// Top speed of an upright rider without slipstream, km/h.
    float mTuckedTopSpeed = 0.0f;
};

/// 0 at no experience, 1 at 100 percent, about 0.729 at 50.
float ExperienceFactor(float percent);
/// The capabilities and effect magnitudes of a bike; prints a warning when upgrades exceed their limits.
sBikeCapabilities ComputeBikeCapabilities(const sSpecificBikeSetupData& setup, const sKvBikeRacer& racer);
