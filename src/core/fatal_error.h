#pragma once

// Ending the program on an error it cannot recover from. The platform layer installs a handler that shows the
// message box and tidies up (window, heap level); without one the message goes to the debug sink only.

#include <cstdint>
#include <span>

#include "core/format_arg.h"

/// Shows the error to the player and releases what must be released before exit. resultCode is a back end's
/// error code (0 for none). Must return: the exit is FatalError's.
using FatalErrorHandlerFn = void (*)(const char* text, int32_t resultCode);
FatalErrorHandlerFn SetFatalErrorHandler(FatalErrorHandlerFn handler); ///< Returns the previous handler

/// Writes "Fatal error:" and the text to the debug sink, runs the handler once (a fatal error inside the
/// handler skips it) and exits with code 1.
[[noreturn]] void FatalError(const char* text, int32_t resultCode = 0);

/// Formats the text first (4096 bytes at most).
[[noreturn]] void FatalErrorFormatV(const char* format, std::span<const sFormatArg> args);
template <typename... A>
[[noreturn]] void FatalErrorFormat(const char* format, const A&... args)
{
    const sFormatArg list[] = {sFormatArg(), sFormatArg(args)...};
    FatalErrorFormatV(format, std::span<const sFormatArg>(list + 1, sizeof...(A)));
}
