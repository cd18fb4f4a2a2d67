#pragma once

#include "pc/input.h"
#include "platform/pads.h"

#include <cstdint>

constexpr int kPadCount = Platform::kPadSlots;

/// What a pad poll found for one slot.
enum class ePadResult : uint8_t
{
    Connected,
    NotConnected,
};

/// The pads as the last poll found them, shared by every port.
struct sPadPoll
{
    Platform::sPadState mState[kPadCount];
    ePadResult mResult[kPadCount] = {ePadResult::NotConnected, ePadResult::NotConnected, ePadResult::NotConnected,
                                     ePadResult::NotConnected};
    uint32_t mConnectedMask = 0; ///< Bit n: slot n known to be connected
    uint32_t mChangedMask = 0;   ///< Bit n: slot n was plugged in or pulled out since its port last looked
    int mNextSlot = 0;           ///< The slot the next attached pad gets
};

extern sPadPoll gPadPoll;

/// Reads every pad slot once; run before the ports are updated.
void PollPads();

/// The action number of each pad control for one player (the player game data's control assignments; 0
/// leaves a control unassigned).
struct sPadControls
{
    int32_t mLeftX = 0, mLeftY = 0, mRightX = 0, mRightY = 0;
    int32_t mLeftPress = 0, mRightPress = 0;
    int32_t mA = 0, mB = 0, mX = 0, mY = 0;
    int32_t mWhite = 0; ///< Left shoulder
    int32_t mBlack = 0; ///< Right shoulder
    int32_t mLeftTrig = 0, mRightTrig = 0;
    int32_t mDl = 0, mDr = 0, mDu = 0, mDd = 0;
};

extern sPadControls gPadControls[4];

/// Sticks in raw units around their centres to about -1..1 (can exceed 1 with the scale factor).
void ApplyStickDeadzone(float& x, float& y, int rawX, int centreX, int rawY, int centreY);
int ApplyTriggerDeadzone(int raw);
/// Pushing the stick diagonally gains throttle.
void StickThrottleBoost(float& y, float x);

/// A pad with the standard layout, read through its slot.
class cPadInput : public Input
{
public:
    bool Init(int slot) override;
    void Update() override;
    bool IsConnected() override;
    void SetRumble(float small, float large) override;

    /// Maps one polled pad state into the controls.
    void ApplyGamepadState(const Platform::sPadState& pad);

    int32_t mPlayer = -1;     ///< The port whose control assignments apply
    int32_t mLastPacket = -1; ///< -1: no reading since (re)connection
    int32_t mCentre[4] = {};  ///< Left X, left Y, right X, right Y, raw units
    uint16_t mMotorLeft = 0;  ///< The large motor, as sent
    uint16_t mMotorRight = 0; ///< The small motor, as sent
    int32_t mResend = 0;
    uint32_t mPreviousSmall = 0, mPreviousLarge = 0; ///< 0..65535
    uint32_t mSmall = 0, mLarge = 0;
};

/// Port updates so far; stands for the game's frame count where a pad needs it.
extern uint32_t gPortUpdateCount;
