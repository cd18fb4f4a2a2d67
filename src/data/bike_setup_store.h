#pragma once
// A player's bike set-up as the race reads it, and the profile's list of named set-ups. Entry 0 of the
// list is the built-in default, whose name is a localised text; the entries after it are the player's,
// up to the first without a name.
#include "data/player_profile.h"

#include <cstdint>

/// Entries the set-up screens list, the built-in default included.
inline constexpr int kListedSetups = 51;

/// The tyre choices, gear ratio ranges and the defaults of a standard gearbox as the set-up screens show
/// them.
namespace SetupRange
{
constexpr int32_t kTyreChoices = 3;
constexpr int32_t kSuspensionSteps = 10;
constexpr int32_t kRakeSteps = 10;
constexpr int32_t kMultiplierMin = 1;
constexpr int32_t kMultiplierMax = 50;
constexpr int32_t kRatioMin = 25;  ///< Hundredths
constexpr int32_t kRatioMax = 500; ///< Hundredths
constexpr int32_t kDefaultMultiplier = 25;
constexpr int32_t kDefaultRatios[6] = {180, 230, 265, 300, 340, 390}; ///< Hundredths, gears 1 to 6
} // namespace SetupRange

/// A gearbox is custom while its first edited ratio is above 0.
bool IsCustomGearbox(const BikeSetup& setup);
/// Stores the standard gearbox: -1 as the multiplier, -0.01 as ratios 1 to 6.
void SetStandardGearbox(BikeSetup& setup);

/// The race's set-up variables of a racer's block from a set-up: tyres as the stored choice minus 1,
/// suspensions and rake as (n - 5) x 0.2, the gearing as stored when it is custom and -1 (the bike's
/// design) otherwise. A variable that a setting locked keeps its value.
void SetBikeSetup(PlayerGameData& racer, const BikeSetup& setup);

/// How many entries the list shows: the default and the named entries after it, at most kListedSetups.
int ListedSetupCount(const PlayerProfile& profile);
/// Whether entry index can take a new set-up: an entry after the listed ones while the table has room.
bool CanAddSetup(const PlayerProfile& profile);
/// The name an entry is listed under: the default's localised name, or the entry's own.
const char* SetupName(const PlayerProfile& profile, int index);

/// Makes a listed entry the active set-up (the default entry: the built-in values) and remembers it as
/// the last one used. False, with nothing changed, for an index outside the list.
bool LoadBikeSetup(PlayerProfile& profile, int index);
/// Saves the active set-up into a listed entry or the one after the list, under name (cut to whole
/// characters of at most 32 bytes' room), and remembers it. The default entry is never written: false.
bool SaveBikeSetup(PlayerProfile& profile, int index, const char* name);
