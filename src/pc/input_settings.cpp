#include "pc/input_settings.h"

#include "tweak/tweak.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

sPCControlSettings::sPCControlSettings()
{
    // With no settings file, port 0 plays on the keyboard.
    mPorts[0].mCount = 1;
    mPorts[0].mPortion[0][0] = int32_t(0x6F1D2B61u);
    mPorts[0].mPortion[0][1] = int32_t(0x11CFD5A0u);
    mPorts[0].mPortion[0][2] = int32_t(0x4544C7BFu);
    mPorts[0].mPortion[0][3] = 21587;
}

sPadConditioning gPadConditioning;
sPCControlSettings gPCControl;
sRumbleSettings gRumbleSettings;

sRumbleEvent gRumbleEvents[int(eRumbleEvent::Count)] = {
    {"start", true, 0.2f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.5f},
    {"revs", false, 0.6f, 1.0f, 0.0f, 0.3f, 0.0f, 0.0f, 0.6f, 0.0f},
    {"speed", true, 0.8f, 1.5f, 0.1f, 0.0f, 0.0f, 0.0f, 0.2f, 0.3f},
    {"skid", true, 0.0f, 1.0f, 0.0f, 0.2f, 1.2f, 0.3f, 1.0f, 0.0f},
    {"brake", true, 0.2f, 2.0f, 0.0f, 0.2f, 0.9f, 0.3f, 0.0f, 1.0f},
    {"hit", true, 0.4f, 4.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.5f, 1.0f},
    {"cone", true, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.5f, 1.0f},
    {"road", true, 0.0f, 1.0f, 0.2f, 0.0f, 0.0f, 0.0f, 1.0f, 0.3f},
    {"road2", true, 0.0f, 1.0f, 0.1f, 0.1f, 0.0f, 0.0f, 1.0f, 0.3f},
    {"startroad2", true, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.8f},
    {"strip", true, 0.1f, 1.0f, 0.1f, 0.0f, 1.5f, 1.0f, 1.0f, 0.0f},
    {"grass", true, 0.0f, 1.0f, 0.1f, 0.2f, 0.0f, 0.0f, 1.5f, 0.7f},
    {"gravel", true, 0.0f, 1.0f, 0.1f, 0.5f, 0.0f, 0.0f, 0.7f, 1.0f},
    {"powerslide", true, 0.38f, 1.0f, 0.387f, 0.5f, 2.0f, 0.0f, 1.0f, 0.0f},
    {"roadbump", true, 0.0f, 0.2f, 0.0f, 0.5f, 2.0f, 0.0f, 1.0f, 0.0f},
};

int PortDeviceCount(int port)
{
    if (port < 0 || port >= kControllerPorts)
        return 0;
    return std::clamp(int(gPCControl.mPorts[port].mCount), 0, kControllerSlotsPerPort);
}

namespace
{

// The variables of this file, in the order the settings dump lists them. They are bound to the structs
// above, which the input code reads.
struct sInputTweaks
{
    std::vector<std::unique_ptr<TweakVariable>> mVariables;

    template <typename T, typename... A>
    void Add(A&&... args)
    {
        mVariables.push_back(std::make_unique<T>(std::forward<A>(args)...));
    }
    void Float(const std::string& name, float* value, float min, float max)
    {
        Add<FloatTweakVariable>(TweakVar::KeepName(name), value, min, max);
    }
    void Int(const std::string& name, int32_t* value, int32_t min = INT32_MIN, int32_t max = INT32_MAX)
    {
        Add<IntTweakVariable>(TweakVar::KeepName(name), value, min, max);
    }
    void Bool(const std::string& name, bool* value) { Add<BoolTweakVariable>(TweakVar::KeepName(name), value); }

    sInputTweaks()
    {
        sRumbleSettings& r = gRumbleSettings;
        Float("rumble/small_decay", &r.mSmallDecay, 0, 1);
        Float("rumble/large_decay", &r.mLargeDecay, 0, 1);
        Float("rumble/max_small", &r.mMaxSmall, 1, 16);
        Float("rumble/max_large", &r.mMaxLarge, 1, 16);
        Float("rumble/min_small", &r.mMinSmall, 0, 1);
        Float("rumble/min_large", &r.mMinLarge, 0, 1);
        Int("rumble/race_start_decay", &r.mRaceStartDecay, 0, 7200);
        Int("rumble/rider_crash_decay", &r.mRiderCrashDecay, 0, 7200);
        Float("rumble/wheel_speed_min", &r.mWheelSpeedMin, 0, 10);
        Float("rumble/wheel_speed_offset", &r.mWheelSpeedOffset, 0, 10);
        Int("rumble/wheelie_time", &r.mWheelieTime, 0, 600);
        Float("rumble/wheelie_scale", &r.mWheelieScale, 0, 10);
        Float("rumble/road_bump_scale", &r.mRoadBumpScale, 0, 100);
        for (sRumbleEvent& e : gRumbleEvents)
        {
            const std::string base = std::string("rumble/") + e.mName + "/";
            Bool(base + "on", &e.mOn);
            Float(base + "min", &e.mMin, -1, 4);
            Float(base + "max", &e.mMax, -1, 4);
            Float(base + "cut", &e.mCut, -1, 4);
            Float(base + "rand", &e.mRand, 0, 1);
            Float(base + "freq", &e.mFreq, 0, 4);
            Float(base + "depth", &e.mDepth, 0, 2);
            // The grass default (1.5) lies above the usual 0..1; the range includes it so that a saved
            // settings file reads back unchanged.
            Float(base + "small", &e.mSmall, 0, 2);
            Float(base + "large", &e.mLarge, 0, 1);
        }

        sPadConditioning& c = gPadConditioning;
        Bool("input/calibrate_center", &c.mCalibrateCentre);
        Bool("input/circle_deadzone", &c.mCircleDeadzone);
        Float("input/scale_factor", &c.mScaleFactor, 1, 2);
        Float("input/deadzone", &c.mDeadzone, 0, 1);
        Float("input/deadzone_sqr", &c.mDeadzoneSqr, 0, 1);
        Float("input/minigame_deadzone", &c.mMinigameDeadzone, 0, 1);
        Float("input/minigame_deadzone_sqr", &c.mMinigameDeadzoneSqr, 0, 1);
        Int("input/trigger_deadzone", &c.mTriggerDeadzone, 0, 254);

        for (int port = 0; port < kControllerPorts; ++port)
            Int("PCcontrol/" + std::to_string(port) + "/count", &gPCControl.mPorts[port].mCount);
        for (int port = 0; port < kControllerPorts; ++port)
            for (int slot = 0; slot < kControllerSlotsPerPort; ++slot)
                for (int portion = 0; portion < 4; ++portion)
                    Int("PCcontrol/" + std::to_string(port) + "/controller" + std::to_string(slot) + "/portion" +
                            std::to_string(portion),
                        &gPCControl.mPorts[port].mPortion[slot][portion]);
        Float("PCControl/frontend_trigger_value", &gPCControl.mFrontendTriggerValue, 0, 1);
    }
};

sInputTweaks gInputTweaks;

} // namespace
