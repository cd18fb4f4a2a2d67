#include "pc/sys_log.h"

#include "core/format.h"
#include "core/str.h"
#include "core/utf8.h"
#include "pc/cpu_probe.h"
#include "platform/memory/memory.h"
#include "platform/system_info.h"
#include "storage/files/mounting/mount_table.h"
#include "tweak/tweak.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

namespace
{

char gPath[4096] = "korvan.log";
FILE* gFile = nullptr;
bool gFirstOpen = true;
bool gKeepOpen = false;

void Write(const char* text, size_t length)
{
    if (!gFile)
    {
        gFile = std::fopen(gPath, gFirstOpen ? "w" : "a");
        gFirstOpen = false;
        // A log that cannot be written stays quiet, like any file opened without assertions.
        if (!gFile)
            return;
    }
    std::fwrite(text, 1, length, gFile);
    // Kept open, the file is written for a dump of many lines at once (the settings, the system report)
    // and goes out when the dump closes it, not one system call a line.
    if (!gKeepOpen)
    {
        std::fclose(gFile);
        gFile = nullptr;
    }
}

} // namespace

void SetSysLogFolder(const char* folder)
{
    char path[sizeof(gPath)];
    if (size_t(StrFormat(path, sizeof(path), "%s/korvan.log", folder)) + 1 < sizeof(path))
        StrCopy(gPath, sizeof(gPath), path);
}

const char* SysLogPath()
{
    return gPath;
}

void SysLogText(const char* text)
{
    Write(text, std::strlen(text));
}

void SetSysLogKeepOpen(bool keepOpen)
{
    gKeepOpen = keepOpen;
    if (!keepOpen && gFile)
    {
        std::fclose(gFile);
        gFile = nullptr;
    }
}

void LogConfigSettings()
{
    SetSysLogKeepOpen(true);
    SysLog("Config settings:\n");
    std::string value;
    std::string range;
    for (uint32_t i = 0; i < TweakVar::VariableCount(); ++i)
    {
        const TweakVariable* variable = TweakVar::VariableAt(i);
        if (!variable)
            continue;
        variable->FormatValue(value);
        variable->FormatRange(range);
        const int nameLength = int(std::strlen(variable->Name()));
        if (!range.empty())
            SysLog("\t%s = %-*s %s\n", variable->Name(), nameLength < 48 ? 48 - nameLength : 0, value.c_str(),
                   range.c_str());
        else
            SysLog("\t%s = %s\n", variable->Name(), value.c_str());
    }
    SysLog("\n");
    SetSysLogKeepOpen(false);
}

void LogSystemVersion()
{
    char description[256];
    Platform::GetSystemDescription(description, sizeof(description));
    SysLog("%s\n", description);
}

void LogProcessorInfo()
{
    const sProcessorInfo info = ReadProcessorInfo();
    if (!info.mHasCpuId)
        SysLog("CPUID not supported, \n");
    else
    {
        char line[256];
        size_t n = StrFormat(line, sizeof(line), "%s", info.mVendor);
        if (info.mMaxLeaf >= 1)
        {
            n += StrFormat(line + n, sizeof(line) - n, ", family %u", info.mFamily);
            if (info.mFamily == 15)
                n += StrFormat(line + n, sizeof(line) - n, " (%u)", info.mExtendedFamily);
            n += StrFormat(line + n, sizeof(line) - n, ", model %u", info.mModel);
            if (info.mModel == 15)
                n += StrFormat(line + n, sizeof(line) - n, " (%u)", info.mExtendedModel);
            n += StrFormat(line + n, sizeof(line) - n, ", stepping %u", info.mStepping);
            if (info.mMmx)
                n += StrFormat(line + n, sizeof(line) - n, ", mmx");
            if (info.mSse)
                n += StrFormat(line + n, sizeof(line) - n, ", sse");
            if (info.mSse2)
                n += StrFormat(line + n, sizeof(line) - n, ", sse2");
        }
        SysLog("%s, ", line);
    }
    SysLog("~%d mhz\n\n", int(MeasureCpuSpeed()));
    if (info.mBrand[0])
        SysLog("\t%s\n", info.mBrand);
}

void LogMemoryInfo()
{
    const Platform::sMemoryStatus memory = Platform::GetMemoryStatus();
    auto megabytes = [](uint64_t bytes) { return uint64_t(((bytes / 1024) + 1023) / 1024); };
    SysLog("Physical memory: %u meg (%u free)\n", megabytes(memory.mTotalPhysical), megabytes(memory.mFreePhysical));
    SysLog("Virtual memory: %u meg (%u free)\n", megabytes(memory.mTotalVirtual), megabytes(memory.mFreeVirtual));
}

void LogBuildInfo()
{
    gFirstOpen = true;
    if (gFile)
    {
        std::fclose(gFile);
        gFile = nullptr;
    }
    SetSysLogKeepOpen(true);
    SysLog("Korvan (build #1, final)\n");
    char user[81];
    Platform::GetUserName(user, sizeof(user));
    const std::time_t now = std::time(nullptr);
    char when[64] = "";
    std::tm local{};
    if (localtime_r(&now, &local))
        std::strftime(when, sizeof(when), "%a %b %e %H:%M:%S %Y", &local);
    SysLog("Run by %s on %s\n\n", user, when);
    const sDataFolders& folders = VesDataFolders();
    SysLog("Base path:  %s\n", folders.mGame.c_str());
    SysLog("Data path:  %s\n", folders.mData.c_str());
    SysLog("Music path: %s\n", folders.mMusic.c_str());
    SysLog("Video path: %s\n", folders.mVideo.c_str());
    SysLog("Save path:  %s\n", folders.mSave.c_str());
    SysLog("\n");
    LogSystemVersion();
    SysLog("\n");
    LogProcessorInfo();
    SysLog("\n");
    LogMemoryInfo();
    SysLog("\n");
    SetSysLogKeepOpen(false);
}
