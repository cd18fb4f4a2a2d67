#pragma once
// The replay director: at every keyframe it picks the bike most worth watching from the events the race
// logic raised since the last keyframe (finish, crash, overtake, collision, wheelie, the standing
// position value and victory), weighted by the bike's place in the running order. The choice is stored in
// the keyframe for the replay cameras; it never changes the race.
#include <cstdint>

class cRace;

/// The best bike by grid index (0 when every value is 0; ties go to the lower index). Every bike's event
/// bytes are cleared and its position byte raised again; each bike's score keeps its highest value.
int32_t ChooseFocusBike(cRace& race);
/// A new race: every score back to 0.
void ResetDirectorScores();
/// The "replay/frame/lag" mask that decides, with the step counter, whether the choice is taken.
int32_t DirectorLagMask();
