#pragma once
// The game-type pop-up: the host sets how the session's tracks are ordered and flipped, its scoring (with
// the tag mode or the stunt point values), the grid, the session's length, laps, the computer riders and
// collisions. It edits the session's race options through twelve working values, and loads or saves whole
// game types from the settings block's slots.

#include <cstdint>

#include "data/race_options.h"

/// The twelve values the pop-up edits, one per row value.
struct sGameTypeSettings
{
    int32_t mTrackOrder = 0;
    int32_t mWeather = 0;
    int32_t mFirstFlip = 0;  ///< Mirrored: 0 no, 1 yes, 2 both
    int32_t mSecondFlip = 0; ///< Reversed: 0 no, 1 yes, 2 both
    int32_t mLaps = 0;
    int32_t mScoring = 0;
    int32_t mGrid = 0;
    int32_t mAiDifficulty = 0;
    int32_t mTagMode = 0;
    int32_t mCollisions = 0;
    int32_t mAiSkill = 0;
    int32_t mSessionMinutes = 0;
};
sGameTypeSettings GameTypeSettingsOf(const RaceOptions& options);

/// Which flip variants some track of the bike class may be raced in: mirrored, reversed, both.
struct sFlipTracks
{
    bool mMirrored = false;
    bool mReversed = false;
    bool mBoth = false;
};
struct sFlipsAllowed
{
    bool mFirst = false;
    bool mSecond = false;
};
/// Resets flip values no track can be raced with and says which flip rows may be offered.
sFlipsAllowed ApplyFlipRules(sGameTypeSettings& settings, const sFlipTracks& tracks);

enum class eGameTypeRow : int32_t
{
    Load,
    TrackOrder,
    FirstFlip,
    SecondFlip,
    Scoring,
    TagMode,
    StuntValues,
    Grid,
    SessionMinutes,
    Laps,
    AiDifficulty,
    Collisions,
    AiSkill,
    Save,
};
inline constexpr int32_t kGameTypeRows = 14;
/// The rows shown for these values, in order, from the load row to the save row.
int32_t GameTypeRows(const sGameTypeSettings& settings, const sFlipsAllowed& flips, eGameTypeRow (&out)[kGameTypeRows]);

/// Writes the values into the options and sets the qualifying-next flag; true when the scoring or the tag
/// mode changed, so that points scored so far no longer count.
bool ApplyGameType(RaceOptions& options, const sGameTypeSettings& settings);
/// The qualifying-next flag after the grid went from gridBefore to the options' grid.
void UpdateQualifyingNext(RaceOptions& options, int32_t gridBefore);

/// The user slots the save list offers: the named ones from the first user slot on, then a new slot while
/// fewer than all are named.
struct sGameTypeSaveSlots
{
    int32_t mCount = 0;
    int32_t mSlots[kGameTypeSlots - kPresetGameTypes] = {};
    bool mNewSlot = false;
};
sGameTypeSaveSlots GameTypeSaveSlots(const RaceOptions (&types)[kGameTypeSlots]);

/// The localised name of a value's choice for the enumerated rows, or null outside its table.
const char* GameTypeChoiceName(eGameTypeRow row, int32_t value);

/// Opens the pop-up over the session's options; closing it goes back to the screen below, then calls closed
/// (when given). loadShown: the row that loads a saved game type over the options is offered.
void ShowGameTypeEditor(bool loadShown, void (*closed)());
