#include "physics/bike/bike_body_tuning.h"

sBikeBodyTuning gBikeBodyTuning;
