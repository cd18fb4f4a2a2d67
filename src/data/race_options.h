#pragma once
// The options of a race or network session. The first 208 bytes travel as they lie in a host's peer data
// and whole records are kept in the settings block as saved game types, so the layout is fixed.
#include "game/settings/game_settings.h"

#include <cstddef>
#include <cstdint>

/// A packed race of a schedule: track id x 12 + weather option (0..2) x 4 + mirrored x 2 + reversed.
using ScheduleEntry = uint16_t;
inline constexpr int ScheduleEntryTrack(ScheduleEntry e)
{
    return e / 12;
}
inline constexpr int ScheduleEntryOption(ScheduleEntry e)
{
    return (e / 4) % 3;
}
inline constexpr bool ScheduleEntryFlagB(ScheduleEntry e)
{
    return (e & 2) != 0;
}
inline constexpr bool ScheduleEntryFlagA(ScheduleEntry e)
{
    return (e & 1) != 0;
}
inline constexpr ScheduleEntry MakeScheduleEntry(int track, int weather, bool flagB, bool flagA)
{
    return ScheduleEntry(track * 12 + weather * 4 + (flagB ? 2 : 0) + (flagA ? 1 : 0));
}

inline constexpr int kScheduleLength = 72;
inline constexpr int kStuntValues = 11;
inline constexpr int kRaceOptionsNameLength = 120;
inline constexpr int kGameTypeSlots = 14;
inline constexpr int kPresetGameTypes = 6;

struct RaceOptions
{
    uint8_t mTrackOrder = 0; ///< 0 the host picks the track, 1 in order, 2 shuffled
    uint8_t mWeather = 0;
    uint8_t mMirrored = 0; ///< 0 no, 1 yes, 2 both
    uint8_t mReversed = 0;
    ScheduleEntry mSchedule[kScheduleLength] = {};
    uint8_t mScheduleCount = 0;
    uint8_t mScheduleCursor = 0;
    uint8_t mQualifyingNext = 0;
    uint8_t mAiSkill = 50; ///< Percent
    uint8_t mSessionMinutes = 10;
    uint8_t mUnused153[3] = {};
    uint8_t mCollisions = 0;
    uint8_t mLaps = 2; ///< A laps choice of SessionLengthForType
    uint8_t mGrid = 2; ///< 2: random
    uint8_t mAiDifficulty = 2;
    uint8_t mScoring = 0; ///< An eScoringMode
    uint8_t mTagMode = 0; ///< An eTagMode
    uint8_t mUnused162[2] = {};
    int32_t mStunt[kStuntValues] = {20, 35, 15, 40, 15, 500, 500, 150, 150, 80, 100};
    char mName[kRaceOptionsNameLength] = {};
    uint8_t mHasName = 0;
    uint8_t mUnused329[3] = {};

    /// An empty schedule and the options of the first preset, without its name.
    void SetDefaults();
};
static_assert(offsetof(RaceOptions, mSchedule) == 4);
static_assert(offsetof(RaceOptions, mScheduleCount) == 148);
static_assert(offsetof(RaceOptions, mCollisions) == 156);
static_assert(offsetof(RaceOptions, mScoring) == 160);
static_assert(offsetof(RaceOptions, mStunt) == 164);
static_assert(offsetof(RaceOptions, mName) == 208);
static_assert(offsetof(RaceOptions, mHasName) == 328);
static_assert(sizeof(RaceOptions) == 332);
inline constexpr size_t kRaceOptionsPeerBytes = 208;

/// The built-in game types 0-5, named from the language table.
RaceOptions PresetGameType(int preset);
/// Rewrites slots 0-5 of the saved game types from the built-in table; slots 6-13 stay.
void RebuildPresetGameTypes(RaceOptions (&types)[kGameTypeSlots]);

struct sGameTypeList
{
    int32_t mCount = 0;                      ///< Listed saved types, then the "new" entry when asked
    int32_t mSlots[kGameTypeSlots + 1] = {}; ///< Slot of each entry; -1 for the "new" entry
    bool mHasNewEntry = false;
};
/// The saved game types of the settings block in slot order up to the first unnamed one, plus a "new"
/// entry on request; the settings block's selected game type is clamped into the list.
sGameTypeList BuildSavedGameTypeList(bool withNewEntry);
