#include "physics/bike/bike_setup_tuning.h"

sBikeSetupTuning gBikeSetupTuning;
