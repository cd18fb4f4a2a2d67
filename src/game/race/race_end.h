#pragma once
// The way out of a race, once the leaving fade is complete: a restart in place, the attract sequence,
// the front end, or the next race. With no front end in the program, a race that is left ends the
// program in good order.

/// Starts leaving: the picture fades out and the race frame counter and phases stop.
void LeaveRace();
/// Leaves for the next race, which loads the same race on the track that "game/track" then names.
void LeaveForNextRace();
/// Chooses the way out by the flags word (restart, attract, next race, front end).
void EndRace();

/// Called where the program would otherwise end after a race: may set the next track and return true
/// to load the next race instead. Installed by the program's start.
using NextRaceHook = bool (*)();
void SetNextRaceHook(NextRaceHook hook);
/// Called when a race has been left and the program ends (no front end to return to); returns the program's
/// exit code.
using RaceOverHook = int (*)();
void SetRaceOverHook(RaceOverHook hook);
