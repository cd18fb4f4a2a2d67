#include "launcher/start_up.h"

#include "launcher/launcher_config.h"
#include "launcher/launcher_state.h"
#include "launcher/launcher_texts.h"
#include "launcher/main_dialog.h"
#include "launcher/null_heap.h"
#include "platform/dialogs/dialogs.h"
#include "platform/files/native_files.h"
#include "platform/instance_lock.h"
#include "platform/platform.h"
#include "platform/processor.h"
#include "platform/system_info.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

namespace
{

bool Exists(const std::string& path)
{
    Platform::Files::sEntry entry;
    return Platform::Files::Stat(path, entry) == Platform::Files::eError::None && !entry.mDirectory;
}

// Beside the launcher's own file (not the name it was started by), or one or two folders above it.
std::string FindGameFolder()
{
    char own[4096];
    Platform::GetProgramFolder(own, sizeof(own));
    for (const char* up : {"", "/..", "/../.."})
        if (Exists(std::string(own) + up + "/korvan"))
            return std::string(own) + up;
    return own;
}

bool ParseOptions(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
    {
        const char* word = argv[i];
        if (!std::strncmp(word, "--home=", 7) && word[7])
        {
            gLauncher.mHome = word + 7;
            gLauncher.mHomeGiven = true;
        }
        else if (!std::strncmp(word, "--data=", 7) && word[7])
            gLauncher.mData = word + 7;
        else if (!std::strcmp(word, "--verbose"))
            gLauncher.mVerbose = true;
        else
        {
            std::fprintf(stderr, "Unknown option: %s\n", word);
            return false;
        }
    }
    return true;
}

} // namespace

int RunLauncher(int argc, char** argv)
{
    InstallNullHeapInterface();
    if (!ParseOptions(argc, argv))
        return 2;
    gLauncher.mGameFolder = FindGameFolder();
    if (gLauncher.mHome.empty())
        gLauncher.mHome = gLauncher.mGameFolder;
    if (gLauncher.mData.empty())
        gLauncher.mData = gLauncher.mGameFolder + "/pcdata";

    // Another launcher, or the game, holds it: this one ends without a word.
    if (gLaunchLock.Acquire(HomeFile("korvanlaunch.lock").c_str()) != Platform::cInstanceLock::eResult::Acquired)
        return 0;

    gConfig.Read(HomeFile("korvan.cfg"));
    SelectLanguage();
    int gtkArgc = 1;
    char** gtkArgv = argv;
    if (!Dialogs::Start(gtkArgc, gtkArgv))
    {
        std::fprintf(stderr, "No display\n");
        return 1;
    }
    Dialogs::SetVerbose(gLauncher.mVerbose);
    if (Dialogs::ScreenDepth() < 8)
    {
        Dialogs::ShowMessage(nullptr, "Korvan", Text(LauncherTextId::kErrorColours));
        return 1;
    }
    Platform::sStartOptions start;
    if (!Platform::Startup(start))
    {
        Dialogs::ShowMessage(nullptr, "Korvan", "The input and display system could not be started");
        return 1;
    }
    // The system layer turns these into quit events for a game's message loop; the launcher has none, so
    // they end it as they end any program.
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    gLauncher.mClockMHz = Platform::ReadProcessorClockMHz();
    const int code = RunMainDialog();
    Platform::Shutdown();
    return code;
}
