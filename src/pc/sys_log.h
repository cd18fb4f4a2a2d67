#pragma once

#include <cstddef>

/// The system log "korvan.log" in the home folder: the first write of a run replaces the file, later ones
/// append. Between writes the file is closed unless it is kept open.
void SetSysLogFolder(const char* folder);
const char* SysLogPath();

void SysLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
void SetSysLogKeepOpen(bool keepOpen);

/// Dumps every tweak variable with its value and range.
void LogConfigSettings();

/// The system report: build, user and time, system and processor.
void LogBuildInfo();
void LogSystemVersion();
void LogProcessorInfo();

constexpr size_t kSysLogLineSize = 1024; ///< Longer texts are cut at a whole character
