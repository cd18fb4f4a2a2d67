#include "platform/x_error_guard.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <cstdio>

namespace Platform
{
namespace
{

// The X library calls its handler with no user data: the one guard that runs at a time keeps its error here.
bool gFailed = false;
char gText[160] = "";

int RecordError(Display* display, XErrorEvent* event)
{
    gFailed = true;
    char name[96] = "";
    XGetErrorText(display, event->error_code, name, sizeof(name));
    std::snprintf(gText, sizeof(gText), "%s (request %d.%d)", name, int(event->request_code), int(event->minor_code));
    return 0;
}

Display* DisplayOf(SDL_Window* window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return nullptr;
    return info.info.x11.display;
}

} // namespace

cXErrorGuard::cXErrorGuard()
{
    gFailed = false;
    gText[0] = 0;
    mPrevious = reinterpret_cast<void*>(XSetErrorHandler(&RecordError));
}

cXErrorGuard::~cXErrorGuard()
{
    XSetErrorHandler(reinterpret_cast<XErrorHandler>(mPrevious));
}

bool cXErrorGuard::Failed(SDL_Window* window, std::string& text)
{
    if (Display* display = DisplayOf(window))
        XSync(display, False);
    if (gFailed)
        text = gText;
    return gFailed;
}

} // namespace Platform
