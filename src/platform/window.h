#pragma once

#include <cstdint>
#include <string>

struct SDL_Window;

namespace Platform
{

/// Which drawing interface the window is made for; the null back end needs none.
enum class eWindowApi : uint8_t
{
    None,
    OpenGL,
};

struct sWindowDesc
{
    const char* mTitle = "";
    int mX = 0; ///< Outer left edge, pixels
    int mY = 0; ///< Outer top edge, pixels
    int mClientWidth = 640;
    int mClientHeight = 480;
    eWindowApi mApi = eWindowApi::None;
};

struct sWindowPoint
{
    int mX = 0;
    int mY = 0;
};

/// The part of a display that windows may cover, without its panels and docks; pixels.
struct sDesktopArea
{
    int mX = 0;
    int mY = 0;
    int mWidth = 0;
    int mHeight = 0;
};
/// Of that display (the first when it names none); false when there is no video or the display does not say.
bool GetDesktopArea(int display, sDesktopArea& area);

/// The game's one window. It is created hidden; Show makes it visible.
class cWindow
{
public:
    cWindow() = default;
    ~cWindow();
    cWindow(const cWindow&) = delete;
    cWindow& operator=(const cWindow&) = delete;

    bool Create(const sWindowDesc& desc);
    /// Why the last Create failed: the windowing system's or the graphics driver's own words.
    const std::string& CreateError() const { return mCreateError; }
    void Destroy();
    bool IsOpen() const { return mWindow != nullptr; }

    void Show();
    void Hide();
    bool IsShown() const;

    void SetClientSize(int width, int height);
    void GetClientSize(int& width, int& height) const;
    void SetPosition(int x, int y);
    sWindowPoint GetPosition() const;

    /// Moves the window onto that display (the first when it names none) unless it is there already.
    void MoveToDisplay(int display);
    void SetFullScreen(bool fullScreen);
    void SetCursorVisible(bool visible);
    bool HasKeyboardFocus() const;

    /// The id that events of this window carry.
    uint32_t GetId() const;

private:
    friend SDL_Window* GetSdlWindow(const cWindow& window);
    SDL_Window* mWindow = nullptr;
    std::string mCreateError;
};

} // namespace Platform
