#pragma once

#include "platform/input_devices.h"

#include <cstdint>

namespace Platform
{

constexpr int kPadSlots = 4;

/// Buttons of a pad with the standard layout.
enum ePadButton : uint16_t
{
    kPadUp = 0x0001,
    kPadDown = 0x0002,
    kPadLeft = 0x0004,
    kPadRight = 0x0008,
    kPadStart = 0x0010,
    kPadBack = 0x0020,
    kPadLeftThumb = 0x0040,
    kPadRightThumb = 0x0080,
    kPadLeftShoulder = 0x0100,
    kPadRightShoulder = 0x0200,
    kPadA = 0x1000,
    kPadB = 0x2000,
    kPadX = 0x4000,
    kPadY = 0x8000,
};

struct sPadState
{
    uint32_t mPacket = 0; ///< Changes whenever the state does
    uint16_t mButtons = 0;
    uint8_t mLeftTrigger = 0; ///< 0..255
    uint8_t mRightTrigger = 0;
    int16_t mLeftX = 0; ///< Right and up positive
    int16_t mLeftY = 0;
    int16_t mRightX = 0;
    int16_t mRightY = 0;
};

/// Reads the pad in a slot; false when none is connected there. A button pressed and released since the
/// previous read reads as down once. A pad that is unplugged keeps its slot, and the same pad (by device
/// id) comes back to it when plugged in again; a new pad takes the first slot never used, else the first
/// free one.
bool ReadPad(int slot, sPadState& state);

/// The controls a pad reports having: its buttons (ePadButton bits) and each of its six axes.
struct sPadCapabilities
{
    uint16_t mButtons = 0;
    bool mLeftX = false;
    bool mLeftY = false;
    bool mRightX = false;
    bool mRightY = false;
    bool mLeftTrigger = false;
    bool mRightTrigger = false;
};

/// What the pad in a slot has; false when none is connected there.
bool GetPadCapabilities(int slot, sPadCapabilities& out);

/// Motor speeds 0..65535; the low-frequency (large) motor first. False when no pad is connected there or
/// it has no motors.
bool SetPadRumble(int slot, uint16_t low, uint16_t high);

/// The device id of the pad in a slot, connected or last seen there; false when the slot was never used.
bool GetPadDeviceId(int slot, sDeviceId& id);

/// The slot of a pad device, or -1.
int FindPadSlot(const sDeviceId& id);

} // namespace Platform
