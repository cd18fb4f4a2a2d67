#pragma once

/// Start and end of the system layer. Everything else in Platform:: needs Startup to have succeeded.
namespace Platform
{

struct sStartOptions
{
    bool mVideo = true;       ///< False for a run without a window (the null back ends)
    bool mUnattended = false; ///< Message boxes go to stderr and take their refusing answer
};

bool Startup(const sStartOptions& options);
void Shutdown();

bool IsVideoAvailable();

/// Switches the screen saver on or off; returns whether it was on.
bool SetScreenSaverEnabled(bool enabled);
bool IsUnattended();

} // namespace Platform
