#pragma once
// The replay panel's pictures: a page of two cells (highlighted, normal) for each of its buttons, the
// console behind them and the word mark, from SVG sources under assets/art/replay into the overlays archive.
// The followed-rider page doubles as the HUD's crash warning.

#include "rules/archive_plan.h"

void AddReplayPanelArtRules(cArchivePlan& archives);
