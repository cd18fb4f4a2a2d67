#pragma once
// The game's render set-up: the graphics device on the game window (the null device for runs without a
// window), the renderer on that device and the start of the legacy drawing layer. Shut down before the
// window goes.

#include <cstdint>
#include <string>

namespace Platform
{
class cWindow;
}

struct sRenderSetupOptions
{
    const Platform::cWindow* mWindow = nullptr; ///< Made for OpenGL; null: the null device, which draws no pictures
    uint32_t mWidth = 1024;                     ///< Back buffer, pixels
    uint32_t mHeight = 768;
    bool mWindowed = true;
    bool mVerticalSync = true;
    std::string mScreenshotFolder; ///< Real folder that screenshots are written into
};

/// Ends the game through FatalError ("Failed to set a video mode") when no device can be made or the
/// renderer refuses it.
void RenderSetup(const sRenderSetupOptions& options);
/// The renderer and the device go; safe without a set-up.
void ShutdownRenderSetup();

/// Installed on the render device: a reset returns the render-state stack to its defaults, the game
/// culls counter-clockwise faces, and the 2D layer's widescreen flag follows the device's mode.
void AfterDeviceReset();

/// Before 3D drawing that follows 2D drawing: the 2D layer used the device behind the state stack's back,
/// so the scene starts from known states.
void BeginSceneAfter2D();
/// After 3D drawing, before 2D drawing: the back buffer is the target again, and the 2D layer forgets what
/// it last sent.
void EndSceneBefore2D();

/// Once a frame: when the window's client area changed size (a drag, full screen on or off), the device is
/// reset to that size and every device resource is made again.
void FollowWindowSize();

/// True while the set-up's device draws real pictures (not the null device).
bool RenderSetupDrawsPictures();
const std::string& ScreenshotFolder();
