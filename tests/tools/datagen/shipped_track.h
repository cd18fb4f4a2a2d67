#pragma once
// A track of the project's own assets, as the data builder reads and checks it.

#include "tracks/track_rules.h"

#include <string>

/// The build of assets/tracks/FOLDER.track; a track the builder refuses fails the calling test.
sTrackBuild ShippedTrack(const std::string& folder);
