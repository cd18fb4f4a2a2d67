#pragma once

#include "core/format.h"

#include <cstddef>

/// The system log "korvan.log" in the home folder: the first write of a run replaces the file, later ones
/// append. Between writes the file is closed unless it is kept open.
void SetSysLogFolder(const char* folder);
const char* SysLogPath();

constexpr size_t kSysLogLineSize = 1024; ///< Longer texts are cut at a whole character

/// Appends one text as it stands.
void SysLogText(const char* text);

/// Appends one formatted text (the second formatting engine).
template <typename... A>
void SysLog(const char* format, const A&... args)
{
    char text[kSysLogLineSize];
    StrFormat2(text, sizeof(text), format, args...);
    SysLogText(text);
}

void SetSysLogKeepOpen(bool keepOpen);

/// Dumps every tweak variable with its value and range.
void LogConfigSettings();

/// The system report: build, user and time, folders, system, processor and memory.
void LogBuildInfo();
void LogSystemVersion();
void LogProcessorInfo();
void LogMemoryInfo();
