#pragma once
// The network lobby's pictures: SVG sources under assets/art/lobby drawn into the front-end archive's six
// status icons and the matchmaking service's logo.

#include "rules/archive_plan.h"

void AddLobbyArtRules(cArchivePlan& archives);
