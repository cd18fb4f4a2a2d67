#include "game/race/race_state.h"

sRaceState gRaceState;
