// What the launcher's controller window writes rides in the game: a joystick of no standard layout given to
// player 1 in korvan.cfg, with shift-up bound to its button 7 in controls.cfg, changes the bike's gear in a
// race. The game runs in a child of this test, which plugs a software joystick of the launcher test's model
// into it and presses the button.
#include "../e2e/in_process_game.h"
#include "../e2e/window_program.h"
#include "platform/events.h"
#include "platform/input_devices.h"
#include "platform/platform.h"

#include <SDL.h>

#include <cstring>
#include <fstream>

namespace
{

using namespace KorvanTest;

// In the game's child: "stick" plugs the joystick in, "stick button N MS" holds its button N down
// for MS milliseconds or until the game has seen the press, whichever is longer.
SDL_Joystick* gStick = nullptr;
void ServeStick(const char* line)
{
    int button = 0;
    int holdMs = 0;
    if (std::strcmp(line, "stick") == 0 && !gStick)
    {
        const SDL_VirtualJoystickDesc desc = TestStickModel();
        const int index = SDL_JoystickAttachVirtualEx(&desc);
        gStick = index >= 0 ? SDL_JoystickOpen(index) : nullptr;
        std::fprintf(stderr, gStick ? "The test stick is plugged in\n" : "The test stick could not be plugged in\n");
    }
    else if (std::sscanf(line, "stick button %d %d", &button, &holdMs) == 2 && gStick)
    {
        // Held for the time asked and until the game's next pump has seen it, however long its frame takes.
        if (TapJoystickButton(gStick, button, false, std::clamp(holdMs, 1, 5000), 60000))
            std::fprintf(stderr, "The test stick's button %d is let go\n", button);
        else
            std::fprintf(stderr, "The test stick's button %d was never seen by the game\n", button);
    }
}

// The device the game makes of the stick, as the launcher stores it: found through the platform in this
// process, before any game starts.
bool StickDeviceId(Platform::sDeviceId& id)
{
    Platform::sStartOptions options;
    options.mVideo = false;
    options.mUnattended = true;
    if (!Platform::Startup(options))
        return false;
    const SDL_VirtualJoystickDesc desc = TestStickModel();
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    SDL_Joystick* stick = index >= 0 ? SDL_JoystickOpen(index) : nullptr;
    SDL_JoystickUpdate();
    Platform::sEvent event;
    while (Platform::PollEvent(event))
    {
    }
    Platform::sDeviceInfo devices[8];
    const int count = Platform::ListDevices(devices, 8);
    id = {};
    for (int i = 0; i < count; ++i)
        if (devices[i].mKind == Platform::eDeviceKind::Controller)
            id = devices[i].mId;
    if (stick)
        SDL_JoystickClose(stick);
    SDL_JoystickDetachVirtual(index);
    Platform::Shutdown();
    return id != Platform::sDeviceId{};
}

class JoystickWindowTest : public cWindowTest<cInProcessGameTest>
{
protected:
    /// A race with manual gears on the launcher's files; the stick's button 7 is pressed once when asked.
    /// Returns the player's gear at the race's end, -1 when the run failed.
    int RaceGear(const Platform::sDeviceId& stick, bool press)
    {
        const fs::path home = mRoot / ("home" + std::to_string(mRuns));
        fs::create_directories(home);
        std::string cfg = "PCcontrol/0/count = 2\n";
        const Platform::sDeviceId ids[2] = {Platform::kKeyboardDeviceId, stick};
        for (int c = 0; c < 2; ++c)
            for (int j = 0; j < 4; ++j)
                cfg += "PCcontrol/0/controller" + std::to_string(c) + "/portion" + std::to_string(j) + " = " +
                       std::to_string(int32_t(ids[c].mPortion[j])) + "\n";
        std::ofstream(home / "korvan.cfg") << cfg;
        std::ofstream(home / "controls.cfg") << "1.shift_up_button = controller:button7\n";

        const fs::path report = mRoot / ("gear" + std::to_string(mRuns) + ".json");
        const sRunning running =
            StartInProcess(PlayerRace({"--unattended", "--verbose", "--quit-at=900", "--report=" + report.string(),
                                       "gamedata/bike/0/manual_gears=on"}),
                           ServeStick);
        EXPECT_GT(running.mPid, 0);
        if (running.mPid <= 0)
            return -1;
        EXPECT_TRUE(AwaitLog(running.mStderr, "calculated keyframe interval", 0, 180)) << ReadFile(running.mStderr);
        EXPECT_TRUE(SendAwaiting("stick", running.mStderr, "The test stick is plugged in"))
            << ReadFile(running.mStderr);
        std::this_thread::sleep_for(std::chrono::seconds(2)); // and has given it to player 1
        if (press)
        {
            EXPECT_TRUE(SendAwaiting("stick button 7 400", running.mStderr, "button 7 is let go"))
                << ReadFile(running.mStderr);
        }
        const sResult result = Finish(running, 180);
        EXPECT_EQ(result.mExit, 0) << result.mStderr;
        const std::string text = ReadFile(report);
        return ReportField(text, "gear");
    }
};

TEST_F(JoystickWindowTest, TheLaunchersJoystickButtonShiftsUpInTheRace)
{
    if (!SoftwarePadsWork())
        GTEST_SKIP() << "software joysticks need SDL 2.24";
    Platform::sDeviceId stick;
    ASSERT_TRUE(StickDeviceId(stick));
    const int standing = RaceGear(stick, false);
    const int shifted = RaceGear(stick, true);
    ASSERT_GE(standing, 0) << "the report names the player's gear";
    EXPECT_EQ(shifted, standing + 1) << "one press of button 7 is one gear up";
}

} // namespace
