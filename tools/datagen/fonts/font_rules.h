#pragma once
// The game's fonts: each a ".font" and a ".zones" member of the fonts archive, rendered from the system's
// outline faces.

#include "rules/archive_plan.h"

void AddFontRules(cArchivePlan& archives);
