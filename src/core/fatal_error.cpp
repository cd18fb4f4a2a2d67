#include "core/fatal_error.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

#include "core/debug_output.h"
#include "core/format.h"

namespace
{
constexpr size_t kFatalTextSize = 4096;

std::atomic<FatalErrorHandlerFn> gHandler{nullptr};
std::atomic<bool> gInFatalError{false};
} // namespace

FatalErrorHandlerFn SetFatalErrorHandler(FatalErrorHandlerFn handler)
{
    return gHandler.exchange(handler);
}

void FatalError(const char* text, int32_t resultCode)
{
    text = text ? text : "";
    DebugOutput("Fatal error:\n", text);
    DebugOutput(nullptr, "\n");
    // A fatal error raised while the handler tidies up must not run the handler again.
    if (!gInFatalError.exchange(true))
        if (const FatalErrorHandlerFn handler = gHandler.load())
            handler(text, resultCode);
    std::fflush(nullptr);
    std::_Exit(1);
}

void FatalErrorFormatV(const char* format, std::span<const sFormatArg> args)
{
    char text[kFatalTextSize];
    StrFormatV(text, sizeof(text), format, args);
    FatalError(text, 0);
}
