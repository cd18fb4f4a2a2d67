#include "game/race/race_state.h"

#include "game/race/slipstream.h"

sRaceState gRaceState;

cRace::cRace() = default;
cRace::~cRace() = default;
