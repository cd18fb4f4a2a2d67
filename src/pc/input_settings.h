#pragma once

#include <cstdint>

/// Stick and trigger conditioning of the pads ("input/...").
struct sPadConditioning
{
    bool mCalibrateCentre = false;      ///< "input/calibrate_center": normalise around centres measured on connection
    bool mCircleDeadzone = false;       ///< "input/circle_deadzone": radial dead zone instead of per axis
    float mScaleFactor = 1.1f;          ///< "input/scale_factor", 1..2: stick output gain
    float mDeadzone = 0.25f;            ///< "input/deadzone", 0..1: per-axis dead zone
    float mDeadzoneSqr = 0.1f;          ///< "input/deadzone_sqr", 0..1: radial dead zone, squared
    float mMinigameDeadzone = 0.1f;     ///< "input/minigame_deadzone", 0..1; nothing reads it
    float mMinigameDeadzoneSqr = 0.05f; ///< "input/minigame_deadzone_sqr", 0..1; nothing reads it
    int32_t mTriggerDeadzone = 64;      ///< "input/trigger_deadzone", 0..254, raw trigger units
};

constexpr int kControllerPorts = 4;
constexpr int kControllerSlotsPerPort = 4;

/// The PC devices of one port ("PCcontrol/<port>/..."), written by the launcher.
struct sPortDevices
{
    int32_t mCount = 0;                                ///< "count"; only 0..4 are used
    int32_t mPortion[kControllerSlotsPerPort][4] = {}; ///< "controller<slot>/portion<n>": the device id's words
};

struct sPCControlSettings
{
    sPortDevices mPorts[kControllerPorts];
    float mFrontendTriggerValue =
        0.5f; ///< "PCControl/frontend_trigger_value", 0..1: axis deflection that counts as a direction

    sPCControlSettings();
};

/// Global rumble values ("rumble/..."), read by the rumble computation of the race bike.
struct sRumbleSettings
{
    float mSmallDecay = 0.9f;        ///< 0..1
    float mLargeDecay = 0.9f;        ///< 0..1
    float mMaxSmall = 4.0f;          ///< 1..16
    float mMaxLarge = 4.0f;          ///< 1..16
    float mMinSmall = 0.05f;         ///< 0..1
    float mMinLarge = 0.05f;         ///< 0..1
    int32_t mRaceStartDecay = 600;   ///< 0..7200
    int32_t mRiderCrashDecay = 2400; ///< 0..7200
    float mWheelSpeedMin = 0.02f;    ///< 0..10
    float mWheelSpeedOffset = 0.5f;  ///< 0..10
    int32_t mWheelieTime = 60;       ///< 0..600
    float mWheelieScale = 2.5f;      ///< 0..10
    float mRoadBumpScale = 0.5f;     ///< 0..100
};

/// One rumble event ("rumble/<event>/<parameter>").
struct sRumbleEvent
{
    const char* mName;
    bool mOn;
    float mMin;   ///< -1..4
    float mMax;   ///< -1..4
    float mCut;   ///< -1..4
    float mRand;  ///< 0..1
    float mFreq;  ///< 0..4
    float mDepth; ///< 0..2
    float mSmall; ///< 0..2 (the grass default, 1.5, lies above the usual 0..1)
    float mLarge; ///< 0..1
};

enum class eRumbleEvent : uint8_t
{
    Start,
    Revs,
    Speed,
    Skid,
    Brake,
    Hit,
    Cone,
    Road,
    Road2,
    StartRoad2,
    Strip,
    Grass,
    Gravel,
    Powerslide,
    RoadBump,
    Count
};

extern sPadConditioning gPadConditioning;
extern sPCControlSettings gPCControl;
extern sRumbleSettings gRumbleSettings;
extern sRumbleEvent gRumbleEvents[int(eRumbleEvent::Count)];

/// A port's device count as the ports use it: the settings value limited to the four controller slots.
int PortDeviceCount(int port);
