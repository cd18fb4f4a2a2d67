#pragma once
// The picture of each track that the loading screen drifts over while the race loads: the lap as a ribbon
// in a low three-quarter view over its theme's ground and hills, the sky, and the start gantry; in rain a
// grey sky with streaks.

#include "rules/archive_plan.h"
#include "tracks/track_file_writers.h"

#include <string>
#include <utility>
#include <vector>

/// The lap's line on the poster (512 x 256), from the start line on; empty for a track too short to show.
std::vector<std::pair<float, float>> TrackPosterLap(const sTrackBuild& track);
/// The SVG of the poster of a built track, 512 x 256; without the lap it shows the ground and the gantry
/// only, which the films draw the lap over.
std::string TrackPosterSvg(const sTrackBuild& track, bool rain, bool withLap = true);

/// "frontend/<folder>_main.tex" and "<folder>_main_rainy.tex" for every track.
void AddTrackPosterRules(cArchivePlan& archives);
