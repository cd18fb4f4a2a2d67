#include "pc/pc_devices.h"

#include "core/controls/action_map.h"
#include "pc/input_settings.h"
#include "pc/text_input.h"

#include <algorithm>
#include <cmath>

using Platform::eKey;

KeyboardDevice* gProcessKeyboard = nullptr;

namespace
{
constexpr int kMaxActionsPerControl = 8;

int8_t AddSigned(int a, int b)
{
    return int8_t(std::clamp(a + b, -127, 127));
}
uint8_t AddUnsigned(int a, int b)
{
    return uint8_t(std::clamp(a + b, 0, 255));
}
bool Down(const uint8_t* keys, eKey key)
{
    return keys[size_t(key)] > 15;
}
} // namespace

HardwareDevice::HardwareDevice(const Platform::sDeviceId& id, int player) : mPlayer(player), mId(id)
{
    mMapped.Open(id);
    mRaw.Open(id);
    mKind = mMapped.GetKind();
}

void HardwareDevice::Release()
{
    mMapped.Close();
    mRaw.Close();
}

void HardwareDevice::ApplyButton(int action, bool down)
{
    // Steering and lean are added and taken back, so two opposite keys held together cancel.
    switch (kControlActions[action].mEffect)
    {
    case eActionEffect::AccelerateButton: mButtons.mAccelerate = down ? 255 : 0; break;
    case eActionEffect::BrakeButton: mButtons.mBrake = down ? 255 : 0; break;
    case eActionEffect::Extra1: mButtons.mExtra1 = down ? 255 : 0; break;
    case eActionEffect::Extra2: mButtons.mExtra2 = down ? 255 : 0; break;
    case eActionEffect::SteerLeft: mButtons.mSteer = int8_t(uint8_t(mButtons.mSteer + (down ? -127 : 127))); break;
    case eActionEffect::SteerRight: mButtons.mSteer = int8_t(uint8_t(mButtons.mSteer + (down ? 127 : -127))); break;
    case eActionEffect::LeanForward: mButtons.mLean = int8_t(uint8_t(mButtons.mLean + (down ? 127 : -127))); break;
    case eActionEffect::LeanBack: mButtons.mLean = int8_t(uint8_t(mButtons.mLean + (down ? -127 : 127))); break;
    case eActionEffect::ShiftUp:
    case eActionEffect::ShiftDown:
    case eActionEffect::View:
    case eActionEffect::Generic: {
        const eActionEffect effect = kControlActions[action].mEffect;
        const uint32_t bit = effect == eActionEffect::ShiftUp     ? kButtonAction1
                             : effect == eActionEffect::ShiftDown ? kButtonAction2
                             : effect == eActionEffect::View      ? kButtonAction3
                                                                  : kButtonAction4;
        mButtons.mButtons = down ? (mButtons.mButtons | bit) : (mButtons.mButtons & ~bit);
        break;
    }
    default: break;
    }
}

void HardwareDevice::ApplyAction(int action, int32_t value, uint32_t& pressedNow)
{
    const eActionEffect effect = kControlActions[action].mEffect;
    const uint32_t bit = LatchBit(effect);
    if (bit)
    {
        const bool down = value != 0;
        if (down && !(mLatch & bit))
        {
            mLatch |= bit;
            pressedNow |= bit;
            ApplyButton(action, true);
        }
        else if (!down && (mLatch & bit))
        {
            if (pressedNow & bit)
            {
                mDeferredRelease |= bit;
                return;
            }
            mLatch &= ~bit;
            ApplyButton(action, false);
        }
        return;
    }
    // Absolute axes arrive as -127..127; pedal-like fields cannot go below zero.
    switch (effect)
    {
    case eActionEffect::Accelerate: mAxes.mAccelerate = uint8_t(std::clamp(int(value), 0, 255)); break;
    case eActionEffect::Brake: mAxes.mBrake = uint8_t(std::clamp(int(value), 0, 255)); break;
    case eActionEffect::ThrottleBrake: {
        const int v = 2 * int(value);
        if (v > 0)
        {
            mAxes.mBrake = uint8_t(std::min(v, 255));
            mAxes.mAccelerate = 0;
        }
        else
        {
            mAxes.mAccelerate = uint8_t(std::min(-v, 255));
            mAxes.mBrake = 0;
        }
        break;
    }
    case eActionEffect::Steer: mAxes.mSteer = int8_t(std::clamp(int(value), -127, 127)); break;
    case eActionEffect::Lean: mAxes.mLean = int8_t(std::clamp(-int(value), -127, 127)); break;
    case eActionEffect::Extra1Axis: mAxes.mExtra1 = AddUnsigned(mAxes.mExtra1, value); break;
    case eActionEffect::Extra2Axis: mAxes.mExtra2 = AddUnsigned(mAxes.mExtra2, value); break;
    case eActionEffect::MouseSteer: mAxes.mSteer = AddSigned(mAxes.mSteer, value); break;
    case eActionEffect::MouseLean: mAxes.mLean = AddSigned(mAxes.mLean, -int(value)); break;
    default: break;
    }
}

