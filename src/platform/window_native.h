#pragma once

// For other platform code only (the graphics back ends): the system window behind a cWindow.

#include "platform/window.h"

namespace Platform
{

/// Null while the window is not open.
SDL_Window* GetSdlWindow(const cWindow& window);

} // namespace Platform
