#pragma once
// The rule that draws the tracks: for every track folder (rain variants too) its big model, textures and
// materials, and its sky, as entries of the track's archive beside the race files.

#include "rules/archive_plan.h"

void AddTrackArtRules(cArchivePlan& archives);

/// Whether the track archives also get the visibility maps (FOLDER.vis); off unless asked for, as working
/// them out costs minutes. Set before the rules are added.
void SetTrackVisibilityMapsBuilt(bool built);
bool TrackVisibilityMapsBuilt();
