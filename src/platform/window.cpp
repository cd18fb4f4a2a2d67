#include "platform/window.h"

#include "platform/platform.h"
#include "platform/window_native.h"
#include "platform/x_error_guard.h"

#include <SDL.h>

namespace Platform
{

// Where a window moved onto another display lands, from its top left corner.
constexpr int kDisplayInset = 128;

bool GetDesktopArea(int display, sDesktopArea& area)
{
    if (!IsVideoAvailable())
        return false;
    const int index = display >= 0 && display < SDL_GetNumVideoDisplays() ? display : 0;
    SDL_Rect rect;
    if (SDL_GetDisplayUsableBounds(index, &rect) != 0 || rect.w <= 0 || rect.h <= 0)
        return false;
    area = {rect.x, rect.y, rect.w, rect.h};
    return true;
}

cWindow::~cWindow()
{
    Destroy();
}

bool cWindow::Create(const sWindowDesc& desc)
{
    if (mWindow || !IsVideoAvailable())
        return false;
    Uint32 flags = SDL_WINDOW_HIDDEN;
    if (desc.mApi == eWindowApi::OpenGL)
    {
        // The pixel format is fixed when the window is made, so the frame buffer's layout is set here; the
        // context itself is the graphics back end's. The back end draws into targets of its own and only
        // copies the finished colour into the window, so the window's frame buffer has no depth or stencil
        // (a software driver would keep a screen-sized buffer for them).
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
        flags |= SDL_WINDOW_OPENGL;
    }
    std::string xError;
    {
        Platform::cXErrorGuard guard;
        mWindow = SDL_CreateWindow(desc.mTitle, desc.mX, desc.mY, desc.mClientWidth, desc.mClientHeight, flags);
        if (guard.Failed(mWindow, xError) && mWindow)
        {
            SDL_DestroyWindow(mWindow);
            mWindow = nullptr;
            mCreateError = "no usable OpenGL driver (the driver answered: " + xError + ")";
        }
        else if (!mWindow)
            mCreateError = SDL_GetError();
    }
    if (!mWindow)
        return false;
    mCreateError.clear();
    SDL_StartTextInput();
    return true;
}

void cWindow::Destroy()
{
    if (!mWindow)
        return;
    SDL_DestroyWindow(mWindow);
    mWindow = nullptr;
}

void cWindow::Show()
{
    if (mWindow)
        SDL_ShowWindow(mWindow);
}

void cWindow::Hide()
{
    if (mWindow)
        SDL_HideWindow(mWindow);
}

bool cWindow::IsShown() const
{
    return mWindow && (SDL_GetWindowFlags(mWindow) & SDL_WINDOW_SHOWN) != 0;
}

void cWindow::SetClientSize(int width, int height)
{
    if (mWindow)
        SDL_SetWindowSize(mWindow, width, height);
}

void cWindow::GetClientSize(int& width, int& height) const
{
    width = 0;
    height = 0;
    if (mWindow)
        SDL_GetWindowSize(mWindow, &width, &height);
}

void cWindow::SetPosition(int x, int y)
{
    if (mWindow)
        SDL_SetWindowPosition(mWindow, x, y);
}

sWindowPoint cWindow::GetPosition() const
{
    sWindowPoint point;
    if (mWindow)
        SDL_GetWindowPosition(mWindow, &point.mX, &point.mY);
    return point;
}

void cWindow::MoveToDisplay(int display)
{
    if (!mWindow)
        return;
    const int index = display >= 0 && display < SDL_GetNumVideoDisplays() ? display : 0;
    SDL_Rect bounds;
    if (SDL_GetWindowDisplayIndex(mWindow) == index || SDL_GetDisplayBounds(index, &bounds) != 0)
        return;
    SDL_SetWindowPosition(mWindow, bounds.x + kDisplayInset, bounds.y + kDisplayInset);
}

void cWindow::SetFullScreen(bool fullScreen)
{
    if (mWindow)
        // The desktop's own mode: the screen is never switched to another, so nothing is left to restore.
        SDL_SetWindowFullscreen(mWindow, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void cWindow::SetCursorVisible(bool visible)
{
    SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

bool cWindow::HasKeyboardFocus() const
{
    return mWindow && (SDL_GetWindowFlags(mWindow) & SDL_WINDOW_INPUT_FOCUS) != 0;
}

uint32_t cWindow::GetId() const
{
    return mWindow ? SDL_GetWindowID(mWindow) : 0;
}

SDL_Window* GetSdlWindow(const cWindow& window)
{
    return window.mWindow;
}

} // namespace Platform
