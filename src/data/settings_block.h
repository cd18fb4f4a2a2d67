#pragma once
// The settings block that the game keeps between runs in "settings": the sound levels, the network
// option, the saved game types and the best-times tables of every track.
#include "data/livery_records.h"
#include "data/race_options.h"

#include <cstddef>
#include <cstdint>

/// Sound levels, 0..10 each; the audio reads them as tenths.
struct GameOptions
{
    int32_t mFrontEndMusic = 6;
    int32_t mRaceMusic = 7;
    int32_t mGameSound = 7;
    int32_t mFourthLevel = 6;
};
static_assert(sizeof(GameOptions) == 16);

inline constexpr int kBestTimeTracks = 35;
inline constexpr int kBestTimesPerTrack = 20;

struct sBestTimeEntry
{
    char mHolder[kSavedNameLength] = {};
    int32_t mTime = 0; ///< Race steps; below 1 for none
};
static_assert(sizeof(sBestTimeEntry) == 124);

struct GameSettings
{
    uint8_t mLoaded = 0; ///< 0 until the block has been loaded (or found missing)
    uint8_t mPad[3] = {};
    uint32_t mRevision = 1; ///< Grows when a field is taken from the reserve
    GameOptions mOptions;
    uint32_t mNetworkOption = 0; ///< Not 0: this machine sits out network races as a spectator
    int32_t mSeason = 0;         ///< "game/season"
    int32_t mSelectedGameType = 0;
    uint8_t mHeadReserve[260] = {};
    RaceOptions mGameTypes[kGameTypeSlots];
    sBestTimeEntry mBestTimes[kBestTimeTracks][kBestTimesPerTrack];

    static constexpr uint16_t kVersion = 33;

    /// New-settings defaults: the sound levels, preset game types, no saved slots, empty tables.
    void Reset();
    /// Enters a time into a track's table, sorted, ties behind the older; false when it does not place.
    bool EnterBestTime(int track, const char* holder, int32_t time);
};
static_assert(offsetof(GameSettings, mGameTypes) == 296);
static_assert(offsetof(GameSettings, mBestTimes) == 4944);
static_assert(sizeof(GameSettings) == 91744);

/// The settings block of this run, and the copy last written (for change detection).
GameSettings& GetGameSettingsBlock();
const GameSettings& SavedGameSettingsBlock();
/// Marks the current block as the one on disk.
void MarkGameSettingsSaved();
/// Checks a loaded block field by field: a bad field takes its default with one report line. Rebuilds the
/// preset game types. Returns the number of fields put right.
int FixUpGameSettings(GameSettings& settings);

/// Reads "settings" (or writes the defaults when there is none yet), then runs done (which may be null).
void LoadGameSettings(void (*done)(void* context), void* context);
/// Writes the settings block when it differs from the copy last written; false when that failed.
bool SaveGameSettingsIfChanged();
