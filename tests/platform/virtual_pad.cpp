#include "virtual_pad.h"

namespace KorvanTest
{

cVirtualPad::cVirtualPad(uint16_t product) : mProduct(product)
{
    Plug();
}

cVirtualPad::~cVirtualPad()
{
    Unplug();
}

int cVirtualPad::OnRumble(void* user, Uint16 low, Uint16 high)
{
    static_cast<cVirtualPad*>(user)->mRumble.push_back({low, high});
    return 0;
}

void cVirtualPad::Plug()
{
    if (mDeviceIndex >= 0)
        return;
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.vendor_id = 0x7a7a;
    desc.product_id = mProduct;
    desc.name = "Test pad";
    desc.userdata = this;
    desc.Rumble = &cVirtualPad::OnRumble;
    mDeviceIndex = SDL_JoystickAttachVirtualEx(&desc);
    if (mDeviceIndex >= 0)
        mJoystick = SDL_JoystickOpen(mDeviceIndex);
}

void cVirtualPad::Unplug()
{
    if (mDeviceIndex < 0)
        return;
    const SDL_JoystickID instance = SDL_JoystickInstanceID(mJoystick);
    SDL_JoystickClose(mJoystick);
    mJoystick = nullptr;
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_JoystickGetDeviceInstanceID(i) == instance)
            SDL_JoystickDetachVirtual(i);
    mDeviceIndex = -1;
}

void cVirtualPad::SetButton(SDL_GameControllerButton button, bool down)
{
    SDL_JoystickSetVirtualButton(mJoystick, button, down ? 1 : 0);
}

void cVirtualPad::SetAxis(SDL_GameControllerAxis axis, int16_t value)
{
    SDL_JoystickSetVirtualAxis(mJoystick, axis, value);
}

} // namespace KorvanTest
