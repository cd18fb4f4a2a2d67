#pragma once
// The way from the career's menus to a challenge and back: the training list or the progress list, the
// chosen challenge's presentation, the race that rides it, and after it the list it was chosen from.
#include <cstdint>

using ChallengeListBack = void (*)();

/// The training lessons' list for the profile in slot; back calls leave.
void OpenTrainingChallenges(int32_t slot, ChallengeListBack leave);
/// The list of every challenge of the tracks the profile has; back calls leave, and started as a challenge
/// chosen from it leaves the menus for its race.
void OpenChallengeProgress(int32_t slot, ChallengeListBack leave, ChallengeListBack started = nullptr);
/// The challenges of a circuit (row 0..17) for the profile in slot; back calls leave. With options, the
/// list's extra button offers the race options and calls it.
void OpenCircuitChallenges(int32_t slot, int32_t row, ChallengeListBack leave, ChallengeListBack options = nullptr);
/// Back in the menus after a race: the list the challenge was chosen from, when the race was one of
/// these challenges (true); false, and nothing shown, otherwise.
bool ReturnToChallengeList();

/// Sets up the race of a challenge for the profile in slot: the challenge's settings, track, trackside
/// objects and start points, the player on the first bike of the challenge's class and the rider to
/// follow. False for a place outside the table.
bool SetUpMenuChallengeRace(int32_t slot, int32_t row, int32_t number);
