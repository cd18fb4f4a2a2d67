#include "physics/bike/bike_crash_tuning.h"

sBikeCrashTuning gBikeCrashTuning;
