#include "physics/bike/bike_owner_tuning.h"

sBikeOwnerTuning gBikeOwnerTuning;
