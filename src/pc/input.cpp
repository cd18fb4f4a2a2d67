#include "pc/input.h"

#include <algorithm>
#include <iterator>

namespace
{
int8_t AddSigned(int a, int b)
{
    return int8_t(std::clamp(a + b, -127, 127));
}
uint8_t AddUnsigned(int a, int b)
{
    return uint8_t(std::min(a + b, 255));
}

// A held button repeats on its 33rd update and every 6 updates after that.
constexpr int kRepeatDelay = 32;
constexpr int kRepeatInterval = 6;
} // namespace

void MiniButtonState::Combine(const MiniButtonState& other)
{
    mButtons |= other.mButtons;
    mSteer = AddSigned(mSteer, other.mSteer);
    mLean = AddSigned(mLean, other.mLean);
    mAccelerate = AddUnsigned(mAccelerate, other.mAccelerate);
    mBrake = AddUnsigned(mBrake, other.mBrake);
    mExtra1 = AddUnsigned(mExtra1, other.mExtra1);
    mExtra2 = AddUnsigned(mExtra2, other.mExtra2);
    mSpare = AddUnsigned(mSpare, other.mSpare);
}

void MiniButtonState::ClearControls()
{
    mButtons = 0;
    mSteer = mLean = 0;
    mAccelerate = mBrake = mExtra1 = mExtra2 = mSpare = 0;
}

void ButtonState::AddDevice(const ButtonState& other)
{
    Combine(other);
    mLeftStickX = AddSigned(mLeftStickX, other.mLeftStickX);
    mLeftStickY = AddSigned(mLeftStickY, other.mLeftStickY);
    mRightStickX = AddSigned(mRightStickX, other.mRightStickX);
    mRightStickY = AddSigned(mRightStickY, other.mRightStickY);
    mLeftTrigger = AddUnsigned(mLeftTrigger, other.mLeftTrigger);
    mRightTrigger = AddUnsigned(mRightTrigger, other.mRightTrigger);
}

void ButtonState::Clear()
{
    ClearControls();
    mLeftStickX = mLeftStickY = mRightStickX = mRightStickY = 0;
    mLeftTrigger = mRightTrigger = 0;
    mPressed = 0;
    mPrevious = 0;
    mFramesSinceRumble = 0;
}

bool Input::Init(int port)
{
    mPort = port;
    Clear();
    return true;
}

void Input::Latch(bool deriveSticks)
{
    mPressed = mButtons & ~mPrevious;
    mPrevious = mButtons;
    mRepeat = mPressed;
    for (int i = 0; i < kHoldCounters; ++i)
    {
        if (mButtons & (1u << i))
        {
            if (mHold[i] < INT16_MAX)
                ++mHold[i];
            if (mHold[i] >= kRepeatDelay && (mHold[i] - kRepeatDelay) % kRepeatInterval == 0)
                mRepeat |= 1u << i;
        }
        else
            mHold[i] = -1;
    }
    if (deriveSticks)
    {
        mLeftStickX = (mButtons & kButtonLeft) ? -127 : (mButtons & kButtonRight) ? 127 : 0;
        mLeftStickY = (mButtons & kButtonDown) ? -127 : (mButtons & kButtonUp) ? 127 : 0;
        mRightStickX = 0;
        mRightStickY = 0;
    }
    if (mButtons || mSteer || mLean || mAccelerate || mBrake || mExtra1 || mExtra2 || mSpare || mLeftStickX ||
        mLeftStickY || mRightStickX || mRightStickY)
        mIdleFrames = 0;
}

void Input::CopyState(const Input& other)
{
    static_cast<MiniButtonState&>(*this) = other;
    mLeftStickX = other.mLeftStickX;
    mLeftStickY = other.mLeftStickY;
    mRightStickX = other.mRightStickX;
    mRightStickY = other.mRightStickY;
    mPressed = other.mPressed;
    mPrevious = other.mPrevious;
    mRepeat = other.mRepeat;
    std::copy(std::begin(other.mHold), std::end(other.mHold), std::begin(mHold));
    mIdleFrames = other.mIdleFrames;
    mFramesSinceRumble = other.mFramesSinceRumble;
}
