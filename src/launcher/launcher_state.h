#pragma once

#include "launcher/adapters.h"
#include "platform/instance_lock.h"

#include <string>
#include <vector>

/// What the launcher found at start and keeps until it ends.
struct sLauncherState
{
    std::string mGameFolder; ///< Holds the program "korvan"
    std::string mHome;       ///< Holds korvan.cfg, controls.cfg and the locks; given by --home, else the game folder
    std::string mData;       ///< The pcdata folder, for the picture and the icon
    bool mHomeGiven = false; ///< Passed on to the game
    bool mVerbose = false;
    std::vector<sAdapterInfo> mAdapters;
    float mClockMHz = 0.0f;
};

extern sLauncherState gLauncher;
/// Held while the launcher runs, until Play starts the game.
extern Platform::cInstanceLock gLaunchLock;

/// Rebuilds the adapter list from the displays that can make the game's OpenGL context, showing the
/// wait cursor meanwhile; false after text 6 or 7 when there is none.
namespace Dialogs
{
class cDialog;
}
bool EnumerateAdapters(Dialogs::cDialog* owner);

/// True when a hidden OpenGL 3.3 core context can be made.
bool IsGraphicsAvailable();

std::string HomeFile(const char* name);
