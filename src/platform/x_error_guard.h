#pragma once
// While a guard lives, an X error is recorded instead of ending the process, as the X library's own handler
// would: a driver that cannot make a GLX context, when the window is made or its context, reports it so.
#include <SDL.h>

#include <string>

namespace Platform
{

class cXErrorGuard
{
public:
    cXErrorGuard();
    ~cXErrorGuard();
    cXErrorGuard(const cXErrorGuard&) = delete;
    cXErrorGuard& operator=(const cXErrorGuard&) = delete;

    /// Waits for the answers of the window's display (when it has one on X); true when one of the answers
    /// since the guard was made was an error, described in text.
    bool Failed(SDL_Window* window, std::string& text);

private:
    void* mPrevious = nullptr;
};

} // namespace Platform
