#pragma once
// The rider's riding grid (see race/race_rider_postures.h), made from the rider's key postures: each
// cell adds the lean's hang-off and the row's tuck or braking to the seated posture, so that a rider can
// hang off and tuck at once.
#include "rider_anim/rider_files.h"

#include <vector>

namespace RiderAnim
{

/// kPostureRows rows of kLeanColumns frames, row-major.
std::vector<RiderFrame> RidingGrid();

} // namespace RiderAnim
