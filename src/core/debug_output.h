#pragma once

// Diagnostic text. DebugPrintf carries progress lines, warnings and statistics; it obeys a process-wide switch
// that starts on. The fatal-error banner and the multi-line print ignore the switch and always write.
//
// Output goes to a sink, stderr unless the program installs another (the log file, for instance). A filter hook,
// when installed, is offered every piece of output first and may refuse it.

#include <cstdint>
#include <span>

#include "core/format_arg.h"

void EnableDebugOutput();
void DisableDebugOutput();
bool IsDebugOutputEnabled();

/// Offered (prefix, text) before anything is written; returning false suppresses it. Prefix may be null.
using DebugFilterFn = bool (*)(const char* prefix, const char* text);
DebugFilterFn SetDebugFilter(DebugFilterFn filter); ///< Returns the previous filter

/// Receives every piece of text that is written. Called from any thread; must not call back into this file.
using DebugSinkFn = void (*)(const char* text);
DebugSinkFn SetDebugSink(DebugSinkFn sink); ///< Null restores stderr; returns the previous sink

/// Called with the message at the end of the fatal-error banner.
using FatalHookFn = void (*)(const char* message);
FatalHookFn SetFatalHook(FatalHookFn hook); ///< Returns the previous hook

/// Formats (first engine, 4096 bytes at most) and writes the text when the switch is on and format is not null.
void DebugPrintfV(const char* format, std::span<const sFormatArg> args);
template <typename... A>
void DebugPrintf(const char* format, const A&... args)
{
    const sFormatArg list[] = {sFormatArg(), sFormatArg(args)...};
    DebugPrintfV(format, std::span<const sFormatArg>(list + 1, sizeof...(A)));
}

/// Writes prefix (when not null) and text, without the filter.
void DebugOutput(const char* prefix, const char* text);
/// The same, offered to the filter first.
void DebugOutputFiltered(const char* prefix, const char* text);
/// Writes text one line at a time, each line preceded by linePrefix and ending in a line feed; outputPrefix
/// (may be null) is offered to the filter with each line and written before it.
void DebugPrintLines(const char* outputPrefix, const char* linePrefix, const char* text);

/// Writes the message framed as a fatal error and calls the fatal hook. Returns to the caller.
void FatalErrorBannerV(const char* format, std::span<const sFormatArg> args);
template <typename... A>
void FatalErrorBanner(const char* format, const A&... args)
{
    const sFormatArg list[] = {sFormatArg(), sFormatArg(args)...};
    FatalErrorBannerV(format, std::span<const sFormatArg>(list + 1, sizeof...(A)));
}
