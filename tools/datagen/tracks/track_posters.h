#pragma once
// The picture of each track that the loading screen drifts over while the race loads: the lap as a ribbon
// in a low three-quarter view over its theme's ground and hills, the sky, and the start gantry; in rain a
// grey sky with streaks.

#include "rules/archive_plan.h"
#include "tracks/track_file_writers.h"

#include <string>

/// The SVG of the poster of a built track, 512 x 256. drawn (0..1): how much of the lap the ribbon shows,
/// from the start line on; the films draw it in.
std::string TrackPosterSvg(const sTrackBuild& track, bool rain, float drawn = 1.0f);

/// "frontend/<folder>_main.tex" and "<folder>_main_rainy.tex" for every track.
void AddTrackPosterRules(cArchivePlan& archives);
