#pragma once
// The race phases: the sequencer that runs once per race step, the change of phase and the entry of
// each phase. Most changes go through a timed transition that ends at a race frame; a phase whose
// "game/phase/..." switch is off is skipped.
#include "game/race/race_state.h"

/// Where a phase change wants to go: the pending phase, or the next after SetUp.
void RequestRacePhase(eRacePhase phase, bool withTransition);
/// Starts the transition to the pending (or next) phase. A running transition that ends sooner is kept.
void StartPhaseFade();
/// Changes the phase at once, skipping phases whose switch is off, and runs the new phase's entry.
void AdvanceRacePhase();
/// Once per race step, except while paused or leaving.
void UpdateRacePhase();
/// True in the phases that a race screen may end (the scenery and the starting grid): their length is
/// counted in screen updates, not race steps.
bool PhaseEndsWithScreens(eRacePhase phase);

/// Steps of a swiped transition: trunc(0.5 / "overlays/logowipe/speed"); at a speed of 0 the shortest.
int32_t PhaseTransitionSteps();
/// "game/state/start_sequence_interval_time" in seconds.
int32_t StartSequenceSeconds();

/// The racing sub-phase (8 to 12) from who has finished.
eRacePhase RacingSubPhase(const RaceBikeList& bikes);
