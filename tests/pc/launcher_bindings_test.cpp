// The game reads what the launcher's controller window writes: a joystick given to player 1 in korvan.cfg
// and the button bound in controls.cfg shift up in the game.
#include "../platform/virtual_pad.h"
#include "core/controls/action_map.h"
#include "pc/controller_ports.h"
#include "pc/input_settings.h"
#include "platform/events.h"
#include "platform/platform.h"
#include "tweak/settings_file.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace
{

void Pump()
{
    SDL_JoystickUpdate();
    Platform::sEvent event;
    while (Platform::PollEvent(event))
    {
    }
}

TEST(LauncherBindingsTest, AJoystickOfTheLauncherShiftsUpOnItsBoundButton)
{
    const sPCControlSettings saved = gPCControl;
    const cActionMap savedMap = gActionMap;
    Platform::sStartOptions options;
    options.mVideo = false;
    options.mUnattended = true;
    ASSERT_TRUE(Platform::Startup(options));
    // The launcher's test stick: no standard layout, twelve buttons.
    const SDL_VirtualJoystickDesc desc = KorvanTest::TestStickModel();
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    SDL_Joystick* stick = SDL_JoystickOpen(index);
    ASSERT_NE(stick, nullptr);
    Pump();
    Platform::sDeviceInfo devices[8];
    const int count = Platform::ListDevices(devices, 8);
    Platform::sDeviceId id;
    for (int i = 0; i < count; ++i)
        if (devices[i].mKind == Platform::eDeviceKind::Controller)
            id = devices[i].mId;
    ASSERT_NE(id, Platform::sDeviceId{});

    // As the launcher writes them: the keyboard and the stick for player 1.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("launcher_bindings_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    std::string cfg = "PCcontrol/0/count = 2\n";
    const Platform::sDeviceId ids[2] = {Platform::kKeyboardDeviceId, id};
    for (int c = 0; c < 2; ++c)
        for (int j = 0; j < 4; ++j)
            cfg += "PCcontrol/0/controller" + std::to_string(c) + "/portion" + std::to_string(j) + " = " +
                   std::to_string(int32_t(ids[c].mPortion[j])) + "\n";
    std::ofstream(folder / "controls.cfg") << "1.shift_up_button = controller:button7\n";
    TweakVar::ReadSettingsLines(cfg, false);
    ASSERT_TRUE(gActionMap.Load((folder / "controls.cfg").string().c_str()));
    StartControllerPorts();

    auto& port = static_cast<cPCDualInput&>(*gControllerPorts[0]);
    SDL_JoystickSetVirtualButton(stick, 7, 1);
    Pump();
    UpdateControllerPorts();
    EXPECT_TRUE(port.mButtons & kButtonAction1) << "shift up";
    SDL_JoystickSetVirtualButton(stick, 7, 0);
    SDL_JoystickSetVirtualButton(stick, 5, 1); // the default shift-up button is bound no more
    Pump();
    UpdateControllerPorts();
    UpdateControllerPorts();
    EXPECT_FALSE(port.mButtons & kButtonAction1);

    StopControllerPorts();
    SDL_JoystickClose(stick);
    SDL_JoystickDetachVirtual(index);
    Platform::Shutdown();
    gPCControl = saved;
    gActionMap = savedMap;
    std::filesystem::remove_all(folder);
}

} // namespace
