#include "pc/start_up.h"
#include "render/shader/shader_set.h"

#include "audio/manager/sound_switches.h"
#include "audio/race/race_sound.h"
#include "core/controls/action_map.h"
#include "core/debug_output.h"
#include "core/format.h"
#include "core/heap/kv_heap_interface.h"
#include "core/thread/frame_sync.h"
#include "core/thread/thread.h"
#include "core/thread/worker_manager.h"
#include "frontend/loading/ui_textures.h"
#include "frontend/text/font.h"
#include "frontend/video/video_playback.h"
#include "fx/particles/particle_extras.h"
#include "game/flow/fixed_step_runner.h"
#include "game/flow/game_state.h"
#include "game/render/frame_driver.h"
#include "game/render/render_setup.h"
#include "game/render/screenshot.h"
#include "game/render/video_settings.h"
#include "net/screens/net_front_end.h"
#include "pc/controller_ports.h"
#include "pc/cpu_probe.h"
#include "pc/game_states.h"
#include "pc/game_window.h"
#include "pc/message_loop.h"
#include "pc/process_exits.h"
#include "pc/run_options.h"
#include "pc/sys_log.h"
#include "platform/instance_lock.h"
#include "platform/memory/memory.h"
#include "platform/message_box.h"
#include "platform/platform.h"
#include "storage/files/mounting/mount_table.h"
#include "storage/files/ves_error.h"
#include "tweak/debug_console.h"
#include "tweak/settings_file.h"
#include "tweak/tweak.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>

