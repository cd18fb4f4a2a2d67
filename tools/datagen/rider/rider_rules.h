#pragma once
// The rule that builds the riders. "riders/riders_main/kv.ark", read as "rider_kv_archive|kv/...", holds the
// rider's model "rider.caff", its textures and materials and one "livery_TEAM.textures" for each team in
// the colours of "bikes/teams.colours", and one "livery_rider_NN.textures" for each built-in rider.
// "riders/riders_extreme/ex.ark", read as "rider_extreme_archive|ex/...", holds the same model and files
// in the street riders' leathers, which the riders of the street class wear. Beside the rider's clips in
// "riders/generic.ark" (read as "rider_anims|..."), it puts the rider's skeleton in the race's own format and
// the riding grid.
#include "rules/archive_plan.h"

void AddRiderRules(cArchivePlan& archives);
