#include "core/controls/action_map.h"
#include "pc/controller_ports.h"
#include "pc/pc_devices.h"
#include "platform/events.h"
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace
{

using Platform::eControlKind;
using Platform::eDeviceKind;
using Platform::eKey;

int ActionIndex(const char* name)
{
    for (int a = 0; a < kActionCount; ++a)
        if (std::string(kControlActions[a].mName) == name)
            return a;
    return -1;
}

TEST(ActionMapTest, LinesOfTheBindingsFile)
{
    cActionMap map;
    const struct
    {
        const char* mLine;
        bool mOk;
    } cases[] = {
        {"2.accelerate_key = key:pad_8", true},
        {"2.steer_axis=controller:axis3", true},
        {"3.steer_left_button = controller:hat1_left", true},
        {"4.shift_up_key = mouse:button1   # comment", true},
        {"1.view_key = none", true},
        {"5.view_key = key:w", false}, // no fifth player
        {"0.view_key = key:w", false},
        {"1.flying = key:w", false},        // no such action
        {"1.steer_axis = key:left", false}, // an axis action needs an axis
        {"1.accelerate_key = controller:axis0", false},
        {"1.brake_key = key:nokey", false},
        {"1.brake_key = controller:button32", false},
        {"1.brake_key = controller:hat4_up", false},
        {"1.brake_key", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(map.ApplyLine(c.mLine), c.mOk) << c.mLine;
    EXPECT_EQ(map.Get(1, ActionIndex("accelerate_key")),
              (sBinding{eDeviceKind::Keyboard, {eControlKind::Key, uint8_t(eKey::Pad8)}}));
    EXPECT_EQ(map.Get(1, ActionIndex("steer_axis")), (sBinding{eDeviceKind::Controller, {eControlKind::Axis, 3}}));
    EXPECT_EQ(map.Get(2, ActionIndex("steer_left_button")),
              (sBinding{eDeviceKind::Controller, {eControlKind::Hat, 1 * 4 + 3}}));
    EXPECT_EQ(map.Get(0, ActionIndex("view_key")), sBinding{});
    EXPECT_EQ(map.Get(0, ActionIndex("accelerate_key")), kControlActions[ActionIndex("accelerate_key")].mDefault)
        << "player 1 keeps its defaults";
}

class ActionMapFileTest : public testing::Test
{
protected:
    void SetUp() override
    {
        mPath = (std::filesystem::temp_directory_path() / ("korvan_bindings_" + std::to_string(getpid()))).string();
    }
    void TearDown() override { std::filesystem::remove(mPath); }
    std::string mPath;
};

TEST_F(ActionMapFileTest, HandWrittenFileAndRoundTrip)
{
    std::ofstream(mPath) << "# made by hand\n"
                            "  1.accelerate_key = key:space\r\n"
                            "1.brake_key = key:b\n"
                            "garbage line\n"
                         << "1.view_key = key:" << std::string(400, 'x') << "\n"
                         << "3.mouse_steer = none\n";
    cActionMap map;
    int bad = 0;
    ASSERT_TRUE(map.Load(mPath.c_str(), &bad));
    EXPECT_EQ(bad, 2);
    EXPECT_EQ(map.Get(0, ActionIndex("accelerate_key")).mControl.mIndex, uint8_t(eKey::Space));
    EXPECT_EQ(map.Get(0, ActionIndex("brake_key")).mControl.mIndex, uint8_t(eKey::B));
    EXPECT_EQ(map.Get(2, ActionIndex("mouse_steer")), sBinding{});

    ASSERT_TRUE(map.Save(mPath.c_str()));
    cActionMap again;
    ASSERT_TRUE(again.Load(mPath.c_str(), &bad));
    EXPECT_EQ(bad, 0);
    for (int p = 0; p < kBindingPlayers; ++p)
        for (int a = 0; a < kActionCount; ++a)
            EXPECT_EQ(again.Get(p, a), map.Get(p, a)) << p << " " << kControlActions[a].mName;

    cActionMap missing;
    EXPECT_FALSE(missing.Load((mPath + ".none").c_str()));
    EXPECT_EQ(missing.Get(0, ActionIndex("brake_key")).mControl.mIndex, uint8_t(eKey::Down));
}

// Keys pushed into the system's queue, as a keyboard would deliver them, read by one keyboard device.
class KeyboardDeviceTest : public testing::Test
{
protected:
    void SetUp() override
    {
        Platform::sStartOptions options;
        options.mVideo = false;
        ASSERT_TRUE(Platform::Startup(options));
        mKeyboard = std::make_unique<KeyboardDevice>(0);
    }
    void TearDown() override
    {
        mKeyboard.reset();
        gActionMap.SetDefaults();
        Platform::Shutdown();
    }
    static void Key(SDL_Scancode code, bool down)
    {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.scancode = code;
        SDL_PushEvent(&e);
    }
    void Update()
    {
        Platform::sEvent event;
        while (Platform::PollEvent(event))
        {
        }
        mKeyboard->mButtons.mButtons &= kButtonAction3 | kButtonAction4;
        mKeyboard->PollBuffered();
    }
    std::unique_ptr<KeyboardDevice> mKeyboard;
};

TEST_F(KeyboardDeviceTest, OppositeSteeringKeysCancel)
{
    Key(SDL_SCANCODE_LEFT, true);
    Key(SDL_SCANCODE_RIGHT, true);
    Update();
    EXPECT_EQ(mKeyboard->mButtons.mSteer, 0);
    Key(SDL_SCANCODE_LEFT, false);
    Update();
    EXPECT_EQ(mKeyboard->mButtons.mSteer, 127);
}

TEST_F(KeyboardDeviceTest, ViewLastsWhileHeldAndShiftUpOneUpdate)
{
    Key(SDL_SCANCODE_W, true);
    Key(SDL_SCANCODE_S, true);
    Update();
    EXPECT_EQ(mKeyboard->mButtons.mButtons, kButtonAction3 | kButtonAction1);
    Update();
    EXPECT_EQ(mKeyboard->mButtons.mButtons, kButtonAction3);
    Key(SDL_SCANCODE_W, false);
    Update();
    EXPECT_EQ(mKeyboard->mButtons.mButtons, 0u);
}

TEST_F(KeyboardDeviceTest, OverflowDropsWhatIsHeld)
{
    Key(SDL_SCANCODE_UP, true);
    Update();
    EXPECT_EQ(mKeyboard->mButtons.mAccelerate, 255);
    for (int i = 0; i < Platform::kDeviceEventCapacity + 1; ++i)
        Key(SDL_SCANCODE_Q, i % 2 == 0);
    Update();
    EXPECT_EQ(mKeyboard->mButtons.mAccelerate, 0) << "held accelerate is dropped until pressed again";
}

TEST_F(KeyboardDeviceTest, BindingsOfThePlayerApply)
{
    ASSERT_TRUE(gActionMap.ApplyLine("1.accelerate_key = key:space"));
    Key(SDL_SCANCODE_UP, true);
    Update();
    EXPECT_EQ(mKeyboard->mButtons.mAccelerate, 0);
    Key(SDL_SCANCODE_SPACE, true);
    Update();
    EXPECT_EQ(mKeyboard->mButtons.mAccelerate, 255);
}

} // namespace
