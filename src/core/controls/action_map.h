#pragma once

#include "platform/input_devices.h"

#include <cstdint>

/// What an action does to a device's records when its control moves. The values are the application
/// values that the launcher's copy of the table shares.
enum class eActionEffect : uint8_t
{
    Accelerate = 0,    ///< Axis: accelerate = value
    Brake = 1,         ///< Axis: brake = value
    ThrottleBrake = 2, ///< Axis: one side accelerates, the other brakes
    Steer = 3,         ///< Axis: steer = value
    Lean = 4,          ///< Axis: lean = -value
    Extra1Axis = 5,    ///< Axis: extra1 += value
    Extra2Axis = 6,    ///< Axis: extra2 += value
    ShiftUp = 7,       ///< Button: bit 1 for one update after the press
    ShiftDown = 8,     ///< Button: bit 2 for one update after the press
    Extra1 = 9,        ///< Button: extra1 255 while down
    Extra2 = 10,       ///< Button: extra2 255 while down
    View = 11,         ///< Button: bit 3 while down
    Generic = 12,      ///< Button: bit 4 while down
    AccelerateButton = 13,
    BrakeButton = 14,
    SteerLeft = 15,
    SteerRight = 16,
    LeanForward = 17,
    LeanBack = 18,
    MouseSteer = 21, ///< Relative axis: steer += value
    MouseLean = 22,  ///< Relative axis: lean -= value
};

constexpr int kActionCount = 29;
constexpr int kBindingPlayers = 4;

struct sBinding
{
    Platform::eDeviceKind mDevice = Platform::eDeviceKind::None;
    Platform::sControl mControl;

    bool operator==(const sBinding&) const = default;
};

struct sActionInfo
{
    const char* mName; ///< As the bindings file writes it
    eActionEffect mEffect;
    sBinding mDefault;
};

extern const sActionInfo kControlActions[kActionCount];

/// True for the effects that act on press and release; false for axes.
bool IsButtonEffect(eActionEffect effect);

/// The bit of a button effect in a device's latch word.
uint32_t LatchBit(eActionEffect effect);

/// The bindings of the four players, read from a plain text file that the launcher edits:
///     # comment
///     <player 1..4>.<action> = <device>:<control>
/// with device "key", "mouse" or "controller" and control a key name, "axisN", "buttonN" or
/// "hatN_up"/"_right"/"_down"/"_left"; "none" unbinds. Lines that do not parse are skipped.
class cActionMap
{
public:
    cActionMap() { SetDefaults(); }

    void SetDefaults();
    /// False when the file cannot be read; the bindings are then the defaults. Bad lines are counted in
    /// badLines.
    bool Load(const char* path, int* badLines = nullptr);
    bool Save(const char* path) const;
    /// Applies one "<player>.<action> = <binding>" line; false when it does not parse.
    bool ApplyLine(const char* line);

    const sBinding& Get(int player, int action) const { return mBindings[player][action]; }
    void Set(int player, int action, const sBinding& binding) { mBindings[player][action] = binding; }

    /// Actions of a player bound to this control of this kind of device; returns how many (at most max).
    int Find(int player, Platform::eDeviceKind device, const Platform::sControl& control, int* actions, int max) const;

private:
    sBinding mBindings[kBindingPlayers][kActionCount];
};

extern cActionMap gActionMap;

/// Writes a binding as the file does ("key:left"); false when it does not fit.
bool FormatBinding(const sBinding& binding, char* out, int size);
bool ParseBinding(const char* text, sBinding& binding);
