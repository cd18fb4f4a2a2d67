#include "pc/pad_input.h"

#include "pc/input_settings.h"

#include <algorithm>
#include <cmath>

sPadPoll gPadPoll;
uint32_t gPortUpdateCount = 0;

namespace
{

constexpr uint32_t kActivityAfterFrames = 180; // a pad plugged in during the first seconds is not "activity"
constexpr int kResendCount = 5;

enum ePadAction : int32_t
{
    kActionEvent1 = 1, ///< 1..4: event bits 1..4
    kActionSteer = 5,
    kActionLean = 6,
    kActionAccelerate = 7,
    kActionBrake = 8,
    kActionThrottleAxis = 9,
    kActionExtra1 = 11,
    kActionExtra2 = 12,
    kActionSteerLeft = 13,
    kActionSteerRight = 14,
    kActionLeanForward = 15,
    kActionLeanBack = 16,
};

// Until a player's options assign others, a pad rides as controls.cfg binds one by default: the left stick
// steers and works throttle and brake, A accelerates, B brakes, the d-pad steers, the right and left
// shoulders shift up and down (event bits 1 and 2), Y changes the view (3) and X is the generic button (4).
constexpr sPadControls kDefaultPadControls = {.mLeftX = kActionSteer,
                                              .mLeftY = kActionThrottleAxis,
                                              .mA = kActionAccelerate,
                                              .mB = kActionBrake,
                                              .mX = kActionEvent1 + 3,
                                              .mY = kActionEvent1 + 2,
                                              .mWhite = kActionEvent1 + 1,
                                              .mBlack = kActionEvent1,
                                              .mDl = kActionSteerLeft,
                                              .mDr = kActionSteerRight};

int8_t ToStick(float v)
{
    return int8_t(std::clamp(int(v * 128.0f), -127, 127));
}
uint8_t ToByte(float v)
{
    return uint8_t(std::clamp(int(v), 0, 255));
}

float Normalise(int raw, int centre)
{
    return raw < centre ? float(raw - centre) / float(centre + 32768) : float(raw - centre) / float(32768 - centre);
}

float AxisDeadzone(float v, float d)
{
    if (v < -d)
        return (v + d) / (1.0f - d);
    if (v > d)
        return (v - d) / (1.0f - d);
    return 0.0f;
}

} // namespace

sPadControls gPadControls[4] = {kDefaultPadControls, kDefaultPadControls, kDefaultPadControls, kDefaultPadControls};

void PollPads()
{
    for (int slot = 0; slot < kPadCount; ++slot)
    {
        const bool connected = Platform::ReadPad(slot, gPadPoll.mState[slot]);
        const ePadResult result = connected ? ePadResult::Connected : ePadResult::NotConnected;
        if (result != gPadPoll.mResult[slot])
            gPadPoll.mChangedMask |= 1u << slot;
        gPadPoll.mResult[slot] = result;
    }
}

void ApplyStickDeadzone(float& x, float& y, int rawX, int centreX, int rawY, int centreY)
{
    const sPadConditioning& c = gPadConditioning;
    if (!c.mCalibrateCentre)
        centreX = centreY = 0;
    x = Normalise(rawX, centreX);
    y = Normalise(rawY, centreY);
    if (c.mCircleDeadzone)
    {
        const float l = x * x + y * y;
        const float m = c.mDeadzoneSqr;
        if (l < m)
        {
            x = y = 0.0f;
            return;
        }
        const float k = (l - m) * c.mScaleFactor * (1.0f - m) / l;
        x *= k;
        y *= k;
        return;
    }
    x = AxisDeadzone(x, c.mDeadzone);
    y = AxisDeadzone(y, c.mDeadzone);
    const float k = std::sqrt(x * x + y * y) * c.mScaleFactor;
    x *= k;
    y *= k;
}

int ApplyTriggerDeadzone(int raw)
{
    const int t = std::clamp(int(gPadConditioning.mTriggerDeadzone), 0, 254);
    if (raw < t)
        return 0;
    return (raw - t) * 255 / (255 - t);
}

void StickThrottleBoost(float& y, float x)
{
    const float ax = std::fabs(x);
    if (ax <= 0.2f)
        return;
    const float k = 2.0f * ax + 0.6f;
    if (std::fabs(y) < 0.25f)
        y *= 4.0f * std::fabs(y) * (k - 1.0f) + 1.0f;
    else
        y *= k;
}

bool cPadInput::Init(int slot)
{
    Input::Init(slot);
    mMotorLeft = mMotorRight = 0;
    mResend = 0;
    mPreviousSmall = mPreviousLarge = mSmall = mLarge = 0;
    mLastPacket = -1;
    return true;
}

