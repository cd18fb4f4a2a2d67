#include "pc/run_options.h"

#include "core/format.h"
#include "core/str.h"
#include "core/utf8.h"
#include "data/game_tables.h"
#include "data/profile_slots.h"
#include "game/replay/replay_files.h"
#include "platform/system_info.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <string_view>

sRunOptions gRunOptions;

namespace
{

bool TakeFolder(const char* word, const char* option, char* out, size_t size, bool& bad)
{
    const size_t length = std::strlen(option);
    if (std::strncmp(word, option, length) != 0)
        return false;
    const char* value = word + length;
    if (*value == 0 || std::strlen(value) >= size)
        bad = true;
    else
        StrCopy(out, size, value);
    return true;
}

// A race frame: a whole number from 0 up.
bool ReadFrame(const char* text, const char* end, int32_t& frame)
{
    if (text == end)
        return false;
    int64_t value = 0;
    for (const char* c = text; c != end; ++c)
    {
        if (*c < '0' || *c > '9')
            return false;
        value = value * 10 + (*c - '0');
        if (value > INT32_MAX)
            return false;
    }
    frame = int32_t(value);
    return true;
}

bool TakeValue(const char* word, const char* option, const char*& value)
{
    const size_t length = std::strlen(option);
    if (std::strncmp(word, option, length) != 0)
        return false;
    value = word + length;
    return true;
}

// The unattended-run options; false with a line on stderr when one is malformed.
bool TakeRunOption(const char* word, sRunOptions& options, bool& taken)
{
    const char* value = nullptr;
    taken = true;
    if (TakeValue(word, "--shot=", value))
    {
        const char* colon = std::strchr(value, ':');
        sRunOptions::sShot shot;
        if (!colon || !ReadFrame(value, colon, shot.mFrame) || colon[1] == 0)
        {
            std::fprintf(stderr, "korvan: %s needs FRAME:FILE\n", word);
            return false;
        }
        shot.mPath = colon + 1;
        options.mShots.push_back(shot);
    }
    else if (TakeValue(word, "--quit-at=", value))
    {
        if (!ReadFrame(value, value + std::strlen(value), options.mQuitAtFrame))
        {
            std::fprintf(stderr, "korvan: %s needs a race frame\n", word);
            return false;
        }
    }
    else if (TakeValue(word, "--then=", value))
    {
        if (*value == 0)
        {
            std::fprintf(stderr, "korvan: %s needs a track\n", word);
            return false;
        }
        if (TrackIdFromKey(value) == kNoTrack)
        {
            std::fprintf(stderr, "korvan: %s names no track\n", word);
            return false;
        }
        options.mThenTracks.emplace_back(value);
    }
    else if (TakeValue(word, "--report=", value))
    {
        if (*value == 0)
        {
            std::fprintf(stderr, "korvan: %s needs a file\n", word);
            return false;
        }
        options.mReportPath = value;
    }
    else if (TakeValue(word, "--profile=", value))
    {
        if (!IsValidProfileName(value))
        {
            std::fprintf(stderr, "korvan: %s is not a profile name (at most 16 characters, no / \\ | * ?)\n", word);
            return false;
        }
        options.mProfile = value;
    }
    else if (TakeValue(word, "--play-replay=", value))
    {
        if (!IsValidReplayName(value))
        {
            std::fprintf(stderr, "korvan: %s is not a replay name\n", word);
            return false;
        }
        options.mPlayReplay = value;
    }
    else
        taken = false;
    return true;
}

} // namespace

bool ParseRunOptions(int argc, const char* const* argv, sRunOptions& options)
{
    char folder[4096];
    Platform::GetProgramFolder(folder, sizeof(folder));
    StrFormat(options.mHome, sizeof(options.mHome), "%s", folder);
    StrFormat(options.mData, sizeof(options.mData), "%s/pcdata", folder);
    for (int i = 1; i < argc; ++i)
    {
        const char* word = argv[i];
        // Settings, and the game's own dash words (such as "-x" before a quoted setting), which are
        // skipped: only the double-dash options below are ours.
        if (word[0] != '-' || word[1] != '-')
            continue;
        bool bad = false;
        if (TakeFolder(word, "--home=", options.mHome, sizeof(options.mHome), bad) ||
            TakeFolder(word, "--data=", options.mData, sizeof(options.mData), bad))
        {
            if (bad)
            {
                std::fprintf(stderr, "korvan: %s needs a folder\n", word);
                return false;
            }
        }
        else if (std::strcmp(word, "--unattended") == 0)
            options.mUnattended = true;
        else if (std::strcmp(word, "--headless") == 0)
            options.mHeadless = options.mUnattended = true;
        else if (std::strcmp(word, "--verbose") == 0)
            options.mVerbose = true;
        else if (bool taken = false; !TakeRunOption(word, options, taken))
            return false;
        else if (taken)
            continue;
        else
        {
            std::fprintf(stderr, "korvan: unknown option %s\n", word);
            return false;
        }
    }
    return true;
}
