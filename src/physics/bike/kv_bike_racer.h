#pragma once
// What the racing bike reads of its racer: the controller, the player's settings and set-up choices, and
// a few values of the race bike. The race scene fills it and keeps it up to date; the bike only reads it.
#include <cstdint>

enum class eControllerKind : int32_t
{
    Off = 0,
    Human = 1,
    HumanNet = 2,
    Ai = 3,
    AiNet = 4,
    Ghost = 5,
};

struct sKvBikeRacer
{
    bool IsAi() const { return mController == eControllerKind::Ai || mController == eControllerKind::AiNet; }
    /// Networked bikes follow remote state and never crash on this machine.
    bool IsNetworked() const
    {
        return mController == eControllerKind::HumanNet || mController == eControllerKind::AiNet;
    }
    bool IsHuman() const { return mController == eControllerKind::Human || mController == eControllerKind::HumanNet; }

    eControllerKind mController = eControllerKind::Human;
    bool mWetWeather = false;      ///< "wet_weather"
    bool mWetTyres = false;        ///< Wet tyres fitted
    float mSimulation = 0.0f;      ///< Simulation level, 0..1
    float mSimOffroad = 0.0f;      ///< "sim/offroad"
    float mSimHandling = 0.0f;     ///< "sim/handling"
    float mSimCollision = 0.0f;    ///< "sim/collision"
    float mSuspensionFront = 0.0f; ///< "setup/suspension_front"
    float mSuspensionRear = 0.0f;  ///< "setup/suspension_rear"
    float mTyresFront = -1.0f;     ///< "setup/tyres_front", -1 soft .. +1 hard
    float mTyresRear = -1.0f;      ///< "setup/tyres_rear"
    float mRakeTrail = 0.0f;       ///< "setup/raketrail", -1..1
    /// "upgrade/throttle", "transmission", "cornering", "braking", in percent.
    int32_t mUpgradeThrottle = 0, mUpgradeTransmission = 0, mUpgradeCornering = 0, mUpgradeBraking = 0;
    /// "upgrade/exit_wiggle", "fish_tail", "power_slide", "wheelie", in percent.
    int32_t mUpgradeExitWiggle = 0, mUpgradeFishTail = 0, mUpgradePowerSlide = 0, mUpgradeWheelie = 0;
    /// "exp/throttle", "transmission", "cornering", "braking", in percent.
    float mExpThrottle = 0.0f, mExpTransmission = 0.0f, mExpCornering = 0.0f, mExpBraking = 0.0f;
    bool mLegendDifficulty = false;     ///< "game/ai_difficulty" is legend
    float mGearRatioMultiplier = -1.0f; ///< "setup/gearratio_multiplier"; above 0 for custom gearing
    float mGearRatios[10] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1}; ///< "setup/gearratio_" + gear; -1 unset
    int32_t mBikeModelType = 0;                                       ///< 0 for a championship bike
    int32_t mGridIndex = 0;
    float mSpeedLimit = -1.0f; ///< km/h; -1 for none
    bool mGoodShift = false;   ///< The race bike's good-shift pulse
    bool mRaceStarted = true;  ///< The race frame counter is 0 or more
    bool mDemoLap = false;     ///< The race phase is the demo lap
    bool mFinishedRace = false;
    int32_t mPowerslideSensitivity = 1; ///< "powerslide_sensitivity"
};
