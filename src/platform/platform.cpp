#include "platform/platform.h"

#include "platform/input_hub.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace Platform
{
namespace
{
bool gStarted = false;
bool gVideo = false;
bool gUnattended = false;

// The system library's display drivers, without its stand-ins for a machine with no display: the off-screen
// and dummy drivers take over when no display answers, and the game would then run with no window to see.
std::string DisplayDrivers()
{
    std::string list;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i)
    {
        const char* name = SDL_GetVideoDriver(i);
        if (!name || !std::strcmp(name, "offscreen") || !std::strcmp(name, "dummy") || !std::strcmp(name, "evdev"))
            continue;
        if (!list.empty())
            list += ',';
        list += name;
    }
    return list;
}
} // namespace

bool Startup(const sStartOptions& options)
{
    if (gStarted)
        return true;
    gUnattended = options.mUnattended;
    // The window's close button asks the game; the game decides when to end.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    // The screen saver stays as the user has it until the game switches it off itself.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "0");
    // Without a session bus the system library would start one for the display; a game has no use for it.
    if (!std::getenv("DBUS_SESSION_BUS_ADDRESS"))
        setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 0);
    if (SDL_Init(SDL_INIT_EVENTS | SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER) != 0)
    {
        std::fprintf(stderr, "System layer start failed: %s\n", SDL_GetError());
        return false;
    }
    gVideo = false;
    if (options.mVideo)
    {
        // A driver named in the environment is the user's choice and stands.
        if (!std::getenv("SDL_VIDEODRIVER"))
            SDL_SetHint(SDL_HINT_VIDEODRIVER, DisplayDrivers().c_str());
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        {
            std::fprintf(stderr, "No display: %s\n", SDL_GetError());
            SDL_Quit();
            return false;
        }
        gVideo = true;
    }
    Hub::Start();
    gStarted = true;
    return true;
}

void Shutdown()
{
    if (!gStarted)
        return;
    Hub::Stop();
    SDL_Quit();
    gStarted = false;
    gVideo = false;
}

bool IsVideoAvailable()
{
    return gVideo;
}
bool IsUnattended()
{
    return gUnattended;
}

bool SetScreenSaverEnabled(bool enabled)
{
    const bool was = SDL_IsScreenSaverEnabled() == SDL_TRUE;
    if (enabled)
        SDL_EnableScreenSaver();
    else
        SDL_DisableScreenSaver();
    return was;
}

} // namespace Platform
