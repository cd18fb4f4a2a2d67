#pragma once
// The race times of riders still on the track when a championship race's results close: each gets the
// time his pace so far would give over the whole distance, and counts as finished.
#include <cstdint>

class cRace;

/// The largest race time the finishing word holds: its time bits below the laps-behind bits.
inline constexpr int32_t kLargestRaceTime = (1 << 29) - 1;

/// numLaps / (laps covered) x raceTime, truncated; lap is the lap being ridden (1 on the first lap) and
/// lapPosition the place round it from the line (0..65535). A rider at or behind the line on his first
/// lap has covered nothing and gets the largest time; every result is clamped to the time bits.
int32_t ProjectedRaceTime(int32_t numLaps, int32_t lap, uint16_t lapPosition, int32_t raceTime);

/// Every race bike that has not finished gets its projected time at the race frame and is finished.
void ProjectUnfinishedRaceTimes(cRace& race);
