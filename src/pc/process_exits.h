#pragma once

#include <cstdint>

/// The ways the process ends early. Each shows its box (on stderr when unattended) and ends the process
/// with exit code 1; none returns.
[[noreturn]] void ShowAlreadyRunning();
[[noreturn]] void ShowLauncherRunning();
/// An unrecoverable error; code is the drawing interface's result code, 0 for none.
[[noreturn]] void FatalError(const char* text, uint32_t code);
/// A read that the file layer cannot recover; the code is not used.
[[noreturn]] void ReadErrorAbort(int code);

/// Set by the race set-up while an automatic soak test runs: read errors then end without a box.
extern uint32_t gSoakTestFlag;

/// The already-running box's text and caption for a language number (English for unlisted ones).
void AlreadyRunningTexts(int languageId, const char*& text, const char*& caption);
