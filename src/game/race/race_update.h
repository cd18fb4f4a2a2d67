#pragma once
// The race state's update: race control, then every part of the race in a fixed order, then the race
// frame counter, the phases and the clock. Later parts see the results of earlier ones in the same step.
#include "game/race/race_state.h"

/// The race state's update function, once per 1/60 s step.
void RaceUpdate();
/// The start of each race step: pause, leaving, the race's end and the demo race's time-out. May end
/// the race state through EndRace.
void RaceControl();
/// The bikes that players at this machine ride on their controller ports.
int LocalPlayerBikes(const cRace& race);
/// One advance of the race frame counter, catching up with the network target when there is one.
void AdvanceRaceFrame();

/// "game/race_end_timeout": seconds from the first finish until a run that waits for its report or further
/// races leaves the race; 0 never times out.
int32_t RaceEndTimeoutSeconds();
