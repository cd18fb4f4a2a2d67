#pragma once
// The loading screens' and logos' pictures: SVG sources under assets/art/loading drawn into single-level
// textures (".tex") of the front end's archive.

#include "rules/archive_plan.h"

void AddLoadingArtRules(cArchivePlan& archives);
