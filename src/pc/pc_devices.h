#pragma once

#include "pc/input.h"
#include "platform/input_devices.h"

#include <cstdint>

/// One PC device of a port: its buffered events go through the player's action map, and its immediate
/// state is read each update as well.
class HardwareDevice
{
public:
    HardwareDevice(const Platform::sDeviceId& id, int player);
    virtual ~HardwareDevice() = default;
    HardwareDevice(const HardwareDevice&) = delete;
    HardwareDevice& operator=(const HardwareDevice&) = delete;

    virtual bool IsPadDevice() const { return false; }
    virtual void Poll() = 0;
    virtual void Release();

    /// Applies the buffered events through the action map. A button pressed and released between two
    /// updates acts as pressed in this update and released in the next, so no press is lost.
    void PollBuffered();
    /// Applies one event through the action map (PollBuffered's step; also used by tests).
    void ApplyEvent(const Platform::sDeviceEvent& event, uint32_t& pressedNow);

    bool HasMapped() const { return mMapped.IsOpen(); }
    bool HasRaw() const { return mRaw.IsOpen(); }

    MiniButtonState mAxes;    ///< What axis actions wrote
    MiniButtonState mButtons; ///< What button actions and the immediate state wrote
    MiniButtonState mTotal;
    uint32_t mLatch = 0;           ///< One bit per button action that is down
    uint32_t mDeferredRelease = 0; ///< Releases held back to the next update
    int mPlayer = 0;
    Platform::sDeviceId mId;

protected:
    Platform::cDeviceReader mMapped;
    Platform::cDeviceReader mRaw;
    Platform::eDeviceKind mKind = Platform::eDeviceKind::None;

private:
    void ApplyAction(int action, int32_t value, uint32_t& pressedNow);
    void ApplyButton(int action, bool down);
};

class KeyboardDevice : public HardwareDevice
{
public:
    explicit KeyboardDevice(int player);
    ~KeyboardDevice() override;
    void Poll() override;
};

class MouseDevice : public HardwareDevice
{
public:
    explicit MouseDevice(int player);
    void Poll() override;
};

/// One of the two motors of a controller, sent only when the strength changes enough.
class ForceFeedbackEffect
{
public:
    static constexpr int kSteps = 10;

    bool mPresent = false;
    float mLast = 0.0f;
    float mThreshold = 1.0f / kSteps;
    bool mStarted = false;

    /// True when the new strength must be sent.
    bool SetMagnitude(float magnitude);
};

class JoystickDevice : public HardwareDevice
{
public:
    JoystickDevice(const Platform::sDeviceId& id, int player);
    bool IsPadDevice() const override { return mIsPad; }
    void Poll() override;
    void SetRumble(float small, float large);

    ForceFeedbackEffect mSmall;
    ForceFeedbackEffect mLarge;
    bool mIsPad = false;
};

/// The keyboard device of the process, or null: the last one created.
extern KeyboardDevice* gProcessKeyboard;

/// Writes KeyTable from a keyboard state (0x80 while down), as the keyboard device does each update.
void UpdateKeyTableFromKeyboard(const uint8_t* keys);
