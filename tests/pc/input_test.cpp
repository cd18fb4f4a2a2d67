#include "pc/input.h"
#include "pc/input_settings.h"
#include "pc/pad_input.h"

#include <gtest/gtest.h>

namespace
{

TEST(InputLatchTest, HeldButtonPressesOnceThenRepeats)
{
    Input input;
    input.Init(0);
    std::vector<int> repeats;
    int presses = 0;
    for (int update = 1; update <= 46; ++update)
    {
        input.mButtons = kButtonAccept | kButtonAction1;
        input.Latch(false);
        presses += (input.mPressed & kButtonAccept) ? 1 : 0;
        if ((input.mRepeat & kButtonAccept) && update > 1)
            repeats.push_back(update);
    }
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(repeats, (std::vector<int>{33, 39, 45}));
    input.mButtons = 0;
    input.Latch(false);
    EXPECT_EQ(input.mHold[9], -1);
    EXPECT_EQ(input.mPressed, 0u);
}

TEST(InputLatchTest, DirectionsMakeTheStickOnPcPortsAndActivityResetsIdle)
{
    Input input;
    input.Init(0);
    input.mIdleFrames = 50;
    input.mButtons = kButtonLeft | kButtonRight | kButtonUp;
    input.mRightStickX = 40;
    input.Latch(true);
    EXPECT_EQ(input.mLeftStickX, -127) << "left wins over right";
    EXPECT_EQ(input.mLeftStickY, 127);
    EXPECT_EQ(input.mRightStickX, 0);
    EXPECT_EQ(input.mIdleFrames, 0u);

    input.Clear();
    input.mIdleFrames = 5;
    input.mLeftTrigger = 200; // triggers alone are no activity
    input.Latch(false);
    EXPECT_EQ(input.mIdleFrames, 5u);
}

TEST(InputLatchTest, CopyStateLeavesTriggersAndPort)
{
    Input a;
    a.Init(2);
    a.mButtons = kButtonStart;
    a.mSteer = -20;
    a.mLeftTrigger = 9;
    a.Latch(false);
    Input b;
    b.Init(3);
    b.CopyState(a);
    EXPECT_EQ(b.mButtons, kButtonStart);
    EXPECT_EQ(b.mPressed, kButtonStart);
    EXPECT_EQ(b.mSteer, -20);
    EXPECT_EQ(b.mHold[12], 0);
    EXPECT_EQ(b.mLeftTrigger, 0);
    EXPECT_EQ(b.mPort, 3);
}

TEST(MiniButtonStateTest, CombiningLimitsInsteadOfWrapping)
{
    MiniButtonState keyboard;
    keyboard.mSteer = 127;
    keyboard.mAccelerate = 200;
    MiniButtonState pad;
    pad.mSteer = 127;
    pad.mAccelerate = 200;
    pad.mButtons = kButtonBack;
    keyboard.Combine(pad);
    EXPECT_EQ(keyboard.mSteer, 127);
    EXPECT_EQ(keyboard.mAccelerate, 255);
    EXPECT_EQ(keyboard.mButtons, kButtonBack);
}

class PadConditioningTest : public testing::Test
{
protected:
    void SetUp() override
    {
        mSaved = gPadConditioning;
        mSavedControls = gPadControls[0];
    }
    void TearDown() override
    {
        gPadConditioning = mSaved;
        gPadControls[0] = mSavedControls;
    }
    sPadConditioning mSaved;
    sPadControls mSavedControls;
};

TEST_F(PadConditioningTest, TriggerDeadzone)
{
    const struct
    {
        int mRaw, mExpected;
    } cases[] = {{0, 0}, {63, 0}, {64, 0}, {160, 128}, {255, 255}};
    for (const auto& c : cases)
        EXPECT_EQ(ApplyTriggerDeadzone(c.mRaw), c.mExpected) << c.mRaw;
}

TEST_F(PadConditioningTest, StickDeadzoneAndScale)
{
    float x, y;
    ApplyStickDeadzone(x, y, 32767, 0, 0, 0);
    EXPECT_NEAR(x, 1.1f, 0.001f) << "full right goes past 1 with the scale factor";
    EXPECT_EQ(y, 0.0f);
    ApplyStickDeadzone(x, y, 8000, 0, 32767, 0);
    EXPECT_EQ(x, 0.0f) << "inside a quarter of the travel";
    EXPECT_GT(y, 1.0f);

    cPadInput pad;
    pad.Init(0);
    Platform::sPadState state;
    state.mLeftX = 32767;
    pad.ApplyGamepadState(state);
    EXPECT_EQ(pad.mLeftStickX, 127);
    EXPECT_TRUE(pad.mButtons & kButtonRight);

    gPadConditioning.mCircleDeadzone = true;
    ApplyStickDeadzone(x, y, 7000, 0, 7000, 0);
    EXPECT_EQ(x, 0.0f) << "inside the radial dead zone";
    EXPECT_EQ(y, 0.0f);
}

TEST_F(PadConditioningTest, DiagonalStickBoostsThrottle)
{
    const struct
    {
        float mY, mX, mExpected;
    } cases[] = {{0.5f, 0.5f, 0.8f}, {0.1f, 0.5f, 0.124f}, {0.5f, 0.1f, 0.5f}, {-0.5f, -0.5f, -0.8f}};
    for (const auto& c : cases)
    {
        float y = c.mY;
        StickThrottleBoost(y, c.mX);
        EXPECT_NEAR(y, c.mExpected, 1e-5f) << c.mY << " " << c.mX;
    }
}

TEST_F(PadConditioningTest, DigitalAccelerateTakesBrakeBack)
{
    // No dead zone and no gain, so the stick's brake is easy to set: brake = y * |y| * 256.
    gPadConditioning.mDeadzone = 0.0f;
    gPadConditioning.mScaleFactor = 1.0f;
    gPadControls[0].mLeftY = 9;
    gPadControls[0].mA = 7;
    cPadInput pad;
    pad.Init(0);
    pad.mPlayer = 0;
    Platform::sPadState state;
    state.mLeftY = -29000;
    pad.ApplyGamepadState(state);
    EXPECT_EQ(pad.mBrake, 200);
    EXPECT_EQ(pad.mAccelerate, 0);
    state.mButtons = Platform::kPadA;
    pad.ApplyGamepadState(state);
    EXPECT_EQ(pad.mAccelerate, 255);
    EXPECT_EQ(pad.mBrake, 144);
    EXPECT_TRUE(pad.mButtons & kButtonActivity);
    state.mLeftY = -20000; // brake below 128
    pad.ApplyGamepadState(state);
    EXPECT_EQ(pad.mBrake, 0);
}

TEST_F(PadConditioningTest, AnUnassignedPadRidesAsItsDefaultBindingsDo)
{
    gPadConditioning.mDeadzone = 0.0f;
    gPadConditioning.mScaleFactor = 1.0f;
    cPadInput pad;
    pad.Init(0);
    pad.mPlayer = 0;
    struct sCase
    {
        const char* mWhat;
        uint16_t mButtons;
        int16_t mLeftX, mLeftY;
        int mAccelerate, mBrake, mSteer;
        uint32_t mAction;
    };
    for (const sCase& c :
         {sCase{"A", Platform::kPadA, 0, 0, 255, 0, 0, 0}, sCase{"B", Platform::kPadB, 0, 0, 0, 255, 0, 0},
          sCase{"stick up", 0, 0, 32767, 255, 0, 0, 0}, sCase{"stick down", 0, 0, -32768, 0, 255, 0, 0},
          sCase{"stick left", 0, -32768, 0, 0, 0, -127, 0},
          sCase{"d-pad right", Platform::kPadRight, 0, 0, 0, 0, 127, 0},
          sCase{"right shoulder", Platform::kPadRightShoulder, 0, 0, 0, 0, 0, kButtonAction1},
          sCase{"left shoulder", Platform::kPadLeftShoulder, 0, 0, 0, 0, 0, kButtonAction2},
          sCase{"Y", Platform::kPadY, 0, 0, 0, 0, 0, kButtonAction3}})
    {
        Platform::sPadState state;
        state.mButtons = c.mButtons;
        state.mLeftX = c.mLeftX;
        state.mLeftY = c.mLeftY;
        pad.ApplyGamepadState(state);
        EXPECT_EQ(pad.mAccelerate, c.mAccelerate) << c.mWhat;
        EXPECT_EQ(pad.mBrake, c.mBrake) << c.mWhat;
        EXPECT_NEAR(pad.mSteer, c.mSteer, 1) << c.mWhat;
        EXPECT_EQ(pad.mButtons & (kButtonAction1 | kButtonAction2 | kButtonAction3), c.mAction) << c.mWhat;
    }
}

TEST_F(PadConditioningTest, FixedButtonsOfThePad)
{
    gPadControls[0] = sPadControls{}; // the buttons that hold whatever the controls are assigned to
    cPadInput pad;
    pad.Init(0);
    Platform::sPadState state;
    state.mButtons = Platform::kPadY | Platform::kPadBack | Platform::kPadLeft | Platform::kPadRight;
    state.mRightTrigger = 255;
    pad.ApplyGamepadState(state);
    const uint32_t expected = kButtonExtra | kButtonY | kButtonKeyC | kButtonKeyV | kButtonBack | kButtonLeft |
                              kButtonPadLeft | kButtonRightTrigger | kButtonActivity;
    EXPECT_EQ(pad.mButtons, expected) << "d-pad left wins over right";
    EXPECT_EQ(pad.mRightTrigger, 255);
}

TEST(PortDeviceCountTest, SettingIsLimitedToTheFourSlots)
{
    const int32_t saved = gPCControl.mPorts[2].mCount;
    const struct
    {
        int32_t mSetting, mExpected;
    } cases[] = {{-3, 0}, {0, 0}, {4, 4}, {5, 4}, {INT32_MAX, 4}};
    for (const auto& c : cases)
    {
        gPCControl.mPorts[2].mCount = c.mSetting;
        EXPECT_EQ(PortDeviceCount(2), c.mExpected) << c.mSetting;
    }
    gPCControl.mPorts[2].mCount = saved;
    EXPECT_EQ(PortDeviceCount(0), 1) << "the keyboard by default";
    EXPECT_EQ(PortDeviceCount(7), 0);
}

} // namespace
