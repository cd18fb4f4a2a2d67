#include "physics/bike/bike_init_tuning.h"

sBikeInitTuning gBikeInitTuning;
