#pragma once
// The tuning files made for the tracks from their descriptions: each track's look ("FOLDER.params" in its
// archive: tone mapping, bloom, depth of field and the wind, set under "/Zozar/Tracks/FOLDER/"), and the
// rolling-start points of every track ("rollingstart.params" in the front end's archive).

#include "tracks/track_file_writers.h"

#include <string>
#include <utility>
#include <vector>

/// The look of a track folder ("harwick" or, in rain, "harwick_rainy"): values of its theme, moved by
/// the lap's own lie (how high and open it is, how many trees or buildings stand round it).
std::string TrackLookParams(const cTrackGeometry& geometry, const std::string& folder, bool rain);

/// Lap fraction of a rolling start ridden in node order: a point on the approach to the line, about
/// kRollingRunUp metres before it, moved to the straightest stretch nearby so the bike starts at speed.
float RollingStartFraction(const cTrackGeometry& geometry, bool reversed);
inline constexpr float kRollingRunUp = 200.0f; ///< Metres

/// The rolling-start file's source in the assets, copied into the front end's archive.
inline constexpr const char* kRollingStartSource = "tracks/rollingstart.params";
/// The rolling-start file: "01: Spline Normal" and "02: Spline Reversed" of each track key, in order.
std::string RollingStartParams(const std::vector<std::pair<std::string, const cTrackGeometry*>>& tracks);
