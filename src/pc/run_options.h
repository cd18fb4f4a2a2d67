#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

/// The dash options of the command line; every other word is a setting.
struct sRunOptions
{
    char mHome[4096] = {}; ///< --home=DIR; the program's folder when not given
    char mData[4096] = {}; ///< --data=DIR; "pcdata" in the program's folder when not given
    bool mUnattended = false;
    bool mHeadless = false; ///< Implies unattended
    bool mVerbose = false;

    struct sShot
    {
        int32_t mFrame = 0; ///< The first picture drawn at or after this race frame
        std::string mPath;
    };
    std::vector<sShot> mShots;            ///< --shot=FRAME:FILE, repeatable
    int32_t mQuitAtFrame = -1;            ///< --quit-at=FRAME
    std::vector<std::string> mThenTracks; ///< --then=TRACK, repeatable
    std::string mReportPath;              ///< --report=FILE
    std::string mProfile;                 ///< --profile=NAME: player 0 signs in with that profile
    std::string mPlayReplay;              ///< --play-replay=NAME: the race is that saved replay, watched
    std::chrono::steady_clock::time_point mProcessStart = std::chrono::steady_clock::now();
};

extern sRunOptions gRunOptions;

/// Reads the dash options of argv. False, with a line on stderr, for an unknown or malformed one.
bool ParseRunOptions(int argc, const char* const* argv, sRunOptions& options);
