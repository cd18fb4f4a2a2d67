#include "physics/bike/bike_smoothing_tuning.h"

sBikeSmoothingTuning gBikeSmoothingTuning;
