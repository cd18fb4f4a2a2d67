#include "core/log_sink.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace
{
std::atomic<LogHookFn> gLogHook{nullptr};

// Opened on first use from the file named by QUELLON_LOGFILE and closed at exit.
struct sLogFile
{
    std::FILE* mFile = nullptr;

    sLogFile()
    {
        if (const char* path = std::getenv("QUELLON_LOGFILE"); path && *path)
        {
            mFile = std::fopen(path, "w");
            if (mFile)
                std::setvbuf(mFile, nullptr, _IONBF, 0);
        }
    }
    ~sLogFile()
    {
        if (mFile)
            std::fclose(mFile);
    }
};
} // namespace

LogHookFn SetLogHook(LogHookFn hook)
{
    return gLogHook.exchange(hook);
}

void LogSink(const char* text)
{
    static sLogFile file;
    text = text ? text : "";
    if (file.mFile)
    {
        std::fputs(text, file.mFile);
        std::fflush(file.mFile);
    }
    if (const LogHookFn hook = gLogHook.load())
        hook(text);
    std::fputs(text, stderr);
}
