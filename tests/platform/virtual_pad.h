#pragma once

// A pad made in software, with the standard layout: buttons and axes are numbered as the system's pad
// buttons and axes. Its motor requests are recorded. Header only, so that other test folders can use it.

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

namespace KorvanTest
{

/// Software pads and sticks need the system library from 2.24 on, at build time and at run time.
inline bool SoftwarePadsWork()
{
    SDL_version linked;
    SDL_GetVersion(&linked);
    return SDL_VERSION_ATLEAST(2, 24, 0) &&
           SDL_VERSIONNUM(linked.major, linked.minor, linked.patch) >= SDL_VERSIONNUM(2, 24, 0);
}

/// The launcher's test stick: a joystick of no standard layout, with four axes and twelve buttons.
inline SDL_VirtualJoystickDesc TestStickModel()
{
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_FLIGHT_STICK;
    desc.naxes = 4;
    desc.nbuttons = 12;
    desc.vendor_id = 0x7a7b;
    desc.product_id = 0x0d0e;
    desc.name = "Test stick";
    return desc;
}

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
    /// Presses the button and lets it go once the system has queued the press for the game, however long
    /// its next look at the pad takes, then waits for the release to be queued too (at most timeoutMs in
    /// all): the press counts once, never repeats, and comes before any press made after it. Call it from a
    /// thread other than the one that pumps the events. False when the press or release was not seen.
    bool Tap(SDL_GameControllerButton button, int timeoutMs = 10000);
    /// Waits until the program has opened the pad as a game controller (at most timeoutMs): a press made
    /// before then reaches nobody. Call it from a thread other than the one that pumps the events.
    bool AwaitOpened(int timeoutMs = 60000) const;

    std::vector<sRumbleRecord> mRumble;
    std::atomic<int> mRumbleCount{0}; ///< Requests so far, readable from any thread

private:
    static int OnRumble(void* user, Uint16 low, Uint16 high);
    SDL_Joystick* mJoystick = nullptr;
    int mDeviceIndex = -1;
    uint16_t mProduct;
};

inline cVirtualPad::cVirtualPad(uint16_t product) : mProduct(product)
{
    Plug();
}

inline cVirtualPad::~cVirtualPad()
{
    Unplug();
}

inline int cVirtualPad::OnRumble(void* user, Uint16 low, Uint16 high)
{
    auto* pad = static_cast<cVirtualPad*>(user);
    pad->mRumble.push_back({low, high});
    ++pad->mRumbleCount;
    return 0;
}

inline void cVirtualPad::Plug()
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

inline void cVirtualPad::Unplug()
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

inline void cVirtualPad::SetButton(SDL_GameControllerButton button, bool down)
{
    SDL_JoystickSetVirtualButton(mJoystick, button, down ? 1 : 0);
}

inline void cVirtualPad::SetAxis(SDL_GameControllerAxis axis, int16_t value)
{
    SDL_JoystickSetVirtualAxis(mJoystick, axis, value);
}

inline bool cVirtualPad::AwaitOpened(int timeoutMs) const
{
    const SDL_JoystickID instance = SDL_JoystickInstanceID(mJoystick);
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!SDL_GameControllerFromInstanceID(instance))
    {
        if (std::chrono::steady_clock::now() >= end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

/// Presses a software joystick's button and lets it go once the system has queued the press for the game and
/// at least holdMs have passed, then waits for the release to be queued too (at most timeoutMs in all).
/// Watches the pad events of the button when asPad is set, its joystick events otherwise. Call it from a
/// thread other than the one that pumps the events. False when the press or release was not seen.
inline bool TapJoystickButton(SDL_Joystick* joystick, int button, bool asPad, int holdMs, int timeoutMs)
{
    // The system reads a software joystick's buttons as levels when the game pumps its events, once a frame:
    // a press let go before that pump makes no event at all, so it is held until its event is queued.
    struct sWatch
    {
        SDL_JoystickID instance;
        int button;
        bool asPad;
        std::atomic<bool> down{false}, up{false};
        static int OnEvent(void* user, SDL_Event* event)
        {
            auto* watch = static_cast<sWatch*>(user);
            bool ours = false;
            bool pressed = false;
            if (watch->asPad && (event->type == SDL_CONTROLLERBUTTONDOWN || event->type == SDL_CONTROLLERBUTTONUP))
            {
                ours = event->cbutton.which == watch->instance && event->cbutton.button == watch->button;
                pressed = event->type == SDL_CONTROLLERBUTTONDOWN;
            }
            else if (!watch->asPad && (event->type == SDL_JOYBUTTONDOWN || event->type == SDL_JOYBUTTONUP))
            {
                ours = event->jbutton.which == watch->instance && event->jbutton.button == watch->button;
                pressed = event->type == SDL_JOYBUTTONDOWN;
            }
            if (ours && pressed)
                watch->down = true;
            else if (ours && watch->down)
                watch->up = true;
            return 1;
        }
    } watch{SDL_JoystickInstanceID(joystick), button, asPad};
    const auto start = std::chrono::steady_clock::now();
    const auto end = start + std::chrono::milliseconds(timeoutMs);
    auto await = [&end](const std::atomic<bool>& flag) {
        while (!flag && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        return bool(flag);
    };
    SDL_AddEventWatch(&sWatch::OnEvent, &watch);
    SDL_JoystickSetVirtualButton(joystick, button, 1);
    await(watch.down);
    std::this_thread::sleep_until(std::min(end, start + std::chrono::milliseconds(holdMs)));
    SDL_JoystickSetVirtualButton(joystick, button, 0);
    await(watch.up);
    SDL_DelEventWatch(&sWatch::OnEvent, &watch);
    return watch.down && watch.up;
}

inline bool cVirtualPad::Tap(SDL_GameControllerButton button, int timeoutMs)
{
    return TapJoystickButton(mJoystick, int(button), true, 0, timeoutMs);
}

} // namespace KorvanTest
