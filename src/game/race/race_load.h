#pragma once
// Building and resetting a race. LoadRace is the race state's load work; ResetRace puts a loaded race back to its
// start, at the end of the load and for a restart in place. A race is unloaded by popping its game heap level.
#include "game/race/race_state.h"

/// The load work of the race state. A race is never installed half built: an unknown track, a track
/// whose files do not load or a grid without a bike end the game with the fatal-error report naming it.
void LoadRace();
void ResetRace();
/// A race started straight from the command line: the grid slots have their types only, and the riders,
/// the local players' profiles and the grid places are filled in. A saved replay being watched brings its
/// grid whole, as it was raced, and keeps it.
void CompleteCommandLineGrid(int trackId);

/// How many computer riders the next race fields from the grid, the first ones in slot order: as many as
/// "GraphicsDetail/MaxBikes" leaves beside the other bikes, or the whole grid in a network race or a
/// watched replay.
int AllowedAiBikes();

/// "game/track" as a built-in track id, or kNoTrack.
int RaceTrackId();
/// Makes a built-in track the race's: "game/track", dry weather on a street track, the track's own start
/// points and trackside instances. False, changing nothing, when the key names no built-in track.
bool SetRaceTrack(const char* key);
/// The next race loaded draws from this seed instead of a new one (a saved replay rebuilds its race).
void SetNextRaceSeed(uint64_t seed);
