#pragma once

#include <cstddef>

/// The dash options of the command line; every other word is a setting.
struct sRunOptions
{
    char mHome[4096] = {}; ///< --home=DIR; the program's folder when not given
    char mData[4096] = {}; ///< --data=DIR; "pcdata" in the program's folder when not given
    bool mUnattended = false;
    bool mHeadless = false; ///< Implies unattended
    bool mVerbose = false;
};

extern sRunOptions gRunOptions;

/// Reads the dash options of argv. False, with a line on stderr, for an unknown or malformed one.
bool ParseRunOptions(int argc, const char* const* argv, sRunOptions& options);

/// Applies every word of argv that does not begin with a dash (after the program name) as a setting
/// "name=value", locked so that the settings file does not change it. Returns how many named no
/// variable; with report set, each such word is named on stderr.
int ApplyCommandLineSettings(int argc, const char* const* argv, bool report);
