#pragma once
// The body of a keyframe: everything the race step reads from one step to the next, so that the race
// simulated again from a keyframe goes on exactly as it went. A race keyframe holds the race's own
// values (clock, phase, the computer riders' shared work block, the slipstreams), every bike's state in
// grid order, every bike's whole controls and the movable trackside objects. A ghost keyframe holds one
// bike's state and controls.
#include "game/replay/replay_input.h"

#include <span>

class cReplayIO;
class cRace;
class cRaceBike;

/// Where the controls of a keyframe go: the recording's snapshots (written) and playback's decoded
/// controls (read), by grid index; null for a pass that must leave both alone.
struct sReplayInputSlots
{
    ReplayInputSnapshot* mRecord = nullptr;
    Input* mPlay = nullptr;
};

void VisitRaceKeyframe(cReplayIO& io, cRace& race, const sReplayInputSlots& inputs);
void VisitBikeKeyframe(cReplayIO& io, cRace* race, cRaceBike& bike, const sReplayInputSlots& inputs);
/// What a race step run for some bikes alone changes: their whole state and controls and the computer
/// riders' shared work block, kept before and put back after, so that the race goes on as if they had
/// never moved.
void VisitBikesAlone(cReplayIO& io, cRace& race, std::span<cRaceBike* const> bikes);
