#pragma once
// The career's own state on the profile: starting a new career, and which step of its road comes next
// (the championship choice, the first bike, the rider, the credits, the level, then the season itself).
#include "data/player_profile.h"

/// Set once the career has been started; a new profile has it clear.
inline constexpr uint32_t kCareerStartedFlag = 1u << 0;

bool CareerIsNew(const PlayerProfile& profile);
/// Both seasons cleared (no bike, no level, empty garages), the money at "game/debug_initial_currency",
/// the credits and the rider's experience at nothing, the rider to be created, the championship season
/// current; the started flag set.
void StartNewCareer(PlayerProfile& profile);

enum class eCareerStep
{
    BuyFirstBike,      ///< The season owns no bike
    ChooseBike,        ///< It owns some, none chosen
    CreateRider,       ///< No rider created yet
    DistributeCredits, ///< Credits earned since the credits screen last acknowledged them, and left
    ChooseLevel,       ///< The season's level not chosen yet
    Season,            ///< The season's status
};

/// The season kind the career plays (0 championship class, 1 street), kept within range.
int CareerSeason(const PlayerProfile& profile);
/// The credits not yet spent on the rider's experience, never below 0.
int CreditsToDistribute(const PlayerProfile& profile);
/// The next step of the career's current season: the bike before the rider, then the credits, the level
/// and the season.
eCareerStep NextCareerStep(const PlayerProfile& profile);
