#pragma once

/// The whole life of the game process: checks, window, single instance, settings, ports, message loop
/// and the ordered shut-down. Returns the exit code.
int RunGame(int argc, const char* const* argv);
