#pragma once
// The race screens' pictures: SVG sources under assets/art/race_screens drawn into the textures of the
// front-end archive that the results table, the dimmed panel behind the race's screens and the race's popups
// read.

#include "rules/archive_plan.h"

void AddRaceScreenArtRules(cArchivePlan& archives);
