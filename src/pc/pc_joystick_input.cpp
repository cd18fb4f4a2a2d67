#include "pc/pc_joystick_input.h"

#include "pc/text_input.h"

#include <cstdio>

bool PCJoystickInput::Init(int port)
{
    Input::Init(port);
    for (auto& device : mDevices)
        device.reset();
    mDeviceCount = 0;
    mHasKeyboard = false;
    std::snprintf(mUserName, sizeof(mUserName), "PLAYER %d", port + 1);
    mConfiguredCount = PortDeviceCount(port);
    for (int slot = 0; slot < mConfiguredCount; ++slot)
        for (int p = 0; p < 4; ++p)
            mConfigured[slot].mPortion[p] = uint32_t(gPCControl.mPorts[port].mPortion[slot][p]);
    for (int slot = 0; slot < mConfiguredCount; ++slot)
    {
        const Platform::sDeviceId& id = mConfigured[slot];
        if (id == Platform::kKeyboardDeviceId)
        {
            AddDevice(std::make_unique<KeyboardDevice>(port), false);
            mHasKeyboard = true;
        }
        else if (id == Platform::kMouseDeviceId)
            AddDevice(std::make_unique<MouseDevice>(port), false);
        else
            AddDevice(std::make_unique<JoystickDevice>(id, port), true);
    }
    mSkipJoysticks = false;
    return true;
}

void PCJoystickInput::AddDevice(std::unique_ptr<HardwareDevice> device, bool joystick)
{
    if (mDeviceCount == kMaxDevices)
        return;
    mIsJoystick[mDeviceCount] = joystick;
    mDevices[mDeviceCount++] = std::move(device);
}

void PCJoystickInput::AddKeyboard()
{
    if (gProcessKeyboard)
        return;
    AddDevice(std::make_unique<KeyboardDevice>(mPort), false);
    mHasKeyboard = true;
}

bool PCJoystickInput::FindPadDevice(Platform::sDeviceId& id) const
{
    for (int i = 0; i < mDeviceCount; ++i)
        if (mIsJoystick[i] && mDevices[i]->IsPadDevice())
        {
            id = mDevices[i]->mId;
            return true;
        }
    return false;
}

void PCJoystickInput::Update()
{
    ClearControls();
    for (int i = 0; i < mDeviceCount; ++i)
    {
        if (mIsJoystick[i] && mSkipJoysticks)
            continue;
        HardwareDevice& device = *mDevices[i];
        // Only the held bits last; shift up and down last one update.
        device.mAxes.mButtons &= kButtonAction3 | kButtonAction4;
        device.mButtons.mButtons &= kButtonAction3 | kButtonAction4;
        if (device.HasMapped())
            device.PollBuffered();
        if (device.HasRaw())
            device.Poll();
        device.mTotal = device.mAxes;
        device.mTotal.Combine(device.mButtons);
        Combine(device.mTotal);
    }
    if (mHasKeyboard && KeyTable[kGameKeyEscape])
        mButtons |= kButtonEscape;
    Latch(true);
}

void PCJoystickInput::SetRumble(float small, float large)
{
    for (int i = 0; i < mDeviceCount; ++i)
        if (mIsJoystick[i])
            static_cast<JoystickDevice&>(*mDevices[i]).SetRumble(small, large);
}
