#include "pc/input_settings.h"

#include <algorithm>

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
sRunSettings gRunSettings;
sMousetrapSettings gMousetrap;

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