namespace
{

constexpr int kThreadSlots = 6;     // every loop over the threads walks all six and skips empty ones
constexpr int kWorkerProcessor = 3; // the fourth logical processor
constexpr int kWorkerPriority = 1;  // above normal
constexpr int kWorkerInitEvent = 3;

// Held for the life of the process; the system frees them however it ends.
Platform::cInstanceLock gGameLock;
Platform::cInstanceLock gLauncherLock;
bool gScreenSaverWasOn = false;
std::unique_ptr<Thread::cCallbackThread> gThreads[kThreadSlots];

void HomePath(char* out, size_t size, const char* name)
{
    StrFormat(out, size, "%s/%s", gRunOptions.mHome, name);
}

// Many machines have no swap, so the figures count RAM and swap together.
void CheckVirtualMemory()
{
    const Platform::sMemoryStatus memory = Platform::GetMemoryStatus();
    if (memory.mTotalVirtual == 0 || memory.mFreeVirtual == 0)
        ShowVirtualMemoryError();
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

bool LoadSettings(const char* path)
{
    return TweakVar::LoadSettingsFile(path, true);
}

bool PromptForData(const char* text, const char* caption)
{
    return Platform::AskRetry(caption, text);
}

// The players' controls; a first start writes the defaults, so that the launcher finds a file to edit.
void LoadBindings()
{
    char path[4096];
    HomePath(path, sizeof(path), "controls.cfg");
    if (!gActionMap.Load(path))
        gActionMap.Save(path);
}

void OnReadError(VesError code, const char*, const char* path)
{
    ReadErrorAbort(int(code), path);
}

bool Mount(int argc, const char* const* argv)
{
    sMountSettings settings;
    settings.mFolders.mCommandLine = argc > 0 ? argv[0] : "";
    settings.mFolders.mHome = gRunOptions.mHome;
    settings.mFolders.mData = gRunOptions.mData;
    settings.mFolders.mLanguage = GetLanguageId();
    settings.mFolders.mPromptForDisc = &PromptForData;
    settings.mLoadSettingsFile = &LoadSettings;
    return MountFileSystems(settings);
}

int WorkerBody(Thread::cCallbackThread*)
{
    cFrameSync::Get()->SignalThreadInit(kWorkerInitEvent);
    cWorkerManager::Get()->RunWorker0();
    return 0;
}

void StartThreads()
{
    if (!cFrameSync::Get())
        new cFrameSync;
    if (!cWorkerManager::Get())
        new cWorkerManager;
    gThreads[0] = std::make_unique<Thread::cCallbackThread>("Worker0", &WorkerBody, 0, kWorkerPriority);
    // On a machine with fewer processors the system places the thread itself.
    gThreads[0]->SetAffinity(kWorkerProcessor);
    sWorkerRecord worker;
    worker.mThread = gThreads[0].get();
    worker.mWait = &WorkerWaitForFrame;
    cWorkerManager::Get()->AddWorker(worker);
    for (auto& thread : gThreads)
        if (thread)
            cFrameSync::Get()->AddThreadHandle(thread.get());
}

void StopThreads()
{
    for (auto& thread : gThreads)
        if (thread)
            thread->Terminate(0);
    if (cFrameSync::Get())
        cFrameSync::Get()->WaitForThreads();
}

// The sound files of the data folder; with no device (or headless) the game runs silently and the log
// says so once. With "sound/EnableSound" off nothing of the sound starts.
void StartSound()
{
    Audio::sSoundManagerConfig config;
    config.mEnableSound = Audio::SoundEnabled();
    config.mEnableStreams = Audio::StreamsEnabled();
    config.mMusicFolder = VesDataFolders().mMusic;
    config.mFolder = std::string(gRunOptions.mData) + "/sounds";
    config.mSaveFolder = VesDataFolders().mHome;
    config.mTryDevice = !gRunOptions.mHeadless;
    config.mReport = [](const char* text, void*) { SysLog("%s\n", text); };
    RaceSound::StartUp(config);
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

// "mem": the game heap's free blocks and the machine's memory, also written to the debug output.
TweakVar::sMemoryStatus ConsoleMemoryStatus()
{
    TweakVar::sMemoryStatus status;
    if (gGameHeap)
    {
        size_t total = 0;
        int blocks = 0;
        status.mLargestFree = gGameHeap->GetFreeStats(&total, &blocks);
        status.mTotalFree = total;
        status.mFreeBlocks = uint64_t(blocks > 0 ? blocks : 0);
    }
    const Platform::sMemoryStatus machine = Platform::GetMemoryStatus();
    LogMemoryStatus(machine);
    status.mTotalPhysical = machine.mTotalPhysical;
    status.mFreePhysical = machine.mFreePhysical;
    return status;
}

void StartConsole()
{
    TweakVar::sConsoleHooks hooks;
    // The loop ends with code 0 and the normal shut-down follows.
    hooks.mKill = [] { Platform::PostQuit(0); };
    hooks.mScreenshot = ScreenshotHook();
    hooks.mMemoryStatus = &ConsoleMemoryStatus;
    TweakVar::SetConsoleHooks(std::move(hooks));
    TweakVar::StartConsoleIfEnabled("exe|");
}

// The window takes the size of the "vmode/" settings, made smaller when a window of it would not fit the
// desktop; a windowed start stays windowed unless "vmode/windowed" is given.
void TakeVideoMode()
{
    const sVideoModeRecord record = VideoModeRecord();
    gWindowMode.mWidth = record.mWidth;
    gWindowMode.mHeight = record.mHeight;
    if (record.mWindowedGiven)
        gWindowMode.mWindowed = record.mWindowed;
    if (!gRunOptions.mHeadless)
        FitWindowModeToDesktop();
}

// Needs the mounted data: the renderer reads the global register file.
void StartRendering()
{
    sRenderSetupOptions options;
    if (!gRunOptions.mHeadless)
        options.mWindow = &gGameWindow;
    options.mWidth = uint32_t(gWindowMode.mWidth);
    options.mHeight = uint32_t(gWindowMode.mHeight);
    options.mWindowed = gWindowMode.mWindowed;
    options.mScreenshotFolder = gRunOptions.mHome;
    RenderSetup(options);
}

void StartGameFlow()
{
    sStepHooks hooks;
    hooks.mUpdateControllers = &UpdateControllerPorts;
    hooks.mRequestScreenshot = &RequestScreenshot;
    GameStepRunner().SetHooks(hooks);
    CreateParticleExtras();
    StartGameStates();
    StartNetwork(gRunOptions.mHome);
    ShowLegalScreens();
    // The time spent starting is not caught up.
    GameStepRunner().ResetGameTime();
}

// The network is polled once a frame, in every state; the library runs at most every 25 ms itself.
void RunStepsAndNetwork()
{
    RunFixedSteps();
    UpdateNetwork();
}

void DeleteSharedObjects()
{
    if (cFrameSync* sync = cFrameSync::Get())
    {
        sync->ReleaseThreadHandles();
        delete sync;
    }
    for (auto& thread : gThreads)
        thread.reset();
    delete cWorkerManager::Get();
}

} // namespace

int RunGame(int argc, const char* const* argv)
{
    if (!ParseRunOptions(argc, argv, gRunOptions))
        return 1;
    // Settings reach one variable per path: a second registration would be a copy that nothing sets.
    if (const char* twice = TweakVar::FindNameRegisteredTwice())
    {
        std::fprintf(stderr, "korvan: the setting \"%s\" is registered twice\n", twice);
        return 1;
    }
    // The heap switches debug output off when it is made; --verbose keeps it on.
    GetGameHeap();
    if (gRunOptions.mVerbose)
        EnableDebugOutput();
    InstallFatalErrorHandler();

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
    CheckVirtualMemory();
    TweakVar::SetVerbose(gRunOptions.mVerbose);
    TweakVar::ApplyCommandLine(argc, argv);
    TakeVideoMode();
    SetAlwaysFocused(gRunOptions.mUnattended);
    if (!gRunOptions.mHeadless && !CreateGameWindow(Platform::eWindowApi::OpenGL))
    {
        // Say what is missing, in the log, on stderr and in the box.
        char text[512];
        StrFormat(text, sizeof(text), "Korvan could not open its window: %s", gGameWindow.CreateError().c_str());
        SysLog("%s\n", text);
        std::fprintf(stderr, "korvan: %s\n", text);
        Platform::ShowMessageBox("Error", text, Platform::eBoxIcon::Error);
        Platform::Shutdown();
        return 1;
    }

    MakeSingle();
    if (!Mount(argc, argv))
    {
        // Each data folder is known by a file in it; say which one was looked for.
        std::fprintf(stderr, "korvan: no game data: %s is missing\n", VesDataFolders().mMissing.c_str());
        gGameWindow.Destroy();
        Platform::Shutdown();
        return 1;
    }

    // The log starts afresh with the build, the folders and the machine, then every setting as the run
    // starts with it (the settings file has been read with the data).
    LogBuildInfo();
    LogConfigSettings();
    TakeVideoMode();
    StartRendering();
    StartConsole();
    StartSound();
    VideoInit();

    uint32_t processors = 0;
    uint32_t packages = 0;
    ProbeCpuTopology(processors, gAvailableCores, packages);

    StartThreads();
    VesSetErrorCallback(&OnReadError);
    // A shader file that the renderer's start found damaged ends the start, naming it.
    if (!DamagedShaderFiles().empty())
        OnReadError(VesError::UNKNOWN_ERROR, "load", DamagedShaderFiles().front().c_str());
    gScreenSaverWasOn = Platform::SetScreenSaverEnabled(false);
    for (auto& thread : gThreads)
        if (thread)
            thread->Start();

    LoadBindings();
    StartControllerPorts();
    if (!gRunOptions.mHeadless)
        ApplyWindowMode();

    StartGameFlow();
    sFrameSteps frame;
    frame.mRunFixedSteps = &RunStepsAndNetwork;
    frame.mDrawFrame = &DrawFrameAndShots;
    // A session's peers keep talking while the window is in the background: a host that stopped answering
    // would be lost to them, and to the machines searching for it.
    frame.mBackground = &UpdateNetwork;
    const int exitCode = RunMessageLoop(frame);

    TweakVar::StopConsole();
    StopThreads();
    StopNetwork();
    SysLog("Shutting down\n");
    SwitchAudioOff();
    VideoShutdown();
    RaceSound::ShutDown();
    Platform::SetScreenSaverEnabled(gScreenSaverWasOn);
    if (gGameHeap)
        gGameHeap->PopGameLevel();
    DeleteSharedObjects();
    StopControllerPorts();
    // The screens' pictures and the fonts go while the graphics device they live on is still there.
    ReleaseUITextures();
    ReleaseFonts();
    ShutdownRenderSetup();
    gGameWindow.Destroy();
    Platform::Shutdown();
    SysLog("Quitting WinMain()\n");
    return exitCode;
}