void cPadInput::Update()
{
    const uint32_t bit = 1u << mPort;
    const bool valid = mPort >= 0 && mPort < kPadCount;
    if (valid && (gPadPoll.mChangedMask & bit))
    {
        if (gPadPoll.mResult[mPort] == ePadResult::Connected)
            gPadPoll.mConnectedMask |= bit;
        else
            gPadPoll.mConnectedMask &= ~bit;
        gPadPoll.mChangedMask &= ~bit;
        mLastPacket = -1;
    }
    if (valid && (gPadPoll.mConnectedMask & bit))
    {
        const Platform::sPadState& pad = gPadPoll.mState[mPort];
        const bool first = mLastPacket == -1;
        if (first)
        {
            mCentre[0] = pad.mLeftX;
            mCentre[1] = pad.mLeftY;
            mCentre[2] = pad.mRightX;
            mCentre[3] = pad.mRightY;
        }
        // The packet number is kept as 31 bits, so that -1 stays free for "no reading".
        const int32_t packet = int32_t(pad.mPacket & 0x7FFFFFFFu);
        if (packet != mLastPacket)
        {
            ApplyGamepadState(pad);
            mLastPacket = packet;
        }
        else
            mButtons &= ~kButtonActivity;
        if (first && gPortUpdateCount > kActivityAfterFrames)
            mButtons |= kButtonActivity;
    }
    else
        Clear();
    Latch(false);
}

bool cPadInput::IsConnected()
{
    return true;
}

