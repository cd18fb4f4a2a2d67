#pragma once

#include "pc/input.h"
#include "pc/pad_input.h"
#include "pc/pc_joystick_input.h"

/// One player port: its PC devices and, when one is attached, a pad, summed.
class cPCDualInput : public Input
{
public:
    bool Init(int port) override;
    void Update() override;
    bool IsConnected() override;
    void SetRumble(float small, float large) override;
    virtual bool AttachPad();

    bool IsPadAttached() const { return mPadAttached; }

    bool mPCActive = false;
    bool mPadActive = false;
    PCJoystickInput mPC;
    cPadInput mPad;
    bool mPadAttached = false;
};

constexpr int kMaxControllerPorts = 4;

/// The ports, by player.
extern Input* gControllerPorts[kMaxControllerPorts];
extern int gControllerPortCount;

/// Set while a port reads an attached pad, so screens show pad buttons.
extern bool UsePadIcons;

/// Creates and initialises the four ports: port 0 to 3 in order, the keyboard to the first connected port
/// (else port 0), then a pad to every port still not connected.
void StartControllerPorts();
void StopControllerPorts();

/// True when a lone player on `port` reads `other` too: every other port that is connected.
bool LonePlayerReads(int port, int other);

/// Adds the controls and presses of every other connected port into the state read from one port: what a
/// lone player rides with, so that the keyboard and any pad alike answer.
void AddOtherPorts(Input& into, int port);

/// Once per game step: polls the pads, updates every port and stops motors no one asked for lately.
void UpdateControllerPorts();
