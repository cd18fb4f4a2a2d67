#pragma once
// The track's collision mesh (".collision"): road, kerbs and run-off as one welded sheet, with tall walls
// at the edge of the run-off, every triangle wound so that its normal faces the road. Each node holds
// the same columns across, so the strips between nodes share their vertices exactly.

#include "tracks/track_geometry.h"

#include <cstdint>
#include <vector>

/// Column offsets across a node, left wall top first.
inline constexpr int kCollisionColumns = 9;

/// Vertices of one node's cross-section, left to right.
void CollisionSection(const cTrackGeometry& geometry, int node, Vector3 (&columns)[kCollisionColumns]);

/// The edges of the ground behind a circuit's left wall at a node (PitGarages::ApronFirstNode to
/// ApronEndNode), level with the wall's foot: inner at the foot, outer a few metres into the garages.
void PitApronEdges(const cTrackGeometry& geometry, int node, Vector3& inner, Vector3& outer);

/// The ".collision" file image: triangles and their tree.
std::vector<uint8_t> WriteCollisionFile(const cTrackGeometry& geometry);
