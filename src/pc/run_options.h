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
