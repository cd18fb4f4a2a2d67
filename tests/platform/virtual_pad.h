#pragma once

// A pad made in software, with the standard layout: buttons and axes are numbered as the system's pad
// buttons and axes. Its motor requests are recorded.

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace KorvanTest
{

struct sRumbleRecord
{
    uint16_t mLow;
    uint16_t mHigh;
};

class cVirtualPad
{
public:
    explicit cVirtualPad(uint16_t product = 0x0b0c);
    ~cVirtualPad();
    cVirtualPad(const cVirtualPad&) = delete;
    cVirtualPad& operator=(const cVirtualPad&) = delete;

    bool IsAttached() const { return mDeviceIndex >= 0; }
    void Unplug();
    void Plug();
    void SetButton(SDL_GameControllerButton button, bool down);
    void SetAxis(SDL_GameControllerAxis axis, int16_t value);

    std::vector<sRumbleRecord> mRumble;

private:
    static int OnRumble(void* user, Uint16 low, Uint16 high);
    SDL_Joystick* mJoystick = nullptr;
    int mDeviceIndex = -1;
    uint16_t mProduct;
};

} // namespace KorvanTest