void cPadInput::ApplyGamepadState(const Platform::sPadState& pad)
{
    using namespace Platform;
    const sPadControls& controls = gPadControls[std::clamp(int(mPlayer), 0, 3)];
    mButtons = 0;
    float lx, ly, rx, ry;
    ApplyStickDeadzone(lx, ly, pad.mLeftX, mCentre[0], pad.mLeftY, mCentre[1]);
    ApplyStickDeadzone(rx, ry, pad.mRightX, mCentre[2], pad.mRightY, mCentre[3]);

    if (lx < -0.5f)
        mButtons |= kButtonLeft;
    if (lx > 0.5f)
        mButtons |= kButtonRight;
    if (ly > 0.5f)
        mButtons |= kButtonUp;
    if (ly < -0.5f)
        mButtons |= kButtonDown;
    mLeftStickX = ToStick(lx);
    mLeftStickY = ToStick(ly);
    mRightStickX = ToStick(rx);
    mRightStickY = ToStick(ry);
    mLeftTrigger = uint8_t(ApplyTriggerDeadzone(pad.mLeftTrigger));
    mRightTrigger = uint8_t(ApplyTriggerDeadzone(pad.mRightTrigger));

    int accelerate = 0;
    int brake = 0;
    if (controls.mLeftY == kActionThrottleAxis)
    {
        float y = ly;
        StickThrottleBoost(y, lx);
        accelerate = ToByte(y * 256.0f);
        brake = ToByte(-y * 256.0f);
    }
    if (controls.mRightY == kActionThrottleAxis)
    {
        float y = ry;
        StickThrottleBoost(y, rx);
        accelerate = std::max<int>(accelerate, ToByte(y * 256.0f));
        brake = std::max<int>(brake, ToByte(-y * 256.0f));
    }
    int steer = 0;
    int lean = 0;
    if (controls.mLeftX == kActionSteer)
        steer += int(lx * 128.0f);
    if (controls.mRightX == kActionSteer)
        steer += int(rx * 128.0f);
    if (controls.mLeftY == kActionLean)
        lean += int(ly * 128.0f);
    if (controls.mRightY == kActionLean)
        lean += int(ry * 128.0f);

    struct sControlValue
    {
        int32_t mAction;
        int mValue;
        bool mDigital;
    };
    auto button = [&pad](uint16_t bit) { return (pad.mButtons & bit) ? 255 : 0; };
    const sControlValue values[] = {
        {controls.mA, button(kPadA), true},
        {controls.mB, button(kPadB), true},
        {controls.mX, button(kPadX), true},
        {controls.mY, button(kPadY), true},
        {controls.mBlack, button(kPadRightShoulder), true},
        {controls.mWhite, button(kPadLeftShoulder), true},
        {controls.mLeftTrig, mLeftTrigger, false},
        {controls.mRightTrig, mRightTrigger, false},
        {controls.mDl, button(kPadLeft), true},
        {controls.mDr, button(kPadRight), true},
        {controls.mDu, button(kPadUp), true},
        {controls.mDd, button(kPadDown), true},
    };
    for (const sControlValue& c : values)
    {
        if (c.mValue > 0)
        {
            if (c.mAction >= kActionEvent1 && c.mAction <= kActionEvent1 + 3)
                mButtons |= kButtonAction1 << (c.mAction - kActionEvent1);
            if (c.mDigital && c.mAction == kActionAccelerate)
            {
                accelerate = 255;
                brake = brake < 128 ? 0 : 2 * (brake - 128);
            }
            if (c.mDigital && c.mAction == kActionBrake)
                brake = 255;
        }
        switch (c.mAction)
        {
        case kActionExtra1: mExtra1 = uint8_t(c.mValue); break;
        case kActionExtra2: mExtra2 = uint8_t(c.mValue); break;
        case kActionSteerLeft: steer -= c.mValue / 2; break;
        case kActionSteerRight: steer += c.mValue / 2; break;
        case kActionLeanForward: lean += c.mValue / 2; break;
        case kActionLeanBack: lean -= c.mValue / 2; break;
        default: break;
        }
    }
    if (controls.mLeftTrig == kActionAccelerate)
        accelerate = std::max<int>(accelerate, mLeftTrigger);
    if (controls.mRightTrig == kActionAccelerate)
        accelerate = std::max<int>(accelerate, mRightTrigger);
    if (controls.mLeftTrig == kActionBrake)
        brake = std::max<int>(brake, mLeftTrigger);
    if (controls.mRightTrig == kActionBrake)
        brake = std::max<int>(brake, mRightTrigger);
    for (const auto& [action, bit] :
         {std::pair{controls.mLeftPress, kPadLeftThumb}, std::pair{controls.mRightPress, kPadRightThumb}})
        if ((pad.mButtons & bit) && action >= kActionEvent1 && action <= kActionEvent1 + 3)
            mButtons |= kButtonAction1 << (action - kActionEvent1);
    mAccelerate = uint8_t(accelerate);
    mBrake = uint8_t(brake);
    mLean = int8_t(std::clamp(lean, -127, 127));
    mSteer = int8_t(std::clamp(steer, -127, 127));

    const uint16_t b = pad.mButtons;
    if (b & kPadA)
        mButtons |= kButtonAccept;
    if (b & (kPadB | kPadBack))
        mButtons |= kButtonBack;
    if (b & kPadX)
        mButtons |= kButtonCloseView;
    if (b & kPadY)
        mButtons |= kButtonExtra | kButtonY | kButtonKeyC | kButtonKeyV;
    if (mLeftTrigger)
        mButtons |= kButtonLeftTrigger;
    if (mRightTrigger)
        mButtons |= kButtonRightTrigger;
    if (b & kPadRightShoulder)
        mButtons |= kButtonRightShoulder;
    if (b & kPadLeftShoulder)
        mButtons |= kButtonLeftShoulder;
    if (b & kPadStart)
        mButtons |= kButtonStart;
    if (b & kPadLeft)
        mButtons |= kButtonLeft | kButtonPadLeft;
    else if (b & kPadRight)
        mButtons |= kButtonRight | kButtonPadRight;
    if (b & kPadUp)
        mButtons |= kButtonUp | kButtonPadUp;
    else if (b & kPadDown)
        mButtons |= kButtonDown | kButtonPadDown;
    constexpr uint16_t kActiveButtons = kPadA | kPadB | kPadX | kPadY | kPadLeftShoulder | kPadRightShoulder |
                                        kPadStart | kPadBack | kPadLeftThumb | kPadRightThumb;
    if ((b & kActiveButtons) || mLeftTrigger || mRightTrigger)
        mButtons |= kButtonActivity;
}

void cPadInput::SetRumble(float small, float large)
{
    mPreviousSmall = mSmall;
    mPreviousLarge = mLarge;
    mSmall = uint32_t(std::clamp(small * 65535.0f, 0.0f, 65535.0f));
    mLarge = uint32_t(std::clamp(large * 65535.0f, 0.0f, 65535.0f));
    if (mSmall == mPreviousSmall && mLarge == mPreviousLarge)
    {
        // A change is sent on its own update and on up to four unchanged ones after it.
        --mResend;
        if (mResend > 0)
            Platform::SetPadRumble(mPort, mMotorLeft, mMotorRight);
        return;
    }
    mMotorLeft = uint16_t(mLarge);
    mMotorRight = uint16_t(mSmall);
    mResend = kResendCount;
    Platform::SetPadRumble(mPort, mMotorLeft, mMotorRight);
}
