#pragma once

#include <cstdint>

/// Bits of the buttons words of an Input. Bit 0 is never set.
enum eInputButton : uint32_t
{
    kButtonAction1 = 1u << 1, ///< Pad controls assigned action 1; PC: shift up, for one update after the press
    kButtonAction2 = 1u << 2, ///< Action 2; PC: shift down, for one update after the press
    kButtonAction3 = 1u << 3, ///< Action 3; PC: view, while held
    kButtonAction4 = 1u << 4, ///< Action 4; PC: the generic button, while held
    kButtonLeft = 1u << 5,
    kButtonRight = 1u << 6,
    kButtonUp = 1u << 7,
    kButtonDown = 1u << 8,
    kButtonAccept = 1u << 9,
    kButtonBack = 1u << 10,
    kButtonExtra = 1u << 11,
    kButtonStart = 1u << 12,
    kButtonActivity = 1u << 13,
    kButtonEscape = 1u << 14, ///< Escape held on a port that has the keyboard
    kButtonPadUp = 1u << 15,
    kButtonPadDown = 1u << 16,
    kButtonPadLeft = 1u << 17,
    kButtonPadRight = 1u << 18,
    kButtonCloseView = 1u << 19,
    kButtonY = 1u << 20,
    kButtonRightShoulder = 1u << 21,
    kButtonLeftShoulder = 1u << 22,
    kButtonLeftTrigger = 1u << 23,
    kButtonRightTrigger = 1u << 24,
    kButtonKeyC = 1u << 25,
    kButtonKeyV = 1u << 26,
    kButtonDelete = 1u << 27,
};

/// The controls of one device or port: the first fields of every Input, in this order.
class MiniButtonState
{
public:
    uint32_t mButtons = 0;   ///< Held now
    int8_t mSteer = 0;       ///< -127..127, right positive
    int8_t mLean = 0;        ///< -127..127
    uint8_t mAccelerate = 0; ///< 0..255
    uint8_t mBrake = 0;
    uint8_t mExtra1 = 0;
    uint8_t mExtra2 = 0;
    uint8_t mSpare = 0; ///< Combined like the others; no device writes it

    /// Adds other into this: buttons ORed, signed bytes limited to -127..127, unsigned ones to 255.
    void Combine(const MiniButtonState& other);
    void ClearControls();
};

class ButtonState : public MiniButtonState
{
public:
    static constexpr int kHoldCounters = 16;

    int8_t mLeftStickX = 0; ///< -127..127, right and up positive
    int8_t mLeftStickY = 0;
    int8_t mRightStickX = 0;
    int8_t mRightStickY = 0;
    uint8_t mLeftTrigger = 0; ///< After the trigger dead zone
    uint8_t mRightTrigger = 0;
    uint32_t mPressed = 0;  ///< Went down in this update
    uint32_t mPrevious = 0; ///< Held in the previous update
    uint32_t mRepeat = 0;   ///< Pressed in this update or auto-repeated
    int16_t mHold[kHoldCounters] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    uint32_t mIdleFrames = 0;        ///< Port updates since the last input activity
    uint32_t mFramesSinceRumble = 0; ///< Port updates since the last rumble request

    /// Buttons, every control, stick and trigger byte, pressed, previous and the rumble age.
    void Clear();
    /// Adds another device's controls, sticks and triggers into this one, limited as Combine limits them.
    void AddDevice(const ButtonState& other);
};

/// One controller, read by one player port once per game step.
class Input : public ButtonState
{
public:
    Input() = default;
    Input(const Input&) = default;
    Input& operator=(const Input&) = default;
    virtual ~Input() = default;

    virtual bool Init(int port);
    virtual void Update() {}
    virtual bool IsConnected() { return true; }
    /// Motor strengths 0..1.
    virtual void SetRumble(float small, float large)
    {
        (void)small;
        (void)large;
    }

    /// Ends every update: press edges, auto-repeat, and with deriveSticks the left stick from the four
    /// direction bits (PC ports have no sticks).
    void Latch(bool deriveSticks);

    /// Copies the state for replays: everything but the trigger bytes and the port.
    void CopyState(const Input& other);

    int32_t mPort = 0; ///< The port number; for a pad, its slot

    static constexpr int kReplaySnapshotBytes = 20;
    uint8_t mReplaySnapshot[kReplaySnapshotBytes] = {}; ///< The state as the replay last recorded it
};
