#include "pc/controller_ports.h"
#include "pc/input_settings.h"
#include "platform/events.h"
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

namespace
{

struct sMotors
{
    uint16_t mLow, mHigh;
};

// A plain joystick without the pad layout: two axes, four buttons, one hat; its motor requests are kept.
class cVirtualStick
{
public:
    cVirtualStick()
    {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_WHEEL;
        desc.naxes = 2;
        desc.nbuttons = 4;
        desc.nhats = 1;
        desc.vendor_id = 0x5a5a;
        desc.product_id = 0x0001;
        desc.name = "Test wheel";
        desc.userdata = this;
        desc.Rumble = [](void* user, Uint16 low, Uint16 high) {
            static_cast<cVirtualStick*>(user)->mMotors.push_back({low, high});
            return 0;
        };
        mIndex = SDL_JoystickAttachVirtualEx(&desc);
        mJoystick = SDL_JoystickOpen(mIndex);
    }
    ~cVirtualStick()
    {
        SDL_JoystickClose(mJoystick);
        SDL_JoystickDetachVirtual(mIndex);
    }
    SDL_Joystick* mJoystick = nullptr;
    int mIndex = -1;
    std::vector<sMotors> mMotors;
};

void Pump()
{
    SDL_JoystickUpdate();
    Platform::sEvent event;
    while (Platform::PollEvent(event))
    {
    }
}

class JoystickPortTest : public testing::Test
{
protected:
    void SetUp() override
    {
        mSaved = gPCControl;
        Platform::sStartOptions options;
        options.mVideo = false;
        options.mUnattended = true;
        ASSERT_TRUE(Platform::Startup(options));
        mStick = std::make_unique<cVirtualStick>();
        Pump();
        Platform::sDeviceInfo devices[8];
        const int count = Platform::ListDevices(devices, 8);
        for (int i = 0; i < count; ++i)
            if (devices[i].mKind == Platform::eDeviceKind::Controller && !devices[i].mIsPad)
                mId = devices[i].mId;
        ASSERT_NE(mId, Platform::sDeviceId{}) << "the wheel is a plain controller";
        // What the launcher writes for port 2: one device, the wheel.
        gPCControl.mPorts[2].mCount = 1;
        for (int p = 0; p < 4; ++p)
            gPCControl.mPorts[2].mPortion[0][p] = int32_t(mId.mPortion[p]);
        StartControllerPorts();
    }
    void TearDown() override
    {
        StopControllerPorts();
        mStick.reset();
        Platform::Shutdown();
        gPCControl = mSaved;
    }
    sPCControlSettings mSaved;
    std::unique_ptr<cVirtualStick> mStick;
    Platform::sDeviceId mId;
};

TEST_F(JoystickPortTest, AxesAndButtonsGoThroughTheActionMapAndTheImmediateState)
{
    auto& port = static_cast<cPCDualInput&>(*gControllerPorts[2]);
    EXPECT_TRUE(port.IsConnected());
    EXPECT_FALSE(port.IsPadAttached()) << "a port with a device of its own gets no pad";

    SDL_JoystickSetVirtualAxis(mStick->mJoystick, 0, 32767);  // steering fully right
    SDL_JoystickSetVirtualAxis(mStick->mJoystick, 1, -16384); // throttle-brake axis half forward
    SDL_JoystickSetVirtualButton(mStick->mJoystick, 0, 1);    // accept, and the accelerate button
    Pump();
    UpdateControllerPorts();
    EXPECT_EQ(port.mSteer, 127);
    EXPECT_EQ(port.mAccelerate, 255) << "the accelerate button";
    EXPECT_EQ(port.mBrake, 0);
    EXPECT_TRUE(port.mButtons & kButtonAccept);
    EXPECT_TRUE(port.mButtons & kButtonRight) << "the axis is past the direction threshold";
    EXPECT_EQ(port.mLeftStickX, 127);

    SDL_JoystickSetVirtualButton(mStick->mJoystick, 0, 0);
    SDL_JoystickSetVirtualHat(mStick->mJoystick, 0, SDL_HAT_LEFT); // steer left button
    SDL_JoystickSetVirtualAxis(mStick->mJoystick, 0, 0);
    Pump();
    UpdateControllerPorts();
    EXPECT_EQ(port.mSteer, -127);
    EXPECT_EQ(port.mAccelerate, 126) << "twice the axis at -63 of 127";
}

TEST_F(JoystickPortTest, RumbleIsSentOnlyForChangesOfATenth)
{
    Input& port = *gControllerPorts[2];
    auto& pc = static_cast<cPCDualInput&>(port).mPC;
    mStick->mMotors.clear();
    pc.SetRumble(0.30f, 0.30f);
    ASSERT_EQ(mStick->mMotors.size(), 1u);
    pc.SetRumble(0.35f, 0.35f);
    EXPECT_EQ(mStick->mMotors.size(), 1u) << "below the threshold";
    pc.SetRumble(0.0f, 0.0f);
    ASSERT_EQ(mStick->mMotors.size(), 2u) << "stopping is always sent";
    EXPECT_EQ(mStick->mMotors.back().mLow, 0);
}

} // namespace
