#pragma once
// The pictures of a season's menus: the weather of a round on its schedule.

#include "rules/archive_plan.h"

void AddSeasonArtRules(cArchivePlan& archives);
