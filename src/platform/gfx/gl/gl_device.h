#pragma once
// The OpenGL 3.3 device. It draws every picture, the back buffer's included, into its own frame buffers and
// shows the back buffer in the window at Present.

#include "platform/gfx/device.h"

#include <memory>
#include <string>

struct SDL_Window;

namespace Platform
{
class cWindow;
}

namespace Gfx
{

/// Draws into the given window, which must have been made with SDL_WINDOW_OPENGL; without one the device makes
/// a hidden window of its own and draws off screen. Null, with the reason, when no usable OpenGL 3.3 exists.
std::unique_ptr<IDevice> CreateGlDevice(const sDeviceSettings& settings, SDL_Window* window, std::string* reason);

/// For the game's window, which must be open and made for OpenGL.
std::unique_ptr<IDevice> CreateGlDeviceForWindow(const sDeviceSettings& settings, const Platform::cWindow& window,
                                                 std::string* reason);

} // namespace Gfx
