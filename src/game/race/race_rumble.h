#pragma once
// The pad rumble of the local players' bikes, renewed every race step while the race runs.
#include "game/race/race_state.h"

/// One race step of every local player's rumble. A lone player's rumble reaches every port the bike
/// answers to, so that a pad riding the keyboard player's bike feels it; in split screen each player's
/// rumble goes to that player's own port. Nothing rumbles in a cut scene or a replay.
void UpdateRaceRumble(cRace& race);
