#pragma once
// The results of a race: a sorted list with a name and a time or gap text per row, for the results
// screens and the end of a race, and the rating change of each entrant in rated play.
#include "game/race/race_state.h"
#include "game/settings/game_settings.h"

#include <array>
#include <cstdint>
#include <span>

inline constexpr int kStandingRows = 20;
inline constexpr int kStandingEntries = kStandingRows + 2; ///< Two empty separators between groups
inline constexpr int kStandingText = 80;
inline constexpr int kEloEntrants = 25;

/// The finishing word's laps-behind bits (29 and 30, 0 to 3); the rest is the finishing time in steps.
inline constexpr uint32_t kLapsBehindShift = 29;
inline constexpr uint32_t kLapsBehindMask = 3u << kLapsBehindShift;

struct sStandingEntry
{
    const cRaceBike* mBike = nullptr; ///< Null for an empty separator
    int32_t mPosition = 0;
    uint32_t mFinishingWord = 0;
};

struct sRaceStandings
{
    std::array<sStandingEntry, kStandingEntries> mEntries{};
    int mCount = 0;
    char mName[kStandingRows][kStandingText] = {};
    char mTime[kStandingRows][kStandingText] = {};
};

/// The bike's finishing word: its race time, with the laps it finished behind the leader (at most 3).
uint32_t FinishingWord(const cRaceBike& bike, const sRaceProgress& leader);
/// Negative when a goes before b, by the scoring.
int CompareStandings(const sStandingEntry& a, const sStandingEntry& b, eScoringMode scoring);
/// Fills the list and its texts from the race's bikes.
void BuildRaceStandings(const RaceBikeList& bikes, sRaceStandings& out);

/// The standings of the race last left, for the screens that follow it.
sRaceStandings& LastRaceStandings();

/// Slots in finishing order: whether each takes part, its rating, and its change (written).
void ComputeEloChanges(std::span<const bool, kEloEntrants> takesPart, std::span<const float, kEloEntrants> ratings,
                       std::span<float, kEloEntrants> changes);
