#pragma once

// Shared by the event pump and the device and pad readers: where system input events go.

#include "platform/input_devices.h"

#include <SDL.h>

namespace Platform::Hub
{

void Start();
void Stop();

/// Feeds one system event to the devices. Sets added or removed when a controller came or went.
void Route(const SDL_Event& event, bool& added, bool& removed);

eKey KeyOfScancode(SDL_Scancode code);

} // namespace Platform::Hub
