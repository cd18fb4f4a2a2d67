#pragma once
// The moving assets of the circuits: each circuit's "FOLDER.movers" (docs/formats.md) in its archive, and
// in its rain folder's, and the assets' models in "tracks/movers.ark" (moving_asset_models.h). A recovery
// truck drives round the service road behind the barriers on the outside of the lap, a second one (in the
// race sessions only) half a lap away, and a tractor mows the infield.

#include "rules/archive_plan.h"
#include "tracks/track_file_writers.h"

#include <cstdint>
#include <vector>

/// Metres behind the foot of the barriers that the service road runs.
inline constexpr float kServiceRoadOffset = 3.0f;
/// Metres that any point of a path keeps from the foot of the nearest barrier.
inline constexpr float kPathClearance = 1.5f;

/// The service road: a closed path behind the barriers on the outside of the lap, from the start line on.
std::vector<Vector3> ServiceRoadPath(const cTrackGeometry& track);
/// A place inside the lap with room for the mowing loop, near the start straight; false when the infield
/// has none.
bool FindInfieldPlace(const cTrackGeometry& track, Vector3& centre, Vector3& along);
/// Metres by which a plan point stands clear of the foot of the nearest barrier (negative inside them).
float BarrierClearance(const cTrackGeometry& track, float x, float z);

std::vector<uint8_t> WriteMovingAssetFile(const sTrackBuild& track);

void AddMovingAssetRules(cArchivePlan& archives);
