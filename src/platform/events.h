#pragma once

#include "platform/keys.h"

#include <cstdint>

namespace Platform
{

enum class eEventKind : uint8_t
{
    None,
    Quit,           ///< The process was asked to end (PostQuit, or a signal of the system)
    CloseRequested, ///< The user asked to close the window
    FocusGained,    ///< The window got the keyboard focus
    FocusLost,
    AppActivated, ///< The window became the active one (shown, restored, focused)
    AppDeactivated,
    Paint,           ///< The window's contents must be drawn again
    KeyDown,         ///< mKey; mRepeat for auto-repeat
    KeyUp,           ///< mKey
    Character,       ///< mChar: one typed character, or a control code (8 backspace, 13 return, 27 escape, 1 to 26
                     ///< control+letter)
    MouseButtonDown, ///< mButton: 1 left, 2 right, 3 middle
    MouseButtonUp,
    MouseMove,
    DeviceAdded, ///< A game controller or joystick was plugged in
    DeviceRemoved,
};

/// Modifier bits of mModifiers.
enum eModifier : uint8_t
{
    kModShift = 1,
    kModControl = 2,
    kModAlt = 4,
};

struct sEvent
{
    eEventKind mKind = eEventKind::None;
    eKey mKey = eKey::None;
    bool mRepeat = false;
    uint8_t mModifiers = 0;
    uint8_t mButton = 0;
    char32_t mChar = 0;
    int mQuitCode = 0; ///< For Quit: the code passed to PostQuit
};

/// Takes the next event without waiting. Input devices (Platform::cDeviceReader, pads) are fed as a side
/// effect, so the queue must be drained regularly.
bool PollEvent(sEvent& event);

/// Waits up to timeoutMs for an event; false when none came in time.
bool WaitEvent(sEvent& event, int timeoutMs);

/// Queues a Quit event carrying the exit code.
void PostQuit(int code);

/// Queues a CloseRequested event, as if the user had closed the window.
void PostCloseRequest();

} // namespace Platform
