#include "physics/bike/bike_capabilities.h"

#include "core/debug_output.h"
#include "physics/bike/handling_vars.h"

#include <algorithm>
#include <cmath>

namespace
{

float Fraction(int32_t percent)
{
    return static_cast<float>(percent) * 0.01f;
}

/// Clamps the four fractions to [-1, 1], with the warning when any lay outside.
void CapFractions(float (&f)[4], const char* warning)
{
    if (std::any_of(std::begin(f), std::end(f), [](float v) { return v > 1.0f || v < -1.0f; }))
    {
        DebugPrintf("%s", warning);
        for (float& v : f)
            v = std::clamp(v, -1.0f, 1.0f);
    }
}

void ApplyUpgrades(sBikeCapabilities& c, sBikeCapabilityValues& v, const sKvBikeRacer& p)
{
    const auto& limits = gPhysBikeTweakVars.mUpgradeLimits;
    float caps[4] = {Fraction(p.mUpgradeThrottle), Fraction(p.mUpgradeTransmission), Fraction(p.mUpgradeCornering),
                     Fraction(p.mUpgradeBraking)};
    CapFractions(caps, "WARNING - this bike has exceeded its capability limits...capping values\n");
    v.mTopSpeed += caps[0] * limits.mTotalSpeedGain.Value();
    v.mAccel += caps[1] * limits.mTotalAccelGain.Value();
    v.mCornering += caps[2] * limits.mTotalCorneringGain.Value();
    v.mBraking += caps[3] * limits.mTotalBrakingGain.Value();

    float effects[4] = {Fraction(p.mUpgradeExitWiggle), Fraction(p.mUpgradeFishTail), Fraction(p.mUpgradePowerSlide),
                        Fraction(p.mUpgradeWheelie)};
    CapFractions(effects, "WARNING - this bike has exceeded its effects limits...capping values\n");
    c.mEffectGains.mWiggle = effects[0] * limits.mTotalExitWiggleGain.Value();
    c.mEffectGains.mFishTail = effects[1] * limits.mTotalFishtailGain.Value();
    c.mEffectGains.mPowerSlide = effects[2] * limits.mTotalPowerSlideGain.Value();
    c.mEffectGains.mWheelie = effects[3] * limits.mTotalWheelieGain.Value();
    c.mAfterUpgrades = v;
}

void ApplyRiderStats(sBikeCapabilityValues& v, const sKvBikeRacer& p)
{
    const auto& limits = gPhysBikeTweakVars.mRiderStatLimits;
    float e[4] = {ExperienceFactor(p.mExpThrottle), ExperienceFactor(p.mExpTransmission),
                  ExperienceFactor(p.mExpCornering), ExperienceFactor(p.mExpBraking)};
    if (p.IsAi())
    {
        for (float& f : e)
            f = p.mLegendDifficulty ? 1.0f : 1.0f - (1.0f - f) * 0.5f;
    }
    v.mTopSpeed += e[0] * limits.mTotalSpeedGain.Value();
    v.mAccel += e[1] * limits.mTotalAccelGain.Value();
    v.mCornering += e[2] * limits.mTotalCorneringGain.Value();
    v.mBraking += e[3] * limits.mTotalBrakingGain.Value();
}

void ComputeEffects(sBikeCapabilities& c, const sSpecificBikeSetupData& s, const sKvBikeRacer& p)
{
    sBikeEffectValues& e = c.mEffectsBase;
    e.mWheelie = p.mBikeModelType == 0 ? 40.0f : s.Value(eSetupVar::WheeliePowerBoostMagnitude);
    e.mPowerSlide = s.Value(eSetupVar::FakePowerSlideMagnitude);
    e.mWiggle = s.Value(eSetupVar::MasterMagnitudeMultiplier) * 0.8f;
    e.mFishTail = s.Value(eSetupVar::WobbleMagnitude) * 0.01f;
    sBikeEffectValues& u = c.mEffectsAfterUpgrades;
    u.mFishTail = std::clamp(e.mFishTail + c.mEffectGains.mFishTail * 0.01f, 0.0f, 999.0f) * 100.0f;
    u.mPowerSlide = std::clamp(e.mPowerSlide + c.mEffectGains.mPowerSlide, 0.0f, 999.0f);
    u.mWiggle = std::clamp(e.mWiggle + c.mEffectGains.mWiggle, 0.0f, 999.0f);
    u.mWheelie = std::clamp(e.mWheelie + c.mEffectGains.mWheelie, 0.0f, 999.0f);
}

} // namespace

float ExperienceFactor(float percent)
{
    const float x = percent * 0.01f;
    const float rest = 1.0f - x;
    return std::clamp(std::pow(std::max(x, 0.0f), 1.5f) + (1.0f - rest * rest) * rest, 0.0f, 1.0f);
}

sBikeCapabilities ComputeBikeCapabilities(const sSpecificBikeSetupData& s, const sKvBikeRacer& p)
{
    sBikeCapabilities c;
    const bool ai = p.IsAi();
    sBikeCapabilityValues v{s.Value(ai ? eSetupVar::TopSpeedAi : eSetupVar::TopSpeed),
                            s.Value(ai ? eSetupVar::AccelAi : eSetupVar::Accel),
                            s.Value(ai ? eSetupVar::CorneringAi : eSetupVar::Cornering),
                            s.Value(ai ? eSetupVar::BrakingAi : eSetupVar::Braking)};
    c.mBase = v;

    const float modifier = gPhysBikeTweakVars.mTyreChoice.mTyreChoiceModifier.Value();
    const float k = modifier != 0.0f ? 1.0f / modifier : 1.0f;
    c.mBackTyreChoice = (p.mTyresRear + 1.0f) * k - 1.0f;
    c.mFrontTyreChoice = (p.mTyresFront + 1.0f) * k - 1.0f;

    ApplyUpgrades(c, v, p);
    const int bonus = static_cast<int>(c.mBackTyreChoice + c.mFrontTyreChoice);
    v.mTopSpeed *= 1.0f + 0.025f * static_cast<float>(bonus + 2);
    ApplyRiderStats(v, p);
    c.mAfterRiderStats = v;

    ComputeEffects(c, s, p);
    c.mTuckedTopSpeed = v.mTopSpeed -
                        v.mTopSpeed * gPhysBikeTweakVars.mRiderTuckin.mSpeedLossWhenFullyUpright.Value() * 0.01f -
                        gPhysBikeTweakVars.mSlipStream.mSpeedGain.Value();
    return c;
}
