#pragma once
// What the challenge menus list: the rows of the challenge table a profile may see, the walk from a list
// index to its row and challenge, the medal counts, the first challenge still to win, and the built-in
// rider a chase follows.
#include <cstdint>

struct PlayerProfile;

/// Whether one of the two unlock-all-challenges options is on.
bool AllChallengesOpen();

/// Training is always listed; a circuit's row when the profile has its track or an unlock-all-challenges
/// option is on. Rows outside the table are never listed.
bool ChallengeRowListed(const PlayerProfile& profile, int row);

/// The challenges of the listed rows from first up to (not including) end.
int CountListedChallenges(const PlayerProfile& profile, int first, int end);

/// From a list index: walks the listed rows from first on (none past the training row), counting their
/// challenges. False when the index lies beyond them.
bool FindListedChallenge(const PlayerProfile& profile, int first, int index, int& row, int& number);

/// The first challenge of the row without a medal, or 0 when every one has one.
int FirstChallengeWithoutMedal(const PlayerProfile& profile, int row);

struct sMedalCounts
{
    int mGold = 0;
    int mSilver = 0;
    int mBronze = 0;
};
/// The medals of the circuits' rows; training earns none.
sMedalCounts CountMedalsByKind(const PlayerProfile& profile);

/// The index of the built-in rider a chase follows: the walk over the riders from 0 stops at the rider
/// whose name is the given one, or whose key is it with spaces read as underscores (case ignored). 0 for
/// an empty name; the rider count when no rider matches.
int FollowedRiderIndex(const char* name);