void HardwareDevice::ApplyEvent(const Platform::sDeviceEvent& event, uint32_t& pressedNow)
{
    int actions[kMaxActionsPerControl];
    const int count = gActionMap.Find(mPlayer, mKind, event.mControl, actions, kMaxActionsPerControl);
    for (int i = 0; i < count; ++i)
        ApplyAction(actions[i], event.mValue, pressedNow);
}

void HardwareDevice::PollBuffered()
{
    if (!mMapped.IsOpen())
        return;
    // Releases that arrived together with their press.
    for (int a = 0; a < kActionCount && mDeferredRelease; ++a)
    {
        const uint32_t bit = LatchBit(kControlActions[a].mEffect);
        if ((mDeferredRelease & bit) && (mLatch & bit))
        {
            mLatch &= ~bit;
            mDeferredRelease &= ~bit;
            ApplyButton(a, false);
        }
    }
    mDeferredRelease = 0;
    Platform::sDeviceEvent events[Platform::kDeviceEventCapacity];
    bool overflowed = false;
    const int count = mMapped.ReadEvents(events, Platform::kDeviceEventCapacity, overflowed);
    if (overflowed)
    {
        // What is held can no longer be known; it counts again from the next press.
        mLatch = 0;
        mAxes.ClearControls();
        mButtons.ClearControls();
    }
    uint32_t pressedNow = 0;
    for (int i = 0; i < count; ++i)
        ApplyEvent(events[i], pressedNow);
}

KeyboardDevice::KeyboardDevice(int player) : HardwareDevice(Platform::kKeyboardDeviceId, player)
{
    gProcessKeyboard = this;
}

KeyboardDevice::~KeyboardDevice()
{
    if (gProcessKeyboard == this)
        gProcessKeyboard = nullptr;
}

void KeyboardDevice::Poll()
{
    Platform::sDeviceState state;
    if (!mRaw.ReadState(state))
        return;
    const uint8_t* k = state.mKeys;
    uint32_t& b = mButtons.mButtons;
    if (Down(k, eKey::Left))
        b |= kButtonLeft | kButtonPadLeft;
    if (Down(k, eKey::Right))
        b |= kButtonRight | kButtonPadRight;
    if (Down(k, eKey::Up))
        b |= kButtonUp | kButtonPadUp;
    if (Down(k, eKey::Down))
        b |= kButtonDown | kButtonPadDown;
    if (!TextEntryActive && Down(k, eKey::Space))
        b |= kButtonAccept;
    if (!TextEntryActive && Down(k, eKey::Backspace))
        b |= kButtonBack;
    if (Down(k, eKey::Escape))
        b |= kButtonBack;
    if (Down(k, eKey::Tab) && !Down(k, eKey::LeftAlt))
        b |= kButtonExtra;
    if ((Down(k, eKey::Enter) || Down(k, eKey::PadEnter)) && !Down(k, eKey::LeftAlt) && !Down(k, eKey::RightAlt))
        b |= kButtonAccept;
    if (Down(k, eKey::C))
        b |= kButtonKeyC;
    if (Down(k, eKey::V))
        b |= kButtonKeyV;
    if (Down(k, eKey::Delete) || Down(k, eKey::PadDecimal))
        b |= kButtonDelete;
    if (Down(k, eKey::End))
        b |= kButtonCloseView;
    UpdateKeyTableFromKeyboard(k);
}

