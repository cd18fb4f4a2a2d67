#pragma once

#include <cstdint>

/// The ways the process ends early. Each shows its box (on stderr when unattended) and ends the process
/// with exit code 1; none returns.
[[noreturn]] void ShowAlreadyRunning();
[[noreturn]] void ShowLauncherRunning();
[[noreturn]] void ShowVirtualMemoryError();
/// A read that the file layer cannot recover; the code is not used.
/// Ends the game after a file could not be read; the log, stderr and the box name the file.
[[noreturn]] void ReadErrorAbort(int code, const char* path);

/// Makes the core's fatal-error exit log the message, show the box and tidy up before it ends the process.
void InstallFatalErrorHandler();

/// Set by the race set-up while an automatic soak test runs: read errors then end without a box.
extern uint32_t gSoakTestFlag;

/// The already-running box's text and caption for a language number (English for unlisted ones).
void AlreadyRunningTexts(int languageId, const char*& text, const char*& caption);

/// The read-error box's texts: the localised ones once the string table is there, else built-in English.
void ReadErrorTexts(const char*& text, const char*& caption);
