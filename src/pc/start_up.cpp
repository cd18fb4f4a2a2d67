#include "pc/start_up.h"

#include "pc/bounded_text.h"
#include "pc/controller_ports.h"
#include "pc/cpu_probe.h"
#include "pc/game_window.h"
#include "pc/message_loop.h"
#include "pc/process_exits.h"
#include "pc/run_options.h"
#include "pc/sys_log.h"
#include "platform/instance_lock.h"
#include "platform/platform.h"
#include "tweak/tweak.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace
{

// Held for the life of the process; the system frees them however it ends.
Platform::cInstanceLock gGameLock;
Platform::cInstanceLock gLauncherLock;
bool gScreenSaverWasOn = false;

void HomePath(char* out, size_t size, const char* name)
{
    FormatBounded(out, size, "%s/%s", gRunOptions.mHome, name);
}

void MakeSingle()
{
    char path[4096];
    HomePath(path, sizeof(path), "korvangame.lock");
    if (gGameLock.Acquire(path) != Platform::cInstanceLock::eResult::Acquired)
        ShowAlreadyRunning();
    HomePath(path, sizeof(path), "korvanlaunch.lock");
    if (gLauncherLock.Acquire(path) != Platform::cInstanceLock::eResult::Acquired)
        ShowLauncherRunning();
}

// The audio switches end off; nothing is written to the settings file.
void SwitchAudioOff()
{
    auto* streams = dynamic_cast<EnumTweakVariableWorker<bool>*>(FindTweakVariable("sound/EnableStreams"));
    auto* sound = dynamic_cast<EnumTweakVariableWorker<bool>*>(FindTweakVariable("sound/EnableSound"));
    const bool streamsOn = streams ? streams->ApplyAllowed(false) : false;
    if (sound)
        sound->ApplyAllowed(streamsOn);
}

} // namespace

int RunGame(int argc, const char* const* argv)
{
    if (!ParseRunOptions(argc, argv, gRunOptions))
        return 1;
    ApplyCommandLineSettings(argc, argv, gRunOptions.mVerbose);

    std::error_code error;
    std::filesystem::create_directories(gRunOptions.mHome, error);
    SetSysLogFolder(gRunOptions.mHome);
    char path[4096];
    HomePath(path, sizeof(path), "korvan.values");
    SetStoredValuesPath(path);

    Platform::sStartOptions platform;
    platform.mVideo = !gRunOptions.mHeadless;
    platform.mUnattended = gRunOptions.mUnattended;
    if (!Platform::Startup(platform))
        return 1;
    SetAlwaysFocused(gRunOptions.mUnattended);
    if (!gRunOptions.mHeadless && !CreateGameWindow(Platform::eWindowApi::OpenGL))
    {
        std::fprintf(stderr, "korvan: the window could not be created\n");
        Platform::Shutdown();
        return 1;
    }

    MakeSingle();

    uint32_t processors = 0;
    uint32_t packages = 0;
    ProbeCpuTopology(processors, gAvailableCores, packages);

    gScreenSaverWasOn = Platform::SetScreenSaverEnabled(false);
    StartControllerPorts();
    if (!gRunOptions.mHeadless)
        ApplyWindowMode();

    const int exitCode = RunMessageLoop(sFrameSteps{});

    SysLog("Shutting down\n");
    SwitchAudioOff();
    Platform::SetScreenSaverEnabled(gScreenSaverWasOn);
    StopControllerPorts();
    gGameWindow.Destroy();
    Platform::Shutdown();
    SysLog("Quitting WinMain()\n");
    return exitCode;
}
