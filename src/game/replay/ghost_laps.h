#pragma once
// Ghost laps: with "game/ghost_bike" on and no race replay kept, every timed lap of the player's bike
// (grid slot 0) is recorded, and the best lap so far rides again from the line as a ghost bike, which
// the physics keeps apart from the other bikes. Two buffers take turns: one records the running lap,
// the other plays the best one.
#include <cstdint>

class cRaceBike;
class cReplayBuffer;
class Input;

/// A new race: no ghost roles.
void ClearGhosts();
/// A new race in ghost mode: the first buffer records, the second plays, onto grid slot 1.
void SetUpGhosts();
/// Every race set-up and restart: playback and the lap recording stop.
void ResetGhosts();
/// From the start of the race step while no replay is watched.
void PlayGhostFrame();
/// From the end of the race step.
void RecordGhostFrame();
/// The controls the ghost drives its bike with, or null for any other bike.
const Input* GhostInputFor(const cRaceBike& bike);

/// The lap time the ghost rides (race steps), -1 for none; and whether that lap counted.
int32_t ReplayGhostLapTime();
bool ReplayGhostLapInvalid();
/// A best lap that the profile has not stored yet.
bool GhostBestLapUnsaved();
/// The buffer that plays, or null when ghosts are not in use.
cReplayBuffer* PlayingGhostBuffer();
/// The grid index of the bike the ghost drives, -1 when there is none.
int GhostBikeIndex();
/// The second buffer holds a lap read from the profile's ghost file: it rides from the line as the best
/// lap so far.
void UseStoredGhostLap();
/// The best lap has been stored.
void MarkGhostLapSaved();
