#pragma once

/// The whole launcher: its options, the lock, the settings file, the checks and the main dialog. Returns the
/// process's exit code.
int RunLauncher(int argc, char** argv);
