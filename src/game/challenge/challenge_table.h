#pragma once
// The table of challenges: 19 rows of up to 6 entries. Rows 0 to 17 are the circuits in track-id order,
// each with its three challenges (folders "<track key>_ch1" to "_ch3"); row 18 holds the five training
// lessons. The current challenge is ("challenge/row", "challenge/number").
#include <cstdint>
#include <string>

inline constexpr int kChallengeTableRows = 19;
inline constexpr int kChallengeTableColumns = 6;
inline constexpr int kTrainingRow = 18;
inline constexpr int kChallengeCircuitRows = 18; ///< Rows 0..17: the circuits by track id
inline constexpr int kTrainingTrackId = 28;      ///< The lessons are ridden at Kilnyard

struct sChallengeEntry
{
    int32_t mNameText = 0;        ///< Text id
    int32_t mDescriptionText = 0; ///< Text id
    std::string mFolder;          ///< Empty: the row ends here
    int32_t mDifficulty = 1;      ///< 1 to 3
    int32_t mTrackId = kTrainingTrackId;
};

/// Fills the table (once, at the game data start-up; again is harmless).
void BuildChallengeTable();
/// The entries of a row before its first empty one; 0 for a row outside the table.
int ChallengeCount(int row);
/// Null outside the table or past the row's end.
const sChallengeEntry* ChallengeEntry(int row, int number);

/// "challenge/row": the front end's current row, -1 for none.
int CurrentChallengeRow();
void SetCurrentChallengeRow(int row);
/// The entry of ("challenge/row", "challenge/number"), or null.
const sChallengeEntry* CurrentChallenge();

/// Reads "challenges|<folder>/game.cfg" of the entry (number -1: "challenge/number") over the reset
/// values; a missing file changes nothing. False when there is no such entry.
bool LoadChallengeSettings(int row, int number);
