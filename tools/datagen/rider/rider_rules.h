#pragma once
// The rule that builds the riders. "riders/riders_main/kv.ark", read as "rider_kv_archive|kv/...", holds the
// rider's model "rider.caff", its textures and materials and one "livery_TEAM.textures" for each team in
// the colours of "bikes/teams.colours". Beside the rider's clips in "riders/generic.ark" (read as
// "rider_anims|..."), it puts the rider's skeleton in the race's own format and the riding grid.
#include "rules/archive_plan.h"

void AddRiderRules(cArchivePlan& archives);