void UpdateKeyTableFromKeyboard(const uint8_t* keys)
{
    auto set = [keys](int entry, bool down) { KeyTable[entry] = down ? 1 : 0; };
    for (int i = 0; i < 26; ++i)
        set(kGameKeyLetterA + i, Down(keys, Platform::LetterKey(char('A' + i))));
    for (int i = 0; i < 10; ++i)
        set(kGameKeyDigit0 + i, Down(keys, Platform::DigitKey(i)));
    set(kGameKeyInsert, Down(keys, eKey::Insert));
    set(kGameKeyDelete, Down(keys, eKey::Delete));
    set(kGameKeyEscape, Down(keys, eKey::Escape));
    set(kGameKeyEnter, Down(keys, eKey::Enter));
    set(kGameKeyUp, Down(keys, eKey::Up));
    set(kGameKeyDown, Down(keys, eKey::Down));
    set(kGameKeyLeft, Down(keys, eKey::Left));
    set(kGameKeyRight, Down(keys, eKey::Right));
    set(kGameKeySpace, Down(keys, eKey::Space));
    set(kGameKeyPageUp, Down(keys, eKey::PageUp));
    set(kGameKeyPageDown, Down(keys, eKey::PageDown));
    // F7 to F10 share their entries with A to D and, written last, win; the game reads neither there.
    for (int i = 1; i <= 10; ++i)
        set(kGameKeyF1 + i - 1, Down(keys, Platform::FunctionKey(i)));
    set(kGameKeyControl, Down(keys, eKey::LeftControl) || Down(keys, eKey::RightControl));
    set(kGameKeyShift, Down(keys, eKey::LeftShift) || Down(keys, eKey::RightShift));
    set(kGameKeyAlt, Down(keys, eKey::LeftAlt) || Down(keys, eKey::RightAlt));
}

MouseDevice::MouseDevice(int player) : HardwareDevice(Platform::kMouseDeviceId, player) {}

void MouseDevice::Poll()
{
    Platform::sDeviceState state;
    if (!mRaw.ReadState(state))
        return;
    if (state.mButtons[0])
        mButtons.mButtons |= kButtonAccept;
    if (state.mButtons[1])
        mButtons.mButtons |= kButtonBack;
    if (state.mButtons[2])
        mButtons.mButtons |= kButtonExtra;
}

bool ForceFeedbackEffect::SetMagnitude(float magnitude)
{
    if (!mPresent)
        return false;
    const bool oneIsZero = (magnitude == 0.0f) != (mLast == 0.0f);
    if (std::fabs(magnitude - mLast) < mThreshold && !oneIsZero)
        return false;
    mLast = magnitude;
    mStarted = magnitude != 0.0f;
    return true;
}

JoystickDevice::JoystickDevice(const Platform::sDeviceId& id, int player) : HardwareDevice(id, player)
{
    mIsPad = mRaw.IsPad();
    // A device that takes a motor request has both motors.
    const bool motors = mRaw.SetRumble(0.0f, 0.0f);
    mSmall.mPresent = motors;
    mLarge.mPresent = motors;
}

void JoystickDevice::Poll()
{
    Platform::sDeviceState state;
    if (!mRaw.ReadState(state))
        return;
    uint32_t& b = mButtons.mButtons;
    if (state.mButtons[0])
        b |= kButtonAccept;
    if (state.mButtons[1])
        b |= kButtonBack;
    if (state.mButtons[2])
        b |= kButtonExtra;
    const float t = gPCControl.mFrontendTriggerValue;
    const float x = float(state.mAxes[0]) / 32768.0f;
    const float y = float(state.mAxes[1]) / 32768.0f; // grows downwards
    if (x > t)
        b = (b | kButtonRight | kButtonPadRight) & ~kButtonLeft;
    else if (x < -t)
        b = (b | kButtonLeft | kButtonPadLeft) & ~kButtonRight;
    if (y > t)
        b = (b | kButtonDown | kButtonPadDown) & ~kButtonUp;
    else if (y < -t)
        b = (b | kButtonUp | kButtonPadUp) & ~kButtonDown;
}

void JoystickDevice::SetRumble(float small, float large)
{
    const bool changedSmall = mSmall.SetMagnitude(small);
    const bool changedLarge = mLarge.SetMagnitude(large);
    if (changedSmall || changedLarge)
        mRaw.SetRumble(mLarge.mLast, mSmall.mLast);
}
