#include "core/debug_output.h"

#include <atomic>
#include <cstdio>

#include "core/format.h"
#include "core/str.h"

namespace
{
constexpr size_t kDebugTextSize = 4096;

void WriteToStderr(const char* text)
{
    std::fputs(text, stderr);
}

std::atomic<bool> gOutputOn{true};
std::atomic<DebugFilterFn> gFilter{nullptr};
std::atomic<DebugSinkFn> gSink{WriteToStderr};
std::atomic<FatalHookFn> gFatalHook{nullptr};

bool Offer(const char* prefix, const char* text)
{
    const DebugFilterFn filter = gFilter.load();
    return !filter || filter(prefix, text);
}
} // namespace

void EnableDebugOutput()
{
    gOutputOn.store(true);
}

void DisableDebugOutput()
{
    gOutputOn.store(false);
}

bool IsDebugOutputEnabled()
{
    return gOutputOn.load();
}

DebugFilterFn SetDebugFilter(DebugFilterFn filter)
{
    return gFilter.exchange(filter);
}

DebugSinkFn SetDebugSink(DebugSinkFn sink)
{
    return gSink.exchange(sink ? sink : WriteToStderr);
}

FatalHookFn SetFatalHook(FatalHookFn hook)
{
    return gFatalHook.exchange(hook);
}

void DebugOutput(const char* prefix, const char* text)
{
    const DebugSinkFn sink = gSink.load();
    if (prefix)
        sink(prefix);
    if (text)
        sink(text);
}

void DebugOutputFiltered(const char* prefix, const char* text)
{
    if (Offer(prefix, text))
        DebugOutput(prefix, text);
}

void DebugPrintfV(const char* format, std::span<const sFormatArg> args)
{
    if (!format || !gOutputOn.load())
        return;
    char text[kDebugTextSize];
    StrFormatV(text, sizeof(text), format, args);
    DebugOutputFiltered(nullptr, text);
}

void DebugPrintLines(const char* outputPrefix, const char* linePrefix, const char* text)
{
    if (!text || !*text)
        return;
    for (const char* line = text; *line;)
    {
        const char* end = line;
        while (*end && *end != '\n')
            ++end;
        char composed[kDebugTextSize];
        const int32_t prefixBytes = StrCopy(composed, linePrefix ? linePrefix : "");
        // Keep room for the line feed, then cut the line at a whole character.
        const size_t room = sizeof(composed) - 1 - static_cast<size_t>(prefixBytes);
        StrAppendN(composed, room + prefixBytes, line, static_cast<size_t>(end - line));
        StrAppend(composed, "\n");
        DebugOutputFiltered(outputPrefix, composed);
        line = *end ? end + 1 : end;
    }
}

void FatalErrorBannerV(const char* format, std::span<const sFormatArg> args)
{
    char message[kDebugTextSize];
    StrFormatV(message, sizeof(message), format ? format : "", args);
    DebugOutputFiltered(nullptr, "\n");
    DebugOutputFiltered(nullptr, ",-- fatal error ---------------------------------------------------------------\n");
    DebugPrintLines(nullptr, "| ", message);
    DebugOutputFiltered(nullptr, "`------------------------------------------------------------------------------\n");
    DebugOutputFiltered(nullptr, "\n");
    if (const FatalHookFn hook = gFatalHook.load())
        hook(message);
}
