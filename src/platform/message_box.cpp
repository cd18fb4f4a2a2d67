#include "platform/message_box.h"

#include "platform/platform.h"

#include <SDL.h>

#include <cstdio>

namespace Platform
{

void ShowMessageBox(const char* caption, const char* text, eBoxIcon icon)
{
    if (!IsUnattended() && IsVideoAvailable())
    {
        const Uint32 flags = icon == eBoxIcon::Error     ? SDL_MESSAGEBOX_ERROR
                             : icon == eBoxIcon::Warning ? SDL_MESSAGEBOX_WARNING
                                                         : SDL_MESSAGEBOX_INFORMATION;
        if (SDL_ShowSimpleMessageBox(flags, caption, text, nullptr) == 0)
            return;
    }
    // The only button is OK, so the answer is the same whether someone presses it or not.
    std::fprintf(stderr, "%s: %s\n", caption, text);
    std::fflush(stderr);
}

} // namespace Platform
