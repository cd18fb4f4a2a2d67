#pragma once

// Starts the platform as the pad and port tests run it: without video, and with every message box
// answered at once.

#include "platform/platform.h"

namespace KorvanTest
{

inline bool StartUnattendedPlatform()
{
    Platform::sStartOptions options;
    options.mVideo = false;
    options.mUnattended = true;
    return Platform::Startup(options);
}

} // namespace KorvanTest
