#pragma once

// The log sink of assertion reports. On first use it opens the file named by the environment variable
// QUELLON_LOGFILE, when set; every text goes to that file, to the log hook and to stderr.

using LogHookFn = void (*)(const char* text);
LogHookFn SetLogHook(LogHookFn hook); ///< Returns the previous hook

void LogSink(const char* text);
