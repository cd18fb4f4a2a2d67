#include "physics/bike/bike_control_tuning.h"

sBikeControlTuning gBikeControlTuning;
