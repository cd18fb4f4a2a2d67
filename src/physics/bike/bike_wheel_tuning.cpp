#include "physics/bike/bike_wheel_tuning.h"

sBikeWheelTuning gBikeWheelTuning;
