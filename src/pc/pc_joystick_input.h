#pragma once

#include "pc/input.h"
#include "pc/input_settings.h"
#include "pc/pc_devices.h"
#include "platform/input_devices.h"

#include <memory>

/// The PC side of a player port: the keyboard, mouse and controllers that the port's settings name.
class PCJoystickInput : public Input
{
public:
    static constexpr int kMaxDevices = kControllerSlotsPerPort + 1; ///< The configured ones and the keyboard

    bool Init(int port) override;
    void Update() override;
    bool IsConnected() override { return mDeviceCount > 0; }
    void SetRumble(float small, float large) override;

    /// Gives the port the keyboard when the process has none yet.
    void AddKeyboard();
    /// The first of the port's devices that is a pad; false when none is.
    bool FindPadDevice(Platform::sDeviceId& id) const;

    std::unique_ptr<HardwareDevice> mDevices[kMaxDevices];
    bool mIsJoystick[kMaxDevices] = {};
    int mDeviceCount = 0;
    bool mSkipJoysticks = false;
    bool mHasKeyboard = false;
    char mUserName[24] = {}; ///< "PLAYER <port + 1>"
    Platform::sDeviceId mConfigured[kControllerSlotsPerPort];
    int mConfiguredCount = 0;

private:
    void AddDevice(std::unique_ptr<HardwareDevice> device, bool joystick);
};
