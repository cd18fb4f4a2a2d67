#include "data/settings_block.h"

#include "core/debug_output.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace
{

GameSettings& Block(bool saved)
{
    static GameSettings blocks[2];
    static const bool reset = [] {
        blocks[0].Reset();
        blocks[1] = blocks[0];
        return true;
    }();
    (void)reset;
    return blocks[saved ? 1 : 0];
}

} // namespace

void GameSettings::Reset()
{
    std::destroy_at(this);
    std::construct_at(this);
    RebuildPresetGameTypes(mGameTypes);
}

bool GameSettings::EnterBestTime(int track, const char* holder, int32_t time)
{
    if (track < 0 || track >= kBestTimeTracks || time < 1)
        return false;
    sBestTimeEntry(&table)[kBestTimesPerTrack] = mBestTimes[track];
    int at = 0;
    // A time equal to an entry goes behind it: the older holder keeps the place.
    while (at < kBestTimesPerTrack && table[at].mTime >= 1 && table[at].mTime <= time)
        ++at;
    if (at == kBestTimesPerTrack)
        return false;
    std::memmove(&table[at + 1], &table[at], sizeof(sBestTimeEntry) * size_t(kBestTimesPerTrack - 1 - at));
    table[at] = sBestTimeEntry{};
    CopySavedText(table[at].mHolder, holder);
    table[at].mTime = time;
    return true;
}

GameSettings& GetGameSettingsBlock()
{
    return Block(false);
}

const GameSettings& SavedGameSettingsBlock()
{
    return Block(true);
}

void MarkGameSettingsSaved()
{
    Block(true) = Block(false);
}

int FixUpGameSettings(GameSettings& settings)
{
    int fixed = 0;
    auto report = [&fixed](const char* what) {
        ++fixed;
        DebugPrintf("settings: %s out of range, set to its default\n", what);
    };
    const GameOptions defaults;
    int32_t* levels[] = {&settings.mOptions.mFrontEndMusic, &settings.mOptions.mRaceMusic,
                         &settings.mOptions.mGameSound, &settings.mOptions.mFourthLevel};
    const int32_t fallback[] = {defaults.mFrontEndMusic, defaults.mRaceMusic, defaults.mGameSound,
                                defaults.mFourthLevel};
    for (int i = 0; i < 4; ++i)
        if (*levels[i] < 0 || *levels[i] > 10)
        {
            *levels[i] = fallback[i];
            report("volume");
        }
    if (settings.mSelectedGameType < 0 || settings.mSelectedGameType >= kGameTypeSlots)
    {
        settings.mSelectedGameType = 0;
        report("selected game type");
    }
    for (int slot = kPresetGameTypes; slot < kGameTypeSlots; ++slot)
    {
        RaceOptions& type = settings.mGameTypes[slot];
        if (!IsTerminated(type.mName) || type.mScheduleCount > kScheduleLength ||
            type.mScoring > uint8_t(eScoringMode::None) || type.mTagMode > uint8_t(eTagMode::Monopoly) ||
            type.mHasName > 1 || type.mTrackOrder > 2 || type.mWeather > 2 || type.mMirrored > 2 || type.mReversed > 2)
        {
            type.SetDefaults();
            report("saved game type");
        }
    }
    for (auto& table : settings.mBestTimes)
        for (sBestTimeEntry& entry : table)
            if (!IsTerminated(entry.mHolder))
            {
                entry = sBestTimeEntry{};
                report("best time holder");
            }
    RebuildPresetGameTypes(settings.mGameTypes);
    return fixed;
}
