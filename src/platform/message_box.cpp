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

bool AskRetry(const char* caption, const char* text)
{
    if (!IsUnattended() && IsVideoAvailable())
    {
        constexpr int kRetry = 1;
        constexpr int kCancel = 0;
        const SDL_MessageBoxButtonData buttons[] = {
            {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, kCancel, "Cancel"},
            {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, kRetry, "Retry"},
        };
        SDL_MessageBoxData box{};
        box.flags = SDL_MESSAGEBOX_ERROR;
        box.title = caption;
        box.message = text;
        box.numbuttons = 2;
        box.buttons = buttons;
        int answer = kCancel;
        if (SDL_ShowMessageBox(&box, &answer) == 0)
            return answer == kRetry;
    }
    std::fprintf(stderr, "%s: %s\n", caption, text);
    std::fflush(stderr);
    return false;
}

bool AskChoice(const char* caption, const char* text, const char* first, const char* second)
{
    if (!IsUnattended() && IsVideoAvailable())
    {
        const SDL_MessageBoxButtonData buttons[] = {
            {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, second},
            {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, first},
        };
        SDL_MessageBoxData box{};
        box.flags = SDL_MESSAGEBOX_WARNING;
        box.title = caption;
        box.message = text;
        box.numbuttons = 2;
        box.buttons = buttons;
        int answer = 0;
        if (SDL_ShowMessageBox(&box, &answer) == 0)
            return answer == 1;
    }
    std::fprintf(stderr, "%s: %s [%s]\n", caption, text, second);
    std::fflush(stderr);
    return false;
}

} // namespace Platform
